// Fuzz target: a world file read as zoalab --resume and zoatrix read one, then run for a few ticks, and the
// attachments zoalab keeps in world files read as a resumed run and a resumed experiment seed read them.
//
// Input: the file's bytes. The first byte's lowest bit chooses whether the checksum is taken as it comes
// (the header's checks) or written over to match the body (so that the fuzzer reaches the body's checks).
#include <cstdint>
#include <cstring>
#include <string>

#include "persist/world_file.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"
#include "sim/world_check.h"
#include "tools/zoalab/lab_history.h"

namespace {

constexpr int kTicks = 8;
constexpr size_t kHeaderSize = 20;

void quiet(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EngineServices services = {};
  services.showMessage = quiet;
  setEngineServices(services);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > kHeaderSize && (data[0] & 1) != 0) {
    bytes[0] = 'Z';
    const uint32_t crc = crc32Of(bytes.data() + kHeaderSize, size - kHeaderSize);
    const uint32_t length = static_cast<uint32_t>(size - kHeaderSize);
    for (int k = 0; k < 4; k++) {
      bytes[12 + k] = static_cast<char>((length >> (8 * k)) & 0xFF);
      bytes[16 + k] = static_cast<char>((crc >> (8 * k)) & 0xFF);
    }
  }
  // The program's start-up, then the file in place of the empty world.
  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  std::string attachment;
  char why[256];
  if (decodeWorld(bytes.data(), bytes.size(), &attachment, why, sizeof why) == 0) {
    char what[256];
    if (checkWorld(what, sizeof what) != 0) {
      __builtin_trap();  // a world the reader accepted must be whole
    }
    for (int t = 0; t < kTicks; t++) {
      advanceTick();
    }
    static LabHistory history;
    static SeedProgress progress;
    decodeLabHistory(attachment, &history);
    decodeSeedProgress(attachment, &progress);
  }
  releasePool();
  return 0;
}

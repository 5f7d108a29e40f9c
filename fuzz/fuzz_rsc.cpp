// Fuzz target: a resource library opened as the program opens ZOA.RSC, and every element its directory
// names (and the names the program asks for) opened and read to its end, piece by piece and whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/fuzz_files.h"
#include "platform/rsclib.h"
#include "platform/soundkit.h"

namespace {

// Names the program opens, whatever the directory says.
const char* const kProgramNames[] = {"BLORB.ICN", "LOGO.ICN", "UPARROW.BTN", "OPEN.VOC", "BREEZE.MID", ""};

void readElement(const char* name) {
  long length = rscOpenElement(name);
  if (length < 0) {
    return;
  }
  uint8_t piece[509];
  size_t total = 0;
  while (size_t got = rscRead(piece, sizeof piece)) {
    total += got;
    if (total > static_cast<size_t>(length)) {
      std::abort();  // a read past the element's own length
    }
  }
  size_t size = 0;
  uint8_t* whole = soundKitLoadElement(name, &size);
  std::free(whole);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEnterTempFolder();
  if (fuzzWriteFile("ZOA.RSC", data, size) != 0) {
    return 0;
  }
  if (soundKitOpenLibrary("ZOA.RSC") == 1) {
    // The directory's names, as far as the bytes hold them.
    size_t count = size >= 8 ? static_cast<size_t>(data[6] | data[7] << 8) : 0;
    for (size_t i = 0; i < count && 8 + (i + 1) * 21 <= size; i++) {
      char name[14] = {};
      std::memcpy(name, data + 8 + i * 21, 13);
      readElement(name);
    }
    for (const char* name : kProgramNames) {
      readElement(name);
    }
  }
  rscCloseLibrary();
  rscRead(nullptr, 0);
  fuzzRemoveFile("ZOA.RSC");
  return 0;
}

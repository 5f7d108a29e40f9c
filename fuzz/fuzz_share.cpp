// Fuzz target: the block of a share link (decompressed), opened as the page opens it: a block that reads
// puts its files in the folder and the simulation is loaded with its species; one that does not goes in
// whole as SHARED.ZOA, which the simulation reader then refuses.
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_files.h"
#include "persist/simulation_file.h"
#include "platform/web/share_bundle.h"
#include "sim/services.h"
#include "sim/world.h"

namespace {

void quiet(const char*) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEnterTempFolder();
  EngineServices services = {};
  services.showMessage = quiet;
  setEngineServices(services);

  ShareFile files[kShareMaxFiles];
  int count = shareBundleRead(data, size, files);
  std::string name = "SHARED";
  if (count < 0) {
    if (fuzzWriteFile("SHARED.ZOA", data, size) != 0) {
      return 0;
    }
  } else {
    for (int i = 0; i < count; i++) {
      fuzzWriteFile(files[i].name, files[i].data, files[i].size);
    }
    name.assign(files[0].name, std::strlen(files[0].name) - 4);
  }
  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  std::snprintf(simulation.name, sizeof simulation.name, "%s", name.c_str());
  if (loadSimulation(simulation) == 0) {
    resetEnvironment();
    loadSimulationSpecies();
  }
  releasePool();
  if (count < 0) {
    fuzzRemoveFile("SHARED.ZOA");
  } else {
    for (int i = 0; i < count; i++) {
      fuzzRemoveFile(files[i].name);
    }
  }
  return 0;
}

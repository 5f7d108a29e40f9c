// Fuzz target: a simulation file with its two species files, loaded as the command line loads it, then
// begun and run for a few ticks as the run loop runs it.
//
// Input: the NAME.ZOA bytes, optionally followed by "\0SPC" and the file of species slot 0, and again
// "\0SPC" and the file of slot 1 (written under the names the simulation gives them).
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_files.h"
#include "persist/simulation_file.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"

namespace {

constexpr int kTicks = 12;

void quiet(const char*) {}

// The species file name a slot gives, when it is one this target may write.
bool speciesFileName(const char* slot, char* out, size_t outSize) {
  char name[kNameSize];
  std::memset(name, 0, sizeof name);
  if (slot[0] != 0) {
    std::strncpy(name, slot + 1, kNameSize - 1);
  }
  if (name[0] == 0) {
    return false;
  }
  for (const char* c = name; *c != 0; c++) {
    bool plain =
        (*c >= 'A' && *c <= 'Z') || (*c >= 'a' && *c <= 'z') || (*c >= '0' && *c <= '9') || *c == '_';
    if (!plain) {
      return false;
    }
  }
  std::snprintf(out, outSize, "%s.SPC", name);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEnterTempFolder();
  EngineServices services = {};
  services.showMessage = quiet;
  setEngineServices(services);

  std::vector<std::string> parts = fuzzSplit(data, size, std::string("\0SPC", 4));
  const std::string& zoa = parts[0];
  if (fuzzWriteFile("FUZZ.ZOA", reinterpret_cast<const uint8_t*>(zoa.data()), zoa.size()) != 0) {
    return 0;
  }
  // The program's start-up, then the command-line load.
  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  std::strcpy(simulation.name, "FUZZ");
  if (loadSimulation(simulation) == 0) {
    char written[kActiveSlots][16] = {};
    for (int i = 0; i < kActiveSlots && i + 1 < static_cast<int>(parts.size()); i++) {
      const std::string& spc = parts[i + 1];
      if (speciesFileName(simulation.speciesSlots[i], written[i], sizeof written[i]) &&
          fuzzWriteFile(written[i], reinterpret_cast<const uint8_t*>(spc.data()), spc.size()) != 0) {
        written[i][0] = 0;
      }
    }
    resetEnvironment();
    loadSimulationSpecies();
    if (startSimulation(0x80000u) == 0) {
      for (int t = 0; t < kTicks; t++) {
        advanceTick();
      }
    }
    for (auto& name : written) {
      if (name[0] != 0) {
        fuzzRemoveFile(name);
      }
    }
  }
  releasePool();
  fuzzRemoveFile("FUZZ.ZOA");
  return 0;
}

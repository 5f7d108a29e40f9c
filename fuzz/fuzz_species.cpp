// Fuzz target: a species file, loaded as the species editor and a simulation's load read it.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_files.h"
#include "persist/species_file.h"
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
  if (fuzzWriteFile("FUZZ.SPC", data, size) != 0) {
    return 0;
  }
  Species species;
  setSpeciesDefaults(species);
  std::strcpy(species.speciesName, "fuzz");
  loadSpecies(species);
  fuzzRemoveFile("FUZZ.SPC");
  return 0;
}

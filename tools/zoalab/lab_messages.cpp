// zoalab's messages: what zoatrix would show in its message box, on standard error, with the file named.
#include "tools/zoalab/lab_messages.h"

#include <cstdio>
#include <cstring>

#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "sim/services.h"

namespace {

void labMessage(const char* text) {
  std::fprintf(stderr, "%s\n", text);
  char where[3 * kMaxPathLength];
  if (std::strcmp(text, kCantFindSimulationFile) == 0 || std::strcmp(text, kCantFindSpeciesFile) == 0) {
    describeLastLookup(where, sizeof where);
    std::fprintf(stderr, "zoalab: %s\n", where);
  } else if (std::strcmp(text, kBadFileFormat) == 0) {
    describeLastLookup(where, sizeof where);
    std::fprintf(stderr, "zoalab: %s: not a file of this program's format (or larger than any it writes)\n",
                 where);
  }
}

}  // namespace

void installLabMessages() {
  EngineServices services = {};
  services.showMessage = labMessage;
  setEngineServices(services);
}

// Fuzz target: rscbuild's tune notation compiled to a Standard MIDI File, which the sound kit then parses.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/midi_file.h"
#include "tools/rscbuild/tune_notation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  Tune tune;
  std::string err;
  if (parseTune(text, tune, err) == 0) {
    std::vector<uint8_t> file;
    writeTuneSmf(tune, file);
    MidiTune parsed;
    midiParse(file.data(), file.size(), parsed);
  }
  return 0;
}

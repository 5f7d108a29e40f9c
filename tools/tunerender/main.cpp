// tunerender LIBRARY FOLDER: renders every tune (.MID element) of the resource library with the sound kit's
// own sequencer and synthesiser (FluidSynth and the system's General MIDI soundfont) into FOLDER/NAME.wav,
// mono 16-bit at the mix rate. Each file holds one pass of the tune's loop as it sounds when the loop
// repeats (the second pass, whose start carries the release of the first pass's last notes), so that the
// page can loop it seamlessly. Exit status 0, 1 when the library cannot be read or no soundfont is found.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/midi_file.h"
#include "platform/midi_synth.h"
#include "platform/rsclib.h"
#include "platform/soundkit.h"

namespace {

void put16(FILE* f, unsigned v) {
  std::fputc(static_cast<int>(v & 0xFF), f);
  std::fputc(static_cast<int>((v >> 8) & 0xFF), f);
}

void put32(FILE* f, unsigned long v) {
  put16(f, static_cast<unsigned>(v & 0xFFFF));
  put16(f, static_cast<unsigned>(v >> 16));
}

int writeWav(const std::string& path, const std::vector<int16_t>& samples) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "tunerender: can't write %s\n", path.c_str());
    return -1;
  }
  unsigned long bytes = samples.size() * 2;
  std::fputs("RIFF", f);
  put32(f, 36 + bytes);
  std::fputs("WAVEfmt ", f);
  put32(f, 16);
  put16(f, 1);
  put16(f, 1);
  put32(f, kAudioRate);
  put32(f, kAudioRate * 2);
  put16(f, 2);
  put16(f, 16);
  std::fputs("data", f);
  put32(f, bytes);
  for (int16_t s : samples) {
    put16(f, static_cast<uint16_t>(s));
  }
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "tunerender: can't write %s\n", path.c_str());
    return -1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: tunerender LIBRARY FOLDER\n");
    return 2;
  }
  if (!soundKitOpenLibrary(argv[1])) {
    std::fprintf(stderr, "tunerender: can't read %s\n", argv[1]);
    return 1;
  }
  soundKitInit();
  if (!midiSynthLoad()) {
    return 1;
  }
  midiSynthWaitLoaded();
  int count = rscElementCount();
  for (int i = 0; i < count; i++) {
    char name[13];
    if (soundKitTuneName(i, name) != 0) {
      continue;
    }
    size_t size = 0;
    uint8_t* data = soundKitLoadElement(name, &size);
    MidiTune tune;
    if (data == nullptr || midiParse(data, size, tune) != 0 || soundKitPlayMidi(data, size) != 0) {
      std::fprintf(stderr, "tunerender: can't read the tune %s\n", name);
      std::free(data);
      return 1;
    }
    std::free(data);
    std::vector<int16_t> samples(tune.length);
    audioMix(samples.data(), static_cast<int>(tune.length));  // the first pass
    audioMix(samples.data(), static_cast<int>(tune.length));  // the pass that loops
    soundKitStopSequence();
    std::string base(name, std::strlen(name) - 4);
    if (writeWav(std::string(argv[2]) + "/" + base + ".wav", samples) != 0) {
      return 1;
    }
  }
  soundKitClose();
  return 0;
}

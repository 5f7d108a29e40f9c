// Fuzz target: a Standard MIDI File played by the sound kit's sequencer for a few seconds (with a silent
// synthesiser, so that the sequencing itself is what runs), stopped, continued and replaced.
#include <cstdint>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/soundkit.h"

namespace {

constexpr int kBlock = 4096;
constexpr int kSeconds = 3;

void render(int frames) {
  static int16_t out[kBlock];
  while (frames > 0) {
    int n = frames < kBlock ? frames : kBlock;
    audioMix(out, n);
    frames -= n;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZOA_SOUNDFONT", "", 1);  // no soundfont: the music source runs, the synthesiser is silent
  soundKitInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (soundKitPlayMidi(data, size) == 0) {
    render(kAudioRate * kSeconds);
    soundKitStopSequence();
    render(kAudioRate / 10);
    soundKitContinueSequence();
    render(kAudioRate / 2);
    soundKitStopSequence();
  }
  return 0;
}

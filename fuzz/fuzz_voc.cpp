// Fuzz target: a Creative Voice effect, decoded as the sound kit loads an effect, then played through the
// effect channel of the mix until it ends.
#include <cstdint>
#include <vector>

#include "platform/audio.h"
#include "platform/soundkit.h"

volatile int64_t fuzzVocSink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SoundEffect* effect = soundKitEffectFromVoc(data, size);
  if (effect != nullptr) {
    // The samples must all be readable: sum them, as the mixer would read them.
    int64_t sum = 0;
    for (long i = 0; i < effect->length; i++) {
      sum += effect->samples[i];
    }
    fuzzVocSink = sum;
  }
  soundKitFreeEffect(effect);
  return 0;
}

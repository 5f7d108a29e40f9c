// The sound kit's digitised-effect channel: one effect at a time, at a volume, mixed into the host's stream.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/audio.h"
#include "platform/rsclib.h"
#include "platform/soundkit.h"
#include "platform/soundkit_internal.h"
#include "platform/voc.h"

struct EffectChannel {
  std::vector<int16_t> samples;  // the channel's copy of the effect playing (its first `length` samples)
  size_t length;                 // samples of the effect; 0: nothing to play
  size_t position;               // next sample to mix; the effect plays while position < length
  int volume;                    // 0 .. 255
  int deviceOpen;                // the digitised device was reset and found an output
  int installed;                 // the channel is a source of the mix (between init and close)
};
static EffectChannel channel;
// The buffer the next effect is copied into, outside the lock; it trades places with the channel's at
// each start, so that after the first few effects a start neither allocates nor frees.
static std::vector<int16_t> spare;
// position < length, readable without the lock: the engine asks before nearly every meal, and must not
// wait for the audio thread's mixing to ask.
static std::atomic<int> playing{0};

static void effectSource(int32_t* mix, int frames, void*) {
  size_t left = channel.length - channel.position;
  int n = left < static_cast<size_t>(frames) ? static_cast<int>(left) : frames;
  const int16_t* s = channel.samples.data() + channel.position;
  for (int i = 0; i < n; i++) {
    mix[i] += s[i] * channel.volume / 255;
  }
  channel.position += static_cast<size_t>(n);
  if (channel.position >= channel.length) {
    playing.store(0, std::memory_order_release);
  }
}

// Starts the samples in `spare` (their count: `length`, 0 to stop) at `volume`, under the lock; the
// channel's previous buffer becomes the spare.
static void startSpare(size_t length, int volume) {
  audioLock();
  channel.samples.swap(spare);
  channel.length = length;
  channel.position = 0;
  channel.volume = volume;
  playing.store(length > 0 ? 1 : 0, std::memory_order_release);
  audioUnlock();
}

// Stops the channel and gives back the memory of both buffers (the old ones are freed outside the lock).
static void releaseBuffers() {
  std::vector<int16_t> none;
  spare.swap(none);
  startSpare(0, 0);
  std::vector<int16_t>().swap(spare);
}

void soundKitEffectInstall() {
  releaseBuffers();
  audioSetSource(kAudioEffect, effectSource, nullptr);
  channel.installed = 1;
}

void soundKitEffectRemove() {
  audioSetSource(kAudioEffect, nullptr, nullptr);
  releaseBuffers();
  channel.deviceOpen = 0;
  channel.installed = 0;
}

int16_t soundKitResetDigitised() {
  soundKitStopEffect();
  // Outside init .. close nothing would mix an effect, so it would never end: no device then.
  channel.deviceOpen = channel.installed ? audioOutputPresent() : 0;
  if (channel.deviceOpen) {
    soundKitMusicPrepare();  // the soundfont loads meanwhile, while the program draws its first screens
  }
  return static_cast<int16_t>(channel.deviceOpen);
}

void soundKitCloseDigitised() {
  soundKitStopEffect();
  channel.deviceOpen = 0;
}

SoundEffect* soundKitEffectFromVoc(const uint8_t* data, size_t size) {
  std::vector<int16_t> samples;
  if (vocDecode(data, size, samples) < 0) {
    return nullptr;
  }
  size_t bytes = sizeof(SoundEffect) + samples.size() * sizeof(int16_t);
  void* block = std::malloc(bytes);
  if (block == nullptr) {
    return nullptr;
  }
  SoundEffect* effect = new (block) SoundEffect;
  effect->length = static_cast<long>(samples.size());
  effect->samples = reinterpret_cast<int16_t*>(static_cast<uint8_t*>(block) + sizeof(SoundEffect));
  std::memcpy(effect->samples, samples.data(), samples.size() * sizeof(int16_t));
  return effect;
}

SoundEffect* soundKitLoadEffect(const char* name) {
  size_t size = 0;
  uint8_t* bytes = soundKitLoadElement(name, &size);
  if (bytes == nullptr) {
    return nullptr;
  }
  SoundEffect* effect = soundKitEffectFromVoc(bytes, size);
  std::free(bytes);
  return effect;
}

void soundKitFreeEffect(SoundEffect* effect) {
  std::free(effect);
}

void soundKitPlayEffect(const SoundEffect* effect, int volume) {
  if (effect == nullptr || !channel.deviceOpen || effect->length <= 0) {
    return;
  }
  spare.assign(effect->samples, effect->samples + effect->length);
  startSpare(spare.size(), volume < 0 ? 0 : (volume > 255 ? 255 : volume));
}

int soundKitEffectPlaying() {
  return playing.load(std::memory_order_acquire);
}

void soundKitStopEffect() {
  // The stopped effect's samples stay as the spare, ready for the next one.
  startSpare(0, 0);
}

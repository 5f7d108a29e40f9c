// The sound kit's digitised-effect channel: one effect at a time, at a volume, mixed into the host's stream.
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
  std::vector<int16_t> samples;  // a copy of the effect playing
  size_t position;               // next sample to mix; the effect plays while position < samples.size()
  int volume;                    // 0 .. 255
  int deviceOpen;                // the digitised device was reset and found an output
  int installed;                 // the channel is a source of the mix (between init and close)
};
static EffectChannel channel;

static void effectSource(int32_t* mix, int frames, void*) {
  size_t left = channel.samples.size() - channel.position;
  int n = left < static_cast<size_t>(frames) ? static_cast<int>(left) : frames;
  const int16_t* s = channel.samples.data() + channel.position;
  for (int i = 0; i < n; i++) {
    mix[i] += s[i] * channel.volume / 255;
  }
  channel.position += static_cast<size_t>(n);
}

// Swaps the channel's samples for `next` (under the lock); the old samples are freed by the caller's
// vector outside the lock, so the audio thread never waits for the heap.
static void replaceSamples(std::vector<int16_t>& next, int volume) {
  audioLock();
  channel.samples.swap(next);
  channel.position = 0;
  channel.volume = volume;
  audioUnlock();
}

void soundKitEffectInstall() {
  std::vector<int16_t> none;
  replaceSamples(none, 0);
  audioSetSource(kAudioEffect, effectSource, nullptr);
  channel.installed = 1;
}

void soundKitEffectRemove() {
  audioSetSource(kAudioEffect, nullptr, nullptr);
  std::vector<int16_t> none;
  replaceSamples(none, 0);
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
  std::vector<int16_t> next(effect->samples, effect->samples + effect->length);
  replaceSamples(next, volume < 0 ? 0 : (volume > 255 ? 255 : volume));
}

int soundKitEffectPlaying() {
  audioLock();
  int playing = channel.position < channel.samples.size() ? 1 : 0;
  audioUnlock();
  return playing;
}

void soundKitStopEffect() {
  std::vector<int16_t> none;
  replaceSamples(none, 0);
}

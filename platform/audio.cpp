// The audio mixer: one mono 16-bit stream summed from the speaker, effect and music sources.
#include "platform/audio.h"

#include <cstring>
#include <mutex>
#include <vector>

// Guards the speaker and effect slots, the capture flag and the capture buffer; audioMix takes it
// once per chunk for the non-music sources and again for the capture append, and it is recursive,
// so a source that itself calls audioLock() while being mixed does not deadlock.
static std::recursive_mutex audioMutex;
// The music renders under its own lock, so that the main thread's calls on the speaker and the effect
// channel never wait for the synthesiser.
static std::recursive_mutex musicMutex;

struct AudioSlotEntry {
  AudioSourceFn fn;
  void* user;
};
// Indexed by AudioSlot; an entry whose fn is nullptr is skipped by audioMix, so that slot adds
// nothing to the sum.
static AudioSlotEntry slots[kAudioSlotCount];

static int captureOn = 0;
static std::vector<int16_t> capture;

void audioLock() {
  audioMutex.lock();
}
void audioUnlock() {
  audioMutex.unlock();
}
void audioMusicLock() {
  musicMutex.lock();
}
void audioMusicUnlock() {
  musicMutex.unlock();
}

// An out-of-range slot is ignored. Both locks are held so that neither the music pass nor the
// other pass of audioMix can read a half-written entry.
void audioSetSource(int slot, AudioSourceFn fn, void* user) {
  if (slot < 0 || slot >= kAudioSlotCount) {
    return;
  }
  std::lock_guard<std::recursive_mutex> hold(audioMutex);
  std::lock_guard<std::recursive_mutex> holdMusic(musicMutex);
  slots[slot] = {fn, user};
}

void audioMix(int16_t* out, int frames) {
  // Mixing goes in chunks so the 32-bit accumulator fits on the stack: 1000 frames are rendered as
  // 512 and then 488.
  constexpr int kChunk = 512;
  int32_t acc[kChunk];
  while (frames > 0) {
    int n = frames < kChunk ? frames : kChunk;
    std::memset(acc, 0, sizeof(int32_t) * static_cast<size_t>(n));
    {
      std::lock_guard<std::recursive_mutex> hold(audioMutex);
      for (int slot = 0; slot < kAudioSlotCount; slot++) {
        if (slot != kAudioMusic && slots[slot].fn != nullptr) {
          slots[slot].fn(acc, n, slots[slot].user);
        }
      }
    }
    {
      std::lock_guard<std::recursive_mutex> holdMusic(musicMutex);
      if (slots[kAudioMusic].fn != nullptr) {
        slots[kAudioMusic].fn(acc, n, slots[kAudioMusic].user);
      }
    }
    for (int i = 0; i < n; i++) {
      int32_t v = acc[i];
      // Saturates the sum rather than letting it wrap: two sources adding 30000 and 10000 give
      // 40000, written as 32767.
      out[i] = static_cast<int16_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v));
    }
    std::lock_guard<std::recursive_mutex> hold(audioMutex);
    if (captureOn) {
      // Appended after clamping, so the capture holds exactly the samples written to out.
      capture.insert(capture.end(), out, out + n);
    }
    out += n;
    frames -= n;
  }
}

void audioCaptureEnable(int on) {
  std::lock_guard<std::recursive_mutex> hold(audioMutex);
  captureOn = on ? 1 : 0;
}

const int16_t* audioCaptureData() {
  // The pointer can move when a later mix appends, because vector growth reallocates.
  return capture.data();
}

long audioCaptureLength() {
  return static_cast<long>(capture.size());
}

void audioCaptureClear() {
  std::lock_guard<std::recursive_mutex> hold(audioMutex);
  capture.clear();
}

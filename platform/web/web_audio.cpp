// The web host's sound: the mix, rendered ahead of the browser's clock, in a ring for the page's audio node.
#include "platform/web/web_audio.h"

#include <emscripten.h>

#include <cstring>

#include "platform/audio.h"

namespace {

constexpr int kRingFrames = 16384;                    // a power of two, 0.37 s
constexpr uint64_t kLeadMicros = 60000;  // rendered this far ahead of now: the sound follows by about this
int16_t sRing[kRingFrames];
uint64_t sWritten = 0;  // frames rendered since open
uint64_t sRead = 0;     // frames the page has taken
uint64_t sStartMicros = 0;
int sOpen = 0;

}  // namespace

void webAudioOpen(uint64_t nowMicros) {
  sWritten = 0;
  sRead = 0;
  sStartMicros = nowMicros;
  sOpen = 1;
}

void webAudioClose() {
  sOpen = 0;
}

void webAudioRenderTo(uint64_t nowMicros) {
  if (!sOpen) {
    return;
  }
  uint64_t due = (nowMicros - sStartMicros + kLeadMicros) * kAudioRate / 1000000;
  while (sWritten < due) {
    uint64_t n = due - sWritten;
    uint64_t offset = sWritten % kRingFrames;
    if (n > kRingFrames - offset) {
      n = kRingFrames - offset;
    }
    if (n > 2048) {
      n = 2048;
    }
    audioMix(sRing + offset, static_cast<int>(n));
    sWritten += n;
  }
  if (sWritten - sRead > kRingFrames) {
    sRead = sWritten - kRingFrames;  // nobody listened: the oldest samples are gone
  }
}

extern "C" {

// The page's audio node takes frames samples (silence where none are rendered yet). Returns frames.
EMSCRIPTEN_KEEPALIVE int zoaWebAudioRead(int16_t* out, int frames) {
  // More than the lead waiting (sound starting late, or a node that fell behind): the oldest is skipped,
  // so that what is heard stays within the lead of what the program does.
  uint64_t lead = kLeadMicros * kAudioRate / 1000000 + static_cast<uint64_t>(frames);
  if (sWritten - sRead > lead) {
    sRead = sWritten - lead;
  }
  int i = 0;
  for (; i < frames && sRead < sWritten; i++, sRead++) {
    out[i] = sRing[sRead % kRingFrames];
  }
  std::memset(out + i, 0, sizeof(int16_t) * static_cast<size_t>(frames - i));
  return frames;
}

}  // extern "C"

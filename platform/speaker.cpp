// The PC speaker: a square wave source in the audio mix, switched by speakerSound and speakerOff.
#include "platform/speaker.h"

#include "platform/audio.h"
#include "platform/speaker_internal.h"

constexpr int kSpeakerLevel = 6000;  // amplitude of the square wave
constexpr int kBellHz = 896;         // the BIOS beep's tone
constexpr int kBellSamples = kAudioRate / 8;

// The wave flips its sign every time the accumulator passes the sample rate: adding 2 x hz a sample
// gives hz full periods a second on average, whatever the rate.
struct SpeakerState {
  int hz;           // 0: off
  int phase;        // 0 .. kAudioRate - 1
  int high;         // 1: the upper half of the wave
  int bellSamples;  // samples of the BIOS beep still to play
  int bellPhase;
  int bellHigh;
};
static SpeakerState speaker;

static void squareWave(int32_t* mix, int frames, int hz, int& phase, int& high) {
  for (int i = 0; i < frames; i++) {
    mix[i] += high ? kSpeakerLevel : -kSpeakerLevel;
    phase += 2 * hz;
    while (phase >= kAudioRate) {
      phase -= kAudioRate;
      high = !high;
    }
  }
}

static void speakerSource(int32_t* mix, int frames, void*) {
  if (speaker.hz > 0) {
    squareWave(mix, frames, speaker.hz, speaker.phase, speaker.high);
    speaker.bellSamples = 0;
  } else if (speaker.bellSamples > 0) {
    int n = frames < speaker.bellSamples ? frames : speaker.bellSamples;
    squareWave(mix, n, kBellHz, speaker.bellPhase, speaker.bellHigh);
    speaker.bellSamples -= n;
  }
}

void speakerInstall() {
  audioLock();
  speaker = SpeakerState{};
  audioSetSource(kAudioSpeaker, speakerSource, nullptr);
  audioUnlock();
}

void speakerSound(int hz) {
  if (hz <= 0) {
    speakerOff();  // no tone has frequency 0: the speaker is silent instead
    return;
  }
  audioLock();
  if (hz != speaker.hz) {
    speaker.hz = hz;
    speaker.phase = 0;
    speaker.high = 1;
  }
  audioUnlock();
}

void speakerOff() {
  audioLock();
  speaker.hz = 0;
  audioUnlock();
}

void speakerBell() {
  audioLock();
  if (speaker.bellSamples == 0) {
    speaker.bellSamples = kBellSamples;
    speaker.bellPhase = 0;
    speaker.bellHigh = 1;
  }
  audioUnlock();
}

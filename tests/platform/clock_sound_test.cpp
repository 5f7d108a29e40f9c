// Tests of the virtual clocks (BIOS ticks, the 300 Hz countdown, retrace pacing) and the speaker's sound.
#include <cstdlib>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/host_internal.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Clocks = PlatformTest;

uint64_t now() {
  return gHost->nowMicros();
}

TEST_F(Clocks, TickCountStartsFixedAndRuns18Point2ASecond) {
  uint32_t t0 = tickCount();
  EXPECT_EQ(t0, kHeadlessStartTicks);
  delayMs(10000);
  EXPECT_EQ(tickCount() - t0, 182u);
  delayMs(50000);
  EXPECT_EQ(tickCount() - t0, 1092u);  // 60 s: 1092.39 ticks
}

TEST_F(Clocks, CountdownEndsAtTheFirst300HzTickBelowZero) {
  struct Case {
    int ms;
    uint64_t atLeast, atMost;  // µs from the start to the end of the pause
  } cases[] = {{0, 0, 4400},    {1, 0, 4400},       {3, 0, 4400},
               {4, 3333, 7800}, {25, 25000, 29500}, {100, 100000, 104500}};
  for (const Case& c : cases) {
    uint64_t start = now();
    countdownStart(c.ms);
    int polls = 0;
    while (countdownRunning()) {
      polls++;
    }
    uint64_t took = now() - start;
    EXPECT_GE(took, c.atLeast) << c.ms;
    EXPECT_LE(took, c.atMost) << c.ms;
    EXPECT_EQ(countdownRunning(), 0);
  }
}

// A host that waits for input while a pause runs wakes at countdownEndMicros: that moment must be the one
// at which the pause ends, the first microsecond of a 300 Hz tick.
TEST_F(Clocks, TheCountdownTellsTheMomentItEnds) {
  EXPECT_EQ(countdownEndMicros(), UINT64_MAX);
  for (int ms : {0, 1, 4, 25}) {
    countdownStart(ms);
    uint64_t end = countdownEndMicros();
    EXPECT_GT(end * 3 / 10000, (end - 1) * 3 / 10000) << ms;  // a tick starts there
    uint64_t lastRunning = now();
    while (countdownRunning()) {
      lastRunning = now();
    }
    EXPECT_LT(lastRunning, end) << ms;
    EXPECT_GE(now(), end) << ms;
    EXPECT_EQ(countdownEndMicros(), UINT64_MAX) << ms;
  }
}

TEST_F(Clocks, RunFlipsWaitForThe70HzRetraceAndOtherFlipsDoNot) {
  uint64_t start = now();
  gfxSetVisualPage(1);
  EXPECT_LT(now() - start, 100u);  // no pacing outside a run
  gfxSetFlipPacing(1);
  start = now();
  for (int i = 0; i < 70; i++) {
    gfxSetVisualPage(i & 1);
    EXPECT_LT(now() * 70 % 1000000, 70u) << "flip " << i << " not at a retrace";
  }
  uint64_t took = now() - start;
  EXPECT_GE(took, 985000u);
  EXPECT_LE(took, 1000000u);
  start = now();
  serviceRetrace();
  EXPECT_LE(now() - start, 100u);  // a service point, never a wait
}

TEST_F(Clocks, TurboFlipsDoNotWait) {
  hostClose();
  HostOptions options;
  options.headless = true;
  options.turbo = true;
  ASSERT_EQ(hostOpen(options), 0);
  gfxSetFlipPacing(1);
  uint64_t start = now();
  for (int i = 0; i < 70; i++) {
    gfxSetVisualPage(i & 1);
  }
  EXPECT_LT(now() - start, 1000u);
}

TEST_F(Clocks, PollsAlwaysMoveVirtualTimeAndIdleWhenNothingHappens) {
  keyWaiting();
  uint64_t start = now();
  keyWaiting();  // nothing drawn, nothing typed: an idle poll
  EXPECT_EQ(now() - start, 1000u);
  gfxPutPixel(1, 1, 1);
  start = now();
  keyWaiting();  // something was drawn: a short step
  EXPECT_EQ(now() - start, 50u);
}

using Sound = PlatformTest;

// Sign changes of the samples from..to; a square wave of f Hz has 2f a second.
int signChanges(const int16_t* s, long from, long to) {
  int n = 0;
  for (long i = from + 1; i < to; i++) {
    n += (s[i] > 0) != (s[i - 1] > 0);
  }
  return n;
}

TEST_F(Sound, SpeakerToneHasItsFrequencyAndStopsWhenSwitchedOff) {
  for (int hz : {440, 880, 1000, 3000}) {
    audioCaptureClear();
    audioCaptureEnable(1);
    speakerSound(hz);
    delayMs(1000);
    speakerOff();
    delayMs(100);
    audioCaptureEnable(0);
    const int16_t* s = audioCaptureData();
    long n = audioCaptureLength();
    ASSERT_EQ(n, 44100 + 4410) << hz;
    EXPECT_NEAR(signChanges(s, 0, 44100), 2 * hz, 2) << hz;
    int loud = 0;
    for (long i = 0; i < 44100; i++) {
      loud += std::abs(s[i]) > 1000;
    }
    EXPECT_EQ(loud, 44100) << hz;
    for (long i = 44101; i < n; i++) {
      ASSERT_EQ(s[i], 0) << hz << " at " << i;
    }
  }
}

TEST_F(Sound, WavePhaseRestartsWhenTheFrequencyChanges) {
  audioCaptureClear();
  uint64_t t0 = now();
  audioCaptureEnable(1);
  speakerSound(440);
  delayMs(7);
  uint64_t t = now();
  speakerSound(1000);
  delayMs(10);
  speakerOff();
  const int16_t* s = audioCaptureData();
  long at = static_cast<long>(t * 44100 / 1000000 - t0 * 44100 / 1000000);
  ASSERT_LT(at + 22, audioCaptureLength());
  for (long i = at; i < at + 22; i++) {  // a fresh upper half-period of 22 samples
    EXPECT_GT(s[i], 0) << i - at;
  }
  EXPECT_LT(s[at + 23], 0);
}

TEST_F(Sound, HeadlessHostHasAnOutputForTheMix) {
  EXPECT_EQ(audioOutputPresent(), 1);
  hostClose();
  EXPECT_EQ(audioOutputPresent(), 0);
}

TEST_F(Sound, FullKeyboardBufferBeeps) {
  audioCaptureClear();
  audioCaptureEnable(1);
  for (int i = 0; i < 15; i++) {
    machineKeyPush('x', 0);
  }
  delayMs(20);
  long quiet = audioCaptureLength();
  for (long i = 0; i < quiet; i++) {
    ASSERT_EQ(audioCaptureData()[i], 0);
  }
  machineKeyPush('x', 0);  // the sixteenth: dropped with a beep
  delayMs(300);
  const int16_t* s = audioCaptureData();
  EXPECT_GT(signChanges(s, quiet, quiet + 4410), 50);
  EXPECT_EQ(s[audioCaptureLength() - 1], 0);
}

}  // namespace

// Tests of the sound kit on the headless host: library elements, the effect channel, the countdown.
#include <cstdlib>
#include <random>
#include <string>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/rsclib.h"
#include "platform/soundkit.h"
#include "tests/platform/soundkit_fixtures.h"

namespace {

using SoundKit = SoundKitTest;

constexpr int kLevel = 100 * 256;  // a constant sample of 228 (+100)

// 100 ms at 10000 Hz of a constant level: 4410 samples in the mix.
SoundEffect* constantEffect(uint8_t sample = 228) {
  Bytes file = vocSound(156, Bytes(1000, sample));
  return soundKitEffectFromVoc(file.data(), file.size());
}

// A library of the given elements in the test's temporary folder, opened by the kit.
void openLibrary(const std::vector<std::pair<std::string, Bytes>>& elements) {
  std::vector<RscElement> list;
  for (const auto& e : elements) {
    list.push_back({e.first.c_str(), e.second.data(), e.second.size()});
  }
  std::string path = tempPath("kit.rsc");
  ASSERT_EQ(rscWriteLibrary(path.c_str(), list.data(), static_cast<int>(list.size())), 0);
  ASSERT_EQ(soundKitOpenLibrary(path.c_str()), 1);
}

TEST_F(SoundKit, LibraryElementsOpenReadAndLoadWhole) {
  EXPECT_EQ(soundKitOpenLibrary(tempPath("missing.rsc").c_str()), 0);
  Bytes tune(20000);
  for (size_t i = 0; i < tune.size(); i++) {
    tune[i] = static_cast<uint8_t>(i * 7);
  }
  openLibrary({{"TUNE.MID", tune}, {"EMPTY.MID", {}}, {"OPEN.VOC", vocSound(156, Bytes(10, 200))}});

  // Open and read in pieces: at most what was asked, up to the element's end.
  EXPECT_EQ(soundKitOpenElement("tune.mid"), 20000);
  std::vector<uint8_t> buffer(11600);
  EXPECT_EQ(soundKitReadElement(buffer.data(), buffer.size()), 11600u);
  EXPECT_EQ(buffer[11599], tune[11599]);
  EXPECT_EQ(soundKitReadElement(buffer.data(), buffer.size()), 8400u);
  EXPECT_EQ(soundKitReadElement(buffer.data(), buffer.size()), 0u);
  EXPECT_EQ(soundKitOpenElement("NOSUCH.MID"), -1);

  size_t size = 99;
  uint8_t* whole = soundKitLoadElement("Tune.Mid", &size);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(size, 20000u);
  EXPECT_EQ(Bytes(whole, whole + size), tune);
  std::free(whole);
  for (const char* absent : {"EMPTY.MID", "NOSUCH.MID"}) {
    size = 99;
    EXPECT_EQ(soundKitLoadElement(absent, &size), nullptr) << absent;
    EXPECT_EQ(size, 0u) << absent;
  }

  SoundEffect* open = soundKitLoadEffect("OPEN.VOC");
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->length, 44);
  std::free(open);  // an effect is one heap block: the ordinary release frees it
  EXPECT_EQ(soundKitLoadEffect("TUNE.MID"), nullptr);  // not a voice file
  EXPECT_EQ(soundKitLoadEffect("CLOSE.VOC"), nullptr);

  soundKitClose();  // closes the library
  EXPECT_EQ(soundKitOpenElement("TUNE.MID"), -1);
  soundKitInit();
}

TEST_F(SoundKit, EffectPlaysItsLengthAndReportsPlayingUntilItsLastSample) {
  ASSERT_EQ(soundKitResetDigitised(), 1);  // the headless host renders the mix: it counts as a device
  SoundEffect* effect = constantEffect();
  ASSERT_NE(effect, nullptr);
  ASSERT_EQ(effect->length, 4410);
  captureStart();
  soundKitPlayEffect(effect, 255);
  EXPECT_EQ(soundKitEffectPlaying(), 1);
  delayMs(99);
  EXPECT_EQ(soundKitEffectPlaying(), 1);
  delayMs(1);  // 4410 samples mixed
  EXPECT_EQ(soundKitEffectPlaying(), 0);
  delayMs(50);
  ASSERT_EQ(capturedLength(), samplesOf(150));
  for (long i = 0; i < capturedLength(); i++) {
    ASSERT_EQ(captured()[i], i < 4410 ? kLevel : 0) << i;
  }
  soundKitFreeEffect(effect);
}

TEST_F(SoundKit, ANewEffectReplacesThePlayingOneAndFreeingLeavesItPlaying) {
  soundKitResetDigitised();
  SoundEffect* first = constantEffect(228);
  SoundEffect* second = constantEffect(78);  // -50
  captureStart();
  soundKitPlayEffect(first, 255);
  delayMs(50);
  soundKitPlayEffect(second, 255);
  soundKitFreeEffect(second);  // the channel plays its own copy
  delayMs(150);
  const int16_t* s = captured();
  for (long i = 0; i < capturedLength(); i++) {
    int expected = i < 2205 ? kLevel : (i < 2205 + 4410 ? -50 * 256 : 0);
    ASSERT_EQ(s[i], expected) << i;  // never the sum of the two
  }
  soundKitFreeEffect(first);
  soundKitFreeEffect(nullptr);
}

// The channel keeps its buffers from one effect to the next: each start still plays exactly its own
// samples, whether a longer or a shorter effect or a stop came before.
TEST_F(SoundKit, EachStartPlaysItsOwnEffectWhateverCameBefore) {
  soundKitResetDigitised();
  Bytes shortFile = vocSound(156, Bytes(200, 78));  // 20 ms at 10000 Hz: 882 samples of -50
  SoundEffect* shortOne = soundKitEffectFromVoc(shortFile.data(), shortFile.size());
  SoundEffect* longOne = constantEffect(228);  // 4410 samples of +100
  ASSERT_NE(shortOne, nullptr);
  ASSERT_EQ(shortOne->length, 882);
  struct Step {
    SoundEffect* effect;
    int stopAfterMs;  // 0: plays to its end
    long samples;
    int level;
  } steps[] = {{longOne, 0, 4410, kLevel}, {shortOne, 0, 882, -50 * 256}, {longOne, 0, 4410, kLevel},
               {longOne, 10, 441, kLevel}, {shortOne, 0, 882, -50 * 256}, {shortOne, 5, 220, -50 * 256},
               {longOne, 0, 4410, kLevel}};
  for (size_t n = 0; n < sizeof steps / sizeof steps[0]; n++) {
    const Step& step = steps[n];
    captureStart();
    soundKitPlayEffect(step.effect, 255);
    if (step.stopAfterMs > 0) {
      delayMs(step.stopAfterMs);
      soundKitStopEffect();
    }
    EXPECT_EQ(soundKitEffectPlaying(), step.stopAfterMs > 0 ? 0 : 1) << n;
    delayMs(120);
    EXPECT_EQ(soundKitEffectPlaying(), 0) << n;
    ASSERT_EQ(capturedLength(), samplesOf(step.stopAfterMs + 120)) << n;
    for (long i = 0; i < capturedLength(); i++) {
      ASSERT_EQ(captured()[i], i < step.samples ? step.level : 0) << n << " at " << i;
    }
  }
  soundKitFreeEffect(shortOne);
  soundKitFreeEffect(longOne);
}

TEST_F(SoundKit, VolumeScalesTheEffect) {
  soundKitResetDigitised();
  SoundEffect* effect = constantEffect();
  struct Case {
    int volume, level;
  } cases[] = {{255, kLevel}, {128, kLevel * 128 / 255}, {1, kLevel / 255}, {0, 0}, {300, kLevel}, {-5, 0}};
  for (const Case& c : cases) {
    captureStart();
    soundKitPlayEffect(effect, c.volume);
    delayMs(10);
    EXPECT_EQ(captured()[0], c.level) << c.volume;
    EXPECT_EQ(captured()[samplesOf(10) - 1], c.level) << c.volume;
  }
  soundKitFreeEffect(effect);
}

TEST_F(SoundKit, WithoutADeviceEffectsAreSilentAndNothingFails) {
  SoundEffect* effect = constantEffect();
  captureStart();
  soundKitPlayEffect(effect, 255);  // before the device was reset
  EXPECT_EQ(soundKitEffectPlaying(), 0);
  soundKitResetDigitised();
  soundKitPlayEffect(effect, 255);
  delayMs(20);
  soundKitCloseDigitised();  // stops the effect at once
  EXPECT_EQ(soundKitEffectPlaying(), 0);
  soundKitPlayEffect(effect, 255);
  delayMs(200);
  EXPECT_EQ(peak(samplesOf(20), capturedLength()), 0);

  soundKitClose();  // a closed kit mixes nothing: no device
  EXPECT_EQ(soundKitResetDigitised(), 0);
  soundKitInit();
  hostClose();  // no host: no output for the mix
  EXPECT_EQ(soundKitResetDigitised(), 0);
  soundKitPlayEffect(effect, 255);
  EXPECT_EQ(soundKitEffectPlaying(), 0);
  soundKitFreeEffect(effect);
  HostOptions options;
  options.headless = true;
  ASSERT_EQ(hostOpen(options), 0);
}

// Damaged voice files through the whole kit: each one is refused or plays to its end safely.
TEST_F(SoundKit, DamagedEffectsAreRefusedOrPlaySafely) {
  soundKitResetDigitised();
  Bytes file = vocHeader();
  vocBlock(file, 1, {156, 0, 10, 250, 10, 250, 10, 250});
  vocBlock(file, 2, {128, 128});
  file.push_back(0);
  std::mt19937 rng(7);
  int played = 0;
  for (int round = 0; round < 300; round++) {
    Bytes bad = file;
    bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
    bad.resize(rng() % (bad.size() + 1));
    SoundEffect* effect = soundKitEffectFromVoc(bad.data(), bad.size());
    if (effect != nullptr) {
      ASSERT_GT(effect->length, 0);
      soundKitPlayEffect(effect, 255);
      soundKitFreeEffect(effect);
      delayMs(2);
      played++;
    }
  }
  EXPECT_GT(played, 0);
}

// The countdown behind pauses: a 1 ms pause lasts until the next tick of about 3.3 ms, so a run of them
// paces a loop at the timer's rate; longer pauses last their time to within a tick.
TEST_F(SoundKit, CountdownTicksAt300Hz) {
  uint64_t start = gHost->nowMicros();
  for (int i = 0; i < 30; i++) {
    soundKitCountdownStart(1);
    while (soundKitCountdownRunning()) {
    }
  }
  uint64_t took = gHost->nowMicros() - start;
  EXPECT_GE(took, 29u * 3333u);
  EXPECT_LE(took, 31u * 3334u);
  for (int ms : {10, 400, 1000}) {
    start = gHost->nowMicros();
    soundKitCountdownStart(ms);
    while (soundKitCountdownRunning()) {
    }
    took = gHost->nowMicros() - start;
    EXPECT_GE(took, static_cast<uint64_t>(ms) * 1000) << ms;
    EXPECT_LE(took, static_cast<uint64_t>(ms) * 1000 + 3334 + 1000) << ms;
  }
}

}  // namespace

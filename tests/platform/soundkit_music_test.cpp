// Tests of the sound kit's music on the headless host: a tune sounds, loops, stops at once and continues
// where it stopped; damaged tunes are safe; without a soundfont the sequence behaves the same in silence.
#include <algorithm>
#include <cstdlib>
#include <random>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/soundkit.h"
#include "tests/platform/soundkit_fixtures.h"

namespace {

using Music = SoundKitTest;

constexpr int kHeard = 300;  // a peak above this is a note sounding

// Starts a tune; skips the test when no soundfont is installed (the music is silent then).
#define PLAY_OR_SKIP(file)                                        \
  do {                                                            \
    ASSERT_EQ(soundKitPlayMidi((file).data(), (file).size()), 0); \
    if (!soundKitMusicAudible()) {                                \
      GTEST_SKIP() << "no General MIDI soundfont installed";      \
    }                                                             \
  } while (0)

// The first sample at or after `from` whose magnitude passes kHeard, or -1.
long firstHeard(long from) {
  for (long i = from; i < capturedLength(); i++) {
    if (std::abs(static_cast<int>(captured()[i])) > kHeard) {
      return i;
    }
  }
  return -1;
}

TEST_F(Music, ATuneSoundsAndLoopsAtItsEnd) {
  // One note of 200 ms, then silence to the loop point at 1 s.
  Bytes tune = midiPulses(1, 960, 192);
  captureStart();
  PLAY_OR_SKIP(tune);
  EXPECT_EQ(soundKitSequencePlaying(), 1);
  delayMs(2500);
  EXPECT_EQ(soundKitSequencePlaying(), 1);
  EXPECT_LT(firstHeard(0), samplesOf(10));
  EXPECT_GT(peak(0, samplesOf(200)), 3000);
  // The note's release has died away well before the loop point; the loop sounds it again at once.
  EXPECT_LT(peak(samplesOf(900), samplesOf(1000)), peak(0, samplesOf(100)) / 10);
  long again = firstHeard(samplesOf(1000));
  EXPECT_GE(again, samplesOf(1000));
  EXPECT_LT(again, samplesOf(1010));
  long third = firstHeard(samplesOf(2000));
  EXPECT_LT(third, samplesOf(2010));
}

TEST_F(Music, StopSilencesAtOnceAndContinueResumesWhereItStopped) {
  // Notes of 100 ms every 250 ms (240 ticks at 960 ticks a second), 8 of them: a 2 s loop.
  Bytes tune = midiPulses(8, 240, 96);
  captureStart();
  PLAY_OR_SKIP(tune);
  delayMs(300);  // in the middle of the second note, 200 ms before the third
  soundKitStopSequence();
  EXPECT_EQ(soundKitSequencePlaying(), 0);
  long stoppedAt = capturedLength();
  delayMs(500);
  EXPECT_EQ(peak(stoppedAt, capturedLength()), 0);  // nothing rings on: the next buffer is silent
  long continuedAt = capturedLength();
  soundKitContinueSequence();
  EXPECT_EQ(soundKitSequencePlaying(), 1);
  delayMs(300);
  // From 300 ms into the tune the third note is 200 ms away (a restart would sound at once).
  long heard = firstHeard(continuedAt);
  EXPECT_GE(heard - continuedAt, samplesOf(199));
  EXPECT_LE(heard - continuedAt, samplesOf(210));

  // Stopping in the middle of a note cuts it too.
  delayMs(20);
  soundKitStopSequence();
  long cutAt = capturedLength();
  delayMs(100);
  EXPECT_GT(peak(cutAt - samplesOf(10), cutAt), kHeard);
  EXPECT_EQ(peak(cutAt, capturedLength()), 0);
  soundKitStopSequence();  // twice: harmless
  EXPECT_EQ(soundKitSequencePlaying(), 0);
}

TEST_F(Music, ANewTuneStartsFromItsBeginningAndRendersAlikeEveryTime) {
  Bytes tune = midiPulses(4, 120, 60);
  captureStart();
  PLAY_OR_SKIP(tune);
  delayMs(400);
  std::vector<int16_t> first(captured(), captured() + capturedLength());
  captureStart();
  ASSERT_EQ(soundKitPlayMidi(tune.data(), tune.size()), 0);  // replaces the playing tune
  delayMs(400);
  ASSERT_EQ(capturedLength(), static_cast<long>(first.size()));
  // The same notes at the same samples; only the synthesiser's filter state may differ in the last bits.
  int most = 0;
  for (size_t i = 0; i < first.size(); i++) {
    most = std::max(most, std::abs(first[i] - captured()[i]));
  }
  EXPECT_LT(most, 100);
  EXPECT_GT(peak(0, capturedLength()), 3000);
}

TEST_F(Music, NotAMidiFileChangesNothing) {
  Bytes junk = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_EQ(soundKitPlayMidi(junk.data(), junk.size()), -1);
  EXPECT_EQ(soundKitPlayMidi(nullptr, 0), -1);
  EXPECT_EQ(soundKitSequencePlaying(), 0);
  soundKitContinueSequence();  // nothing to continue
  EXPECT_EQ(soundKitSequencePlaying(), 0);
}

// Damaged tunes through the sequencer and the synthesiser: each is refused or plays safely.
TEST_F(Music, DamagedTunesAreRefusedOrPlaySafely) {
  Bytes file = midiPulses(3, 48, 24);
  Bytes extra;
  midiEvent(extra, 0, {0xB0, 7, 127});
  midiEvent(extra, 0, {0xE1, 0, 127});
  midiEvent(extra, 1, {0x99, 38, 127});
  midiEnd(extra, 1);
  file[11] = 2;  // two tracks
  midiTrack(file, extra);
  std::mt19937 rng(5);
  int played = 0;
  for (int round = 0; round < 150; round++) {
    Bytes bad = file;
    for (int k = 0; k < 2; k++) {
      bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
    }
    bad.resize(bad.size() - rng() % 8);
    if (soundKitPlayMidi(bad.data(), bad.size()) == 0) {
      played++;
      delayMs(30);
    }
  }
  EXPECT_GT(played, 0);
  soundKitStopSequence();
}

TEST_F(Music, WithoutASoundfontTheSequenceRunsInSilence) {
  soundKitClose();  // a fresh kit looks for the soundfont again
  setenv("ZOA_SOUNDFONT", "", 1);
  soundKitInit();
  Bytes tune = midiPulses(2, 240, 120);
  captureStart();
  EXPECT_EQ(soundKitPlayMidi(tune.data(), tune.size()), 0);
  EXPECT_EQ(soundKitMusicAudible(), 0);
  EXPECT_EQ(soundKitSequencePlaying(), 1);
  delayMs(700);
  soundKitStopSequence();
  EXPECT_EQ(soundKitSequencePlaying(), 0);
  soundKitContinueSequence();
  EXPECT_EQ(soundKitSequencePlaying(), 1);
  delayMs(100);
  EXPECT_EQ(peak(0, capturedLength()), 0);
  unsetenv("ZOA_SOUNDFONT");
}

}  // namespace

// Tests of the MIDI file parser: timing through tempo changes and divisions, track merging, running
// status, and damaged files that are refused or kept up to their damage.
#include <random>

#include "platform/midi_file.h"
#include "tests/platform/soundkit_fixtures.h"

namespace {

MidiTune parse(const Bytes& file, int expectResult = 0) {
  MidiTune tune;
  EXPECT_EQ(midiParse(file.data(), file.size(), tune), expectResult);
  return tune;
}

std::vector<uint64_t> times(const MidiTune& tune) {
  std::vector<uint64_t> t;
  for (const MidiEvent& e : tune.events) {
    t.push_back(e.sample);
  }
  return t;
}

TEST(MidiFile, TempoChangesTimeTheEventsToTheSample) {
  Bytes track;
  midiEvent(track, 0, {0x90, 60, 100});    // 0 s
  midiEvent(track, 480, {0x80, 60, 0});    // a quarter at 120 a minute: 0.5 s
  midiTempo(track, 0, 250000);             // now 240 a minute
  midiEvent(track, 480, {0x90, 62, 100});  // 0.75 s
  midiTempo(track, 0, 1000000);            // 60 a minute
  midiEvent(track, 48, {0x80, 62, 0});     // 0.85 s
  midiEnd(track, 432);                     // 1.75 s
  Bytes file = midiHeader(0, 1, 480);
  midiTrack(file, track);
  MidiTune tune = parse(file);
  EXPECT_EQ(times(tune), (std::vector<uint64_t>{0, 22050, 33075, 37485}));
  EXPECT_EQ(tune.length, 77175u);
  EXPECT_EQ(tune.events[2].status, 0x90);
  EXPECT_EQ(tune.events[2].data1, 62);
}

TEST(MidiFile, Format1TracksMergeInTimeAndFileOrderUnderOneTempoMap) {
  Bytes conductor;
  midiTempo(conductor, 0, 480000);  // 5 ms a tick at 96 a quarter note, for every track
  midiEnd(conductor, 0);
  Bytes melody;
  midiEvent(melody, 0, {0xC0, 5});
  midiEvent(melody, 40, {0x91, 64, 90});  // 0.2 s
  midiEnd(melody, 160);                   // 1.0 s
  Bytes bass;
  midiEvent(bass, 40, {0x92, 40, 90});  // 0.2 s, after the melody's event of that moment
  midiEvent(bass, 0, {0x82, 40, 0});
  midiEnd(bass, 360);  // 2.0 s: the longest track sets the loop point
  Bytes file = midiHeader(1, 3, 96);
  midiTrack(file, conductor);
  file.insert(file.end(), {'X', 'Y', 'Z', 'W', 0, 0, 0, 2, 1, 2});  // an unknown chunk is skipped
  midiTrack(file, melody);
  midiTrack(file, bass);
  MidiTune tune = parse(file);
  ASSERT_EQ(tune.events.size(), 4u);
  EXPECT_EQ(times(tune), (std::vector<uint64_t>{0, 8820, 8820, 8820}));
  EXPECT_EQ(tune.events[0].status, 0xC0);
  EXPECT_EQ(tune.events[0].data2, 0);
  EXPECT_EQ(tune.events[1].status, 0x91);
  EXPECT_EQ(tune.events[2].status, 0x92);
  EXPECT_EQ(tune.events[3].status, 0x82);
  EXPECT_EQ(tune.length, 88200u);
}

TEST(MidiFile, SmpteDivisionCountsFramesASecond) {
  Bytes track;
  midiTempo(track, 0, 100000);  // no meaning under SMPTE time
  midiEvent(track, 500, {0x90, 60, 100});
  midiEnd(track, 500);
  Bytes file = midiHeader(0, 1, ((256 - 25) << 8) | 40);  // 25 frames of 40 ticks: 1000 ticks a second
  midiTrack(file, track);
  MidiTune tune = parse(file);
  EXPECT_EQ(times(tune), (std::vector<uint64_t>{22050}));
  EXPECT_EQ(tune.length, 44100u);
}

TEST(MidiFile, RunningStatusCarriesUntilAMetaEvent) {
  Bytes track;
  midiEvent(track, 0, {0x90, 60, 100});
  midiEvent(track, 10, {62, 100});  // running status
  midiEvent(track, 10, {0xC3, 7});
  midiEvent(track, 0, {8});  // running status of a one-byte message
  midiEvent(track, 0, {0xFF, 0x01, 2, 'h', 'i'});
  midiEvent(track, 0, {64, 100});  // no running status after a meta event: the track ends here
  midiEvent(track, 0, {0x90, 65, 100});
  Bytes file = midiHeader(0, 1, 480);
  midiTrack(file, track);
  MidiTune tune = parse(file);
  ASSERT_EQ(tune.events.size(), 4u);
  EXPECT_EQ(tune.events[1].status, 0x90);
  EXPECT_EQ(tune.events[1].data1, 62);
  EXPECT_EQ(tune.events[3].status, 0xC3);
  EXPECT_EQ(tune.events[3].data1, 8);
  EXPECT_EQ(tune.length, kMidiMinLoop);  // 20 ticks are shorter than the shortest loop
}

Bytes withTrack(const Bytes& track, int format = 0, int division = 480) {
  Bytes file = midiHeader(format, 1, division);
  midiTrack(file, track);
  return file;
}

TEST(MidiFile, DamagedFilesAreRefusedOrKeptUpToTheDamage) {
  Bytes two;  // two notes, then whatever a case appends
  midiEvent(two, 0, {0x90, 60, 100});
  midiEvent(two, 480, {0x80, 60, 0});
  auto after = [&](std::initializer_list<uint8_t> tail) {
    Bytes t = two;
    t.insert(t.end(), tail);
    midiEvent(t, 0, {0x90, 70, 100});  // an event after the damage: never kept
    return withTrack(t);
  };
  Bytes good = withTrack(two);
  Bytes badMagic = good;
  badMagic[1] = 'X';
  Bytes shortHeader = good;
  shortHeader[7] = 5;
  Bytes headerPastEnd = good;
  headerPastEnd[6] = 0x7F;
  Bytes format2 = good;
  format2[9] = 2;
  Bytes chunkPastEnd = good;
  chunkPastEnd[18] = 0x7F;  // the track claims 2 GB: its events up to the end of the file count
  Bytes cutVarLen = good;
  cutVarLen.push_back(0x81);  // a delta time cut off by the end of the file
  cutVarLen[21] += 1;
  Bytes cutNote = two;
  midiEvent(cutNote, 0, {0x90, 60});  // the chunk ends before the velocity
  Bytes noTracks = midiHeader(0, 1, 480);
  Bytes metaOnly;
  midiTempo(metaOnly, 0, 500000);
  midiEnd(metaOnly, 100);
  struct Case {
    const char* what;
    Bytes file;
    int result;
    size_t events;
  } cases[] = {
      {"good", good, 0, 2},
      {"empty", {}, -1, 0},
      {"bad magic", badMagic, -1, 0},
      {"header length 5", shortHeader, -1, 0},
      {"header past the end", headerPastEnd, -1, 0},
      {"format 2", format2, -1, 0},
      {"division 0", withTrack(two, 0, 0), -1, 0},
      {"SMPTE 26 frames", withTrack(two, 0, ((256 - 26) << 8) | 40), -1, 0},
      {"no tracks", noTracks, -1, 0},
      {"meta events only", withTrack(metaOnly), -1, 0},
      {"track past the end of the file", chunkPastEnd, 0, 2},
      {"cut delta time", cutVarLen, 0, 2},
      {"delta time of five bytes", after({0x81, 0x81, 0x81, 0x81, 0x01}), 0, 2},
      {"data byte with no running status", after({0, 0xFF, 0x01, 0, 0, 60, 100}), 0, 2},
      {"data byte of 0x80 or more", after({0, 0x90, 0x80, 100}), 0, 2},
      {"note cut by the chunk", withTrack(cutNote), 0, 2},
      {"meta length past the chunk", after({0, 0xFF, 0x01, 0x7F}), 0, 2},
      {"system-exclusive length past the chunk", after({0, 0xF0, 0x8F, 0x7F}), 0, 2},
      {"system message in a file", after({0, 0xF2, 1, 2}), 0, 2},
  };
  for (const Case& c : cases) {
    MidiTune tune;
    EXPECT_EQ(midiParse(c.file.data(), c.file.size(), tune), c.result) << c.what;
    EXPECT_EQ(tune.events.size(), c.events) << c.what;
  }
}

TEST(MidiFile, AbsurdTimesStayWithinAnHour) {
  Bytes track;
  midiTempo(track, 0, 0);                       // a tempo of 0 is ignored
  midiEvent(track, 480, {0x90, 60, 100});       // 480 quarter notes at 120 a minute: 240 s
  midiTempo(track, 0, 0xFFFFFF);                // 16.8 s a quarter note
  midiEvent(track, 0x0FFFFFFF, {0x80, 60, 0});  // days later: dropped with all that follows
  midiEnd(track, 0);
  MidiTune tune = parse(withTrack(track, 0, 1));
  EXPECT_EQ(times(tune), (std::vector<uint64_t>{22050 * 480}));
  EXPECT_LE(tune.length, static_cast<uint64_t>(kMidiMaxSeconds) * kAudioRate);
}

// Every truncation and many corruptions of a two-track file: no read outside the bytes (checked by the
// sanitizer build), and what is kept is ordered and within the loop.
TEST(MidiFile, TruncatedAndCorruptedFilesNeverReadOutOfBounds) {
  Bytes a;
  midiTempo(a, 0, 400000);
  midiEvent(a, 0, {0xF0, 3, 0x7E, 0x7F, 0xF7});
  midiEvent(a, 10, {0xB0, 7, 100});
  midiEvent(a, 10, {0xE0, 0, 64});
  midiEnd(a, 100);
  Bytes b;
  midiEvent(b, 5, {0x99, 36, 100});
  midiEvent(b, 5, {36, 0});
  midiEvent(b, 5, {0xFF, 0x03, 4, 'd', 'r', 'u', 'm'});
  midiEnd(b, 5);
  Bytes file = midiHeader(1, 2, 96);
  midiTrack(file, a);
  midiTrack(file, b);
  auto check = [](const Bytes& bytes) {
    MidiTune tune;
    if (midiParse(bytes.data(), bytes.size(), tune) == 0) {
      for (size_t i = 0; i < tune.events.size(); i++) {
        ASSERT_GE(tune.events[i].status, 0x80);
        ASSERT_LT(tune.events[i].status, 0xF0);
        ASSERT_LT(tune.events[i].data1, 0x80);
        ASSERT_LE(tune.events[i].sample, tune.length);
        ASSERT_TRUE(i == 0 || tune.events[i - 1].sample <= tune.events[i].sample);
      }
      ASSERT_LE(tune.length, static_cast<uint64_t>(kMidiMaxSeconds) * kAudioRate);
    }
  };
  for (size_t n = 0; n <= file.size(); n++) {
    check(Bytes(file.begin(), file.begin() + static_cast<long>(n)));
  }
  std::mt19937 rng(99);
  for (int round = 0; round < 3000; round++) {
    Bytes bad = file;
    for (int k = 0; k < 3; k++) {
      bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
    }
    check(bad);
  }
}

}  // namespace

// Tests of the note notation, its MIDI file writer and the MIDI file reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/rscbuild/element_info.h"
#include "tools/rscbuild/tune_notation.h"

namespace {

// Ticks at which a note starts and stops, its MIDI key and its velocity, as paired up by notesOf.
struct Note {
  int on;
  int off;
  int key;
  int velocity;
};

// The track's notes, each note-on paired with the next note-off of its key.
std::vector<Note> notesOf(const TuneTrack& t) {
  std::vector<Note> notes;
  for (size_t i = 0; i < t.events.size(); i++) {
    const TuneEvent& e = t.events[i];
    if (!e.isOn) {
      continue;
    }
    int off = -1;
    // The search stops at the first matching note-off. A note-on with no later note-off keeps off
    // at -1, so it can't match any expectation.
    for (size_t j = i + 1; j < t.events.size() && off < 0; j++) {
      if (!t.events[j].isOn && t.events[j].key == e.key) {
        off = t.events[j].tick;
      }
    }
    notes.push_back({e.tick, off, e.key, e.velocity});
  }
  return notes;
}

TEST(TuneNotation, LengthsFollowTheirNotesAndCarryOn) {
  Tune tune;
  std::string err;
  ASSERT_EQ(parseTune("title Test tune\ntempo 120\n"
                      "track lead channel 3 program 12 volume 100 pan 20\n"
                      "g100 | C4 q D4 e E4 Bb3:q F#4 G4 | C-1 s r s G9 e. C4/E4/G4 q.+e r e. |\n"
                      "q. A4 v50 >A4 q g50 A4 e A4 et A4 A4 |\n",
                      tune, err),
            0)
      << err;
  EXPECT_EQ(tune.title, "Test tune");
  // In 4/4, a bar is 384 ticks (a quarter note is 96), and the text holds three bars.
  EXPECT_EQ(tune.lengthTicks, 3 * 384);
  ASSERT_EQ(tune.tracks.size(), 1u);
  const TuneTrack& t = tune.tracks[0];
  // Channel 3 and program 12 are stored zero-based. controls holds volume, then pan, and -1 for
  // the reverb that was never set.
  EXPECT_EQ(t.channel, 2);
  EXPECT_EQ(t.program, 11);
  EXPECT_EQ(t.controls[0], 100);
  EXPECT_EQ(t.controls[1], 20);
  EXPECT_EQ(t.controls[2], -1);
  // Worked example for bar 2, starting at 384: C-1 s plays 384..408, r s rests until 432, and G9
  // e. plays for 72 ticks. The chord's q.+e is 144 + 48 = 192 ticks, from 504 to 696. In bar 3,
  // v50 sets the velocity and > adds 20, giving 70. After g50, an e of 48 sounds for 24 ticks, and
  // each et of 32 sounds for 16.
  const std::vector<Note> expected = {
      {0, 96, 60, 90},      {96, 144, 62, 90},    {144, 192, 64, 90},  // q, e, e
      {192, 288, 58, 90},   {288, 336, 66, 90},   {336, 384, 67, 90},  // :q leaves the current e
      {384, 408, 0, 90},    {432, 504, 127, 90},                       // s, r, e.
      {504, 696, 60, 90},   {504, 696, 64, 90},   {504, 696, 67, 90},  // a chord of q.+e
      {768, 912, 69, 90},   {912, 1008, 69, 70},                       // q. set before; an accent
      {1008, 1032, 69, 50}, {1056, 1072, 69, 50}, {1088, 1104, 69, 50}, {1120, 1136, 69, 50},  // gate 50
  };
  std::vector<Note> notes = notesOf(t);
  // Compare as sets of notes: the events are in time order, the expectations in writing order.
  ASSERT_EQ(notes.size(), expected.size());
  for (const Note& e : expected) {
    bool found = false;
    for (const Note& n : notes) {
      found = found || (n.on == e.on && n.off == e.off && n.key == e.key && n.velocity == e.velocity);
    }
    EXPECT_TRUE(found) << "key " << e.key << " at " << e.on;
  }
}

TEST(TuneNotation, RepeatsNestAndDrumsAreNamedOnChannelTen) {
  Tune tune;
  std::string err;
  ASSERT_EQ(parseTune("tempo 100\nmeter 3/4 # a waltz\n"
                      "track d channel 10\n( kick q ( hat e )x2 snare q | )x2\n"
                      "track m channel 1\nC#4 h. | Db4 h. |\n",
                      tune, err),
            0)
      << err;
  // A 3/4 bar is 288 ticks, and the tune has two of them.
  EXPECT_EQ(tune.lengthTicks, 2 * 288);
  std::vector<Note> drums = notesOf(tune.tracks[0]);
  // Each pass holds kick, hat, hat and snare, repeated twice, which gives 8 notes; the fifth note
  // starts bar 2 at 288.
  ASSERT_EQ(drums.size(), 8u);
  EXPECT_EQ(drums[0].key, 36);
  EXPECT_EQ(drums[1].key, 42);
  EXPECT_EQ(drums[3].key, 38);
  EXPECT_EQ(drums[4].on, 288);
  std::vector<Note> melody = notesOf(tune.tracks[1]);
  // C#4 and Db4 name the same key.
  EXPECT_EQ(melody[0].key, 61);
  EXPECT_EQ(melody[1].key, 61);

  // Drum names mean nothing on the other channels.
  EXPECT_EQ(parseTune("tempo 100\ntrack m channel 1\nkick w |\n", tune, err), -1);
  EXPECT_NE(err.find("line 3: 'kick' is not a note or a length"), std::string::npos) << err;
}

TEST(TuneNotation, BadTunesAreRefusedNamingTheLineOrTrack) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"track a channel 1\nC4 w\n", "line 1: the tempo must be set before the first track"},
      {"tempo 10\n", "line 1: the tempo must be 20..300"},
      {"tempo 120\nmeter 4/3\n", "line 2: the meter is written N/D"},
      {"tempo 120\nC4 q\n", "line 2: notes before the first track, or an unknown statement 'C4'"},
      {"tempo 120\ntrack a\nC4 w\n", "line 2: track 'a' needs a channel"},
      {"tempo 120\ntrack a channel 17\nC4 w\n", "line 2: 'channel' needs a number 1..16"},
      {"tempo 120\ntrack a channel 1 colour 3\nC4 w\n", "line 2: unknown track setting 'colour'"},
      {"tempo 120\ntrack a channel 1\nC4 h |\n",
       "line 3: the bar line comes at bar 1 + 192 ticks of track 'a'"},
      {"tempo 120\ntrack a channel 1\nC4 w\nH4 w\n", "line 4: 'H4' is not a note or a length"},
      {"tempo 120\ntrack a channel 1\nG#9 w\n", "line 3: 'G#9' is not a note"},
      {"tempo 120\ntrack a channel 1\nC4:z w\n", "line 3: 'z' is not a length"},
      {"tempo 120\ntrack a channel 1\nv0 C4 w\n", "line 3: velocity must be v1..v127"},
      {"tempo 120\ntrack a channel 1\ng5 C4 w\n", "line 3: gate must be g10..g100"},
      {"tempo 120\ntrack a channel 1\n( C4 w\n", "line 3: '(' without its ')xN'"},
      {"tempo 120\ntrack a channel 1\nC4 w )x2\n", "line 3: ')' without its '('"},
      {"tempo 120\ntrack a channel 1\n( C4 w )x1\n", "line 3: a repeat closes with ')x2' to ')x256'"},
      {"tempo 120\ntrack a channel 1\n( ( ( C4 w )x256\n)x256 )x2\n",
       "line 4: the repeats expand to more than 100000 notes and lengths"},
      {"tempo 120\ntrack a channel 1\nC4 w\ntrack b channel 2\nC4 h\n",
       "track 'b' ends at bar 1 + 192 ticks, the tune at bar 2"},
      {"tempo 120\ntrack a channel 1\nC4 h\n", "the tune ends at bar 1 + 192 ticks, not on a bar line"},
      {"tempo 120\n", "no track"},
  };
  for (const Case& c : cases) {
    Tune tune;
    std::string err;
    EXPECT_EQ(parseTune(c.text, tune, err), -1) << c.text;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.text << " gave: " << err;
  }
}

TEST(TuneFile, WrittenFileIsReadBackWithItsLengthAndNoHangingNotes) {
  Tune tune;
  std::string err;
  ASSERT_EQ(parseTune("title T\ntempo 90\nmeter 3/4\ntrack a channel 2 program 25 reverb 40\n"
                      "g100 ( C4 q E4 G4 | )x4\ntrack d channel 10\ng100 ( kick h. | )x4\n",
                      tune, err),
            0)
      << err;
  // The last notes, held to the end, are released a tick before it.
  EXPECT_EQ(tune.tracks[0].events.back().tick, 4 * 288 - 1);
  EXPECT_EQ(tune.tracks[1].events.back().tick, 4 * 288 - 1);
  std::vector<uint8_t> f;
  writeTuneSmf(tune, f);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "MThd");
  EXPECT_EQ(f[9], 1);    // format 1
  EXPECT_EQ(f[11], 3);   // tempo track and two tracks
  EXPECT_EQ(f[13], 96);  // ticks to the quarter note
  SmfInfo info;
  ASSERT_EQ(readSmfInfo(f.data(), f.size(), info, err), 0) << err;
  EXPECT_EQ(info.tracks, 3);
  // There are 3 notes per bar on track a and one kick per bar, over 4 bars.
  EXPECT_EQ(info.notes, 12 + 4);
  EXPECT_EQ(info.hanging, 0);
  EXPECT_EQ(info.endsTogether, 1);
  EXPECT_EQ(info.lengthTicks, 4 * 288);
  // 12 * 60 / 90 = 8 s.
  EXPECT_NEAR(info.durationMs, 8000, 1);  // 12 quarter notes at 90 a minute
}

// A chunk is its 4-byte tag, then the body length as a big-endian 32-bit value, then the body.
std::vector<uint8_t> chunk(const char* tag, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> c;
  for (int i = 0; i < 4; i++) {
    c.push_back(static_cast<uint8_t>(tag[i]));
  }
  uint32_t n = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) {
    c.push_back(static_cast<uint8_t>(n >> shift));
  }
  for (uint8_t b : body) {
    c.push_back(b);
  }
  return c;
}

// The header body is format 1, a track count whose high byte is always 0 (so only counts up to 255
// fit), and the division as a big-endian 16-bit value.
std::vector<uint8_t> smf(int tracks, int division, const std::vector<std::vector<uint8_t>>& bodies) {
  std::vector<uint8_t> f =
      chunk("MThd", {0, 1, 0, static_cast<uint8_t>(tracks), static_cast<uint8_t>(division >> 8),
                     static_cast<uint8_t>(division)});
  for (const std::vector<uint8_t>& b : bodies) {
    std::vector<uint8_t> c = chunk("MTrk", b);
    f.insert(f.end(), c.begin(), c.end());
  }
  return f;
}

TEST(TuneFile, ReaderFollowsTheTempoMapAndRefusesDamagedFiles) {
  // 480 ticks at 120 a minute (0.5 s), a tempo change to 60 a minute, 960 ticks more (2 s); an unknown chunk
  // is skipped.
  std::vector<uint8_t> tempo = {0,    0xFF, 0x51, 3,    0x07, 0xA1, 0x20, 0x83, 0x60, 0xFF,
                                0x51, 3,    0x0F, 0x42, 0x40, 0x87, 0x40, 0xFF, 0x2F, 0};
  std::vector<uint8_t> notes = {0, 0x90, 60, 100, 0x83, 0x60, 60, 0, 0, 0xC0, 5, 0x87, 0x40, 0xFF, 0x2F, 0};
  std::vector<uint8_t> f = smf(2, 480, {tempo, notes});
  std::vector<uint8_t> extra = chunk("XTRA", {1, 2, 3});
  f.insert(f.end(), extra.begin(), extra.end());
  SmfInfo info;
  std::string err;
  ASSERT_EQ(readSmfInfo(f.data(), f.size(), info, err), 0) << err;
  // 480 + 960 ticks; 0.5 s + 2 s gives 2500 ms.
  EXPECT_EQ(info.lengthTicks, 1440);
  EXPECT_EQ(info.durationMs, 2500);
  EXPECT_EQ(info.notes, 1);
  EXPECT_EQ(info.hanging, 0);
  EXPECT_EQ(info.endsTogether, 1);

  // A note left sounding at its track's end is counted.
  std::vector<uint8_t> hanging = {0, 0x90, 60, 100, 0x83, 0x60, 0xFF, 0x2F, 0};
  f = smf(1, 96, {hanging});
  ASSERT_EQ(readSmfInfo(f.data(), f.size(), info, err), 0) << err;
  EXPECT_EQ(info.hanging, 1);

  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    const char* message;
  };
  std::vector<uint8_t> truncated = smf(1, 96, {notes});
  // Cutting off the last 3 bytes leaves the track chunk claiming more bytes than remain in the
  // file.
  truncated.resize(truncated.size() - 3);
  std::vector<uint8_t> tooLong = smf(1, 96, {notes});
  // The track chunk starts at byte 14, after the 8 + 6 bytes of the header. Byte 14 + 7 is the low
  // byte of its length, and 0x40 = 64 is more than the 16 bytes of the body.
  tooLong[14 + 7] = 0x40;  // the track's length past the file
  const Case cases[] = {
      {"not MIDI", {'R', 'I', 'F', 'F', 0, 0, 0, 6, 0, 1, 0, 1, 0, 96}, "not a MIDI file"},
      {"timecode division", smf(1, 0xE728, {notes}), "unsupported MIDI header"},
      {"no end of track", smf(1, 96, {{0, 0x90, 60, 100}}), "track 1: a track without its end"},
      {"running status with none", smf(1, 96, {{0, 60, 100, 0xFF, 0x2F, 0}}), "data without a status"},
      {"meta past its track", smf(1, 96, {{0, 0xFF, 0x03, 0x20, 'a'}}), "an event longer than its track"},
      {"endless time", smf(1, 96, {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}}), "a bad event time"},
      {"track count", smf(2, 96, {notes}), "the header names 2 tracks, the file holds 1"},
      {"truncated", truncated, "a chunk longer than the file"},
      {"chunk length", tooLong, "a chunk longer than the file"},
  };
  for (const Case& c : cases) {
    // The reader must return -1 on every damaged file, and its message must name the damage.
    EXPECT_EQ(readSmfInfo(c.file.data(), c.file.size(), info, err), -1) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << " gave: " << err;
  }
}

}  // namespace

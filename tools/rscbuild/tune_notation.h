// Tunes in a small note notation, compiled to Standard MIDI Files.
//
// One statement a line; a '#' at the start of a word starts a comment (inside a word it is a sharp).
// The head of a tune:
//   title TEXT          the name written into the file (optional)
//   tempo BPM           quarter notes a minute (20..300), required before the first track
//   meter N/D           beats a bar and the beat's note value (default 4/4; D is 2, 4 or 8)
// Then one or more tracks, each opened by
//   track NAME channel N [program P] [volume V] [pan P] [reverb R] [chorus C]
// (channel 1..16, channel 10 is percussion; program 1..128 as General MIDI numbers them; the controls
// 0..127) and followed by its notes, any number of lines of tokens separated by blanks:
//   C4 F#3 Bb2 ...      a note: letter, optional # or b, octave -1..9 (C4 is middle C, key 60)
//   C3/E3/G3            a chord: notes sounding together
//   kick snare hat ...  on channel 10, the General MIDI drum names listed in tune_notation.cpp
//   r                   a rest
//   w h q e s           a length: whole, half, quarter, eighth, sixteenth; a '.' after the letter dots it,
//                       a 't' makes it a triplet; '+' ties lengths together (h+e). Written after a note or
//                       rest it gives that note its length (C4 q, r h); every length also becomes the
//                       current length, the length of the notes that follow without one of their own
//   NOTE:LEN r:LEN      a note, chord or rest of its own length, leaving the current length alone
//   >NOTE               an accented note (louder by 20)
//   vN                  velocity of the notes that follow (1..127; default 90)
//   gN                  gate: the part of its length a note sounds, in percent (10..100; default 90)
//   ( ... )xN           the tokens between the brackets played N times (2..256); groups may nest
//   |                   a bar line: the track must be at the start of a bar there
// Every track must end at the same place, on a bar line, so the tune loops without a jump; every note
// is released before then (a note held to the end is let go one tick early), so nothing hangs when the
// tune starts again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kTuneTicksPerQuarter = 96;

struct TuneEvent {
  int tick;
  int isOn;  // note-offs sort before note-ons at the same tick
  uint8_t key;
  uint8_t velocity;
};

struct TuneTrack {
  std::string name;
  int channel;                    // 0..15
  int program;                    // 0..127, or -1 for none
  int controls[4];                // volume, pan, reverb, chorus; -1 for not set
  std::vector<TuneEvent> events;  // in time order
};

struct Tune {
  std::string title;
  int tempo;
  int beats;
  int beatUnit;
  int lengthTicks;
  std::vector<TuneTrack> tracks;
};

// Compiles the notation. Returns 0, or -1 with the reason (naming the line) in err.
int parseTune(const std::string& text, Tune& tune, std::string& err);

// Writes a compiled tune as a Standard MIDI File of format 1: a tempo track, then one track each.
void writeTuneSmf(const Tune& tune, std::vector<uint8_t>& file);

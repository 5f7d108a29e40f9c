// Standard MIDI Files: parsing format 0 and 1 files into one list of channel events timed in samples.
//
// File layout (big-endian): a chunk "MThd" (length >= 6: format, track count, division), then chunks
// "MTrk" of events, each a variable-length delta time in ticks and a channel message (with running
// status), a system-exclusive block (F0/F7) or a meta event (FF type length data). A division with bit 15
// clear counts ticks a quarter note (tempo meta events, type 51, set microseconds a quarter note; 500000
// until the first); with bit 15 set it counts SMPTE frames a second and ticks a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

constexpr long kMidiMaxSeconds = 3600;              // events later than this are dropped
constexpr uint64_t kMidiMinLoop = kAudioRate / 10;  // a shorter tune loops after this many samples

struct MidiEvent {
  uint64_t sample;  // from the start of the tune, at kAudioRate
  uint8_t status;   // 0x80 .. 0xEF
  uint8_t data1;
  uint8_t data2;  // 0 for messages with one data byte
};

struct MidiTune {
  std::vector<MidiEvent> events;  // in playing order (by time; tracks in file order at equal times)
  uint64_t length;                // samples from the start to the loop point (at least kMidiMinLoop)
};

// Parses a whole file. Returns 0, or -1 when the bytes are not a MIDI file of format 0 or 1 (or its
// division is 0) or hold no channel event. Damage stops the track where it starts, keeping the events
// before it: a chunk running past the end, a truncated or over-long delta time, a data byte where a
// status should be with no running status, a data byte of 0x80 or more, a meta or system-exclusive length
// past the chunk. A tempo of 0 is ignored. The loop point is the end of the longest track.
int midiParse(const uint8_t* data, size_t size, MidiTune& tune);

// Small Creative Voice and MIDI files built in memory for the sound kit's tests, and a headless kit.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/platform/platform_fixture.h"

using Bytes = std::vector<uint8_t>;

// ---- Creative Voice
// The 26-byte header with the given offset of the first block.
Bytes vocHeader(int firstBlock = 26);
// Appends a block: type, 24-bit length of body, body.
void vocBlock(Bytes& file, int type, const Bytes& body);
// A whole file of one sound block (rate byte, codec 0) and a terminator.
Bytes vocSound(int rateByte, const Bytes& samples);

// ---- MIDI
void putVarLen(Bytes& out, uint32_t value);
// "MThd" of length 6 with format, track count and division.
Bytes midiHeader(int format, int tracks, int division);
// Appends an "MTrk" chunk holding body.
void midiTrack(Bytes& file, const Bytes& body);
// Track bytes: a delta time and an event.
void midiEvent(Bytes& track, uint32_t delta, std::initializer_list<uint8_t> event);
void midiTempo(Bytes& track, uint32_t delta, uint32_t microsPerQuarter);
void midiEnd(Bytes& track, uint32_t delta);
// A format-0 tune at 480 ticks a quarter note, 120 beats a minute (a tick is 1/960 s): piano notes of
// `on` ticks every `every` ticks, `count` of them, then the end of the track at count x every.
Bytes midiPulses(int count, uint32_t every, uint32_t on);

// ---- a headless machine with the kit started (and closed after the test)
class SoundKitTest : public PlatformTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Capturing the mix: starts a fresh capture; the samples rendered since.
void captureStart();
const int16_t* captured();
long capturedLength();
// The largest absolute sample of captured()[from, to).
int peak(long from, long to);
// Samples a duration of virtual time holds.
long samplesOf(int ms);

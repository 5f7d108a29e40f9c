// Building the sound kit's test files in memory, and the headless kit fixture.
#include "tests/platform/soundkit_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/audio.h"
#include "platform/soundkit.h"

Bytes vocHeader(int firstBlock) {
  // The magic holds 20 characters plus the string's terminating null, and only the first 20 are
  // copied, so the null never enters the file.
  const char magic[] = "Creative Voice File\x1A";
  Bytes file(magic, magic + 20);
  int version = 0x010A;
  // For version 0x010A the check word is (~0x010A + 0x1234) & 0xFFFF = 0x1129.
  int check = (~version + 0x1234) & 0xFFFF;
  // Each of the three words is written low byte first, so the 20-byte magic plus these 6 bytes
  // make the 26-byte header that firstBlock defaults to.
  for (int v : {firstBlock, version, check}) {
    file.push_back(static_cast<uint8_t>(v & 0xFF));
    file.push_back(static_cast<uint8_t>(v >> 8));
  }
  return file;
}

void vocBlock(Bytes& file, int type, const Bytes& body) {
  file.push_back(static_cast<uint8_t>(type));
  size_t n = body.size();
  // The body length is stored in three little-endian bytes.
  file.push_back(static_cast<uint8_t>(n & 0xFF));
  file.push_back(static_cast<uint8_t>((n >> 8) & 0xFF));
  file.push_back(static_cast<uint8_t>((n >> 16) & 0xFF));
  file.insert(file.end(), body.begin(), body.end());
}

Bytes vocSound(int rateByte, const Bytes& samples) {
  Bytes file = vocHeader();
  Bytes body = {static_cast<uint8_t>(rateByte), 0};
  body.insert(body.end(), samples.begin(), samples.end());
  vocBlock(file, 1, body);
  // A type byte of 0 with no length is the terminator block.
  file.push_back(0);
  return file;
}

// Groups of 7 bits are gathered least significant first and then written in reverse, with 0x80 set
// on every byte but the last: 480 becomes 0x83 0x60.
void putVarLen(Bytes& out, uint32_t value) {
  uint8_t bytes[5];
  int n = 0;
  bytes[n++] = value & 0x7F;
  while ((value >>= 7) != 0) {
    bytes[n++] = static_cast<uint8_t>((value & 0x7F) | 0x80);
  }
  while (n > 0) {
    out.push_back(bytes[--n]);
  }
}

// Writes big-endian, as MIDI chunk lengths are.
static void put32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(v >> shift));
  }
}

Bytes midiHeader(int format, int tracks, int division) {
  Bytes file = {'M', 'T', 'h', 'd'};
  put32(file, 6);
  for (int v : {format, tracks, division}) {
    file.push_back(static_cast<uint8_t>(v >> 8));
    file.push_back(static_cast<uint8_t>(v & 0xFF));
  }
  return file;
}

void midiTrack(Bytes& file, const Bytes& body) {
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
}

void midiEvent(Bytes& track, uint32_t delta, std::initializer_list<uint8_t> event) {
  putVarLen(track, delta);
  track.insert(track.end(), event);
}

// The tempo is kept to 24 bits, written big-endian.
void midiTempo(Bytes& track, uint32_t delta, uint32_t microsPerQuarter) {
  midiEvent(track, delta,
            {0xFF, 0x51, 3, static_cast<uint8_t>(microsPerQuarter >> 16),
             static_cast<uint8_t>(microsPerQuarter >> 8), static_cast<uint8_t>(microsPerQuarter)});
}

void midiEnd(Bytes& track, uint32_t delta) {
  midiEvent(track, delta, {0xFF, 0x2F, 0});
}

Bytes midiPulses(int count, uint32_t every, uint32_t on) {
  Bytes track;
  midiEvent(track, 0, {0xC0, 0});  // acoustic grand piano
  // The first note has delta 0; each later delta (every - on) is counted from the previous
  // note-off, and so is the end event, which lands at count x every ticks (1, 960, 192 ends at
  // 960).
  uint32_t gap = 0;
  for (int i = 0; i < count; i++) {
    midiEvent(track, gap, {0x90, 60, 110});
    midiEvent(track, on, {0x80, 60, 0});
    gap = every - on;
  }
  midiEnd(track, gap);
  Bytes file = midiHeader(0, 1, 480);
  midiTrack(file, track);
  return file;
}

void SoundKitTest::SetUp() {
  // The base fixture is set up before the kit starts, and TearDown closes the kit before the base
  // is torn down.
  PlatformTest::SetUp();
  soundKitInit();
}

void SoundKitTest::TearDown() {
  soundKitClose();
  PlatformTest::TearDown();
}

void captureStart() {
  // Cleared before enabling, so captured() starts at this call.
  audioCaptureClear();
  audioCaptureEnable(1);
}

const int16_t* captured() {
  return audioCaptureData();
}

long capturedLength() {
  return audioCaptureLength();
}

int peak(long from, long to) {
  int most = 0;
  // Stops at the captured length; an empty or out-of-range window gives 0.
  for (long i = from; i < to && i < capturedLength(); i++) {
    most = std::max(most, std::abs(static_cast<int>(captured()[i])));
  }
  return most;
}

long samplesOf(int ms) {
  // Multiplies in long before dividing, and the division truncates.
  return static_cast<long>(ms) * kAudioRate / 1000;
}

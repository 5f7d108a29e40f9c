// Writing a compiled tune as a Standard MIDI File (format 1, 96 ticks to the quarter note).
#include "tools/rscbuild/tune_notation.h"

namespace {

// Big-endian, as every multi-byte number in a Standard MIDI File is.
void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v & 0xFF));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v >> 16);
  put16(out, v & 0xFFFF);
}

// A variable-length quantity: seven bits a byte, most significant first, the top bit set on all but the last.
void putDelta(std::vector<uint8_t>& out, uint32_t v) {
  // Five 7-bit groups hold 35 bits, enough for any 32-bit value. Groups are gathered least
  // significant first and written in reverse: 200 (1 × 128 + 72) becomes 0x81 0x48, and 0 becomes
  // a single 0x00.
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = static_cast<uint8_t>(v & 0x7F);
    v >>= 7;
  } while (v != 0);
  while (n > 1) {
    out.push_back(bytes[--n] | 0x80);
  }
  out.push_back(bytes[0]);
}

// A meta event: delta time, 0xFF, the type, the data length as a variable-length quantity, then
// the data.
void putMeta(std::vector<uint8_t>& out, uint32_t delta, uint8_t type, const std::vector<uint8_t>& data) {
  putDelta(out, delta);
  out.push_back(0xFF);
  out.push_back(type);
  putDelta(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), data.begin(), data.end());
}

void putTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; i++) {
    out.push_back(static_cast<uint8_t>(tag[i]));
  }
}

// Each track becomes an MTrk chunk: the tag, the body length as a 32-bit big-endian number, then
// the body.
void putChunk(std::vector<uint8_t>& file, const std::vector<uint8_t>& body) {
  putTag(file, "MTrk");
  put32(file, static_cast<uint32_t>(body.size()));
  file.insert(file.end(), body.begin(), body.end());
}

}  // namespace

void writeTuneSmf(const Tune& tune, std::vector<uint8_t>& file) {
  file.clear();
  // The header chunk: length 6, format 1, one track more than the tune has (the conductor track
  // comes first), and the ticks per quarter note.
  putTag(file, "MThd");
  put32(file, 6);
  put16(file, 1);
  put16(file, static_cast<unsigned>(tune.tracks.size() + 1));
  put16(file, kTuneTicksPerQuarter);

  std::vector<uint8_t> conductor;
  if (!tune.title.empty()) {
    putMeta(conductor, 0, 0x03, std::vector<uint8_t>(tune.title.begin(), tune.title.end()));
  }
  // The time signature stores the denominator as a power of two (2 gives 1, 4 gives 2, 8 gives 3),
  // then 24 MIDI clocks a metronome click and 8 thirty-second notes a quarter note.
  uint8_t unitPower = tune.beatUnit == 2 ? 1 : tune.beatUnit == 4 ? 2 : 3;
  putMeta(conductor, 0, 0x58, {static_cast<uint8_t>(tune.beats), unitPower, 24, 8});
  // Tempo is microseconds per quarter note in three bytes: 120 a minute gives 500000, 0x07A120.
  uint32_t usPerQuarter = 60000000u / static_cast<uint32_t>(tune.tempo);
  putMeta(conductor, 0, 0x51,
          {static_cast<uint8_t>(usPerQuarter >> 16), static_cast<uint8_t>(usPerQuarter >> 8),
           static_cast<uint8_t>(usPerQuarter)});
  // Every earlier conductor event sits at tick 0, so the end-of-track delta is the whole tune
  // length.
  putMeta(conductor, static_cast<uint32_t>(tune.lengthTicks), 0x2F, {});
  putChunk(file, conductor);

  for (const TuneTrack& track : tune.tracks) {
    std::vector<uint8_t> body;
    putMeta(body, 0, 0x03, std::vector<uint8_t>(track.name.begin(), track.name.end()));
    const uint8_t channel = static_cast<uint8_t>(track.channel);
    // The program and each controller are written only when the track set them (-1 means unset),
    // all at tick 0 before the notes.
    if (track.program >= 0) {
      body.insert(body.end(), {0, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(track.program)});
    }
    static const uint8_t kControllers[4] = {7, 10, 91, 93};  // volume, pan, reverb, chorus
    for (int i = 0; i < 4; i++) {
      if (track.controls[i] >= 0) {
        body.insert(body.end(), {0, static_cast<uint8_t>(0xB0 | channel), kControllers[i],
                                 static_cast<uint8_t>(track.controls[i])});
      }
    }
    // Notes end as note-ons of velocity 0, so one running status carries the whole track.
    int status = -1;
    int now = 0;
    for (const TuneEvent& e : track.events) {
      // Each delta is taken from the previous event, which needs the events in ascending tick
      // order, as the compiler sorts them.
      putDelta(body, static_cast<uint32_t>(e.tick - now));
      now = e.tick;
      if (status != (0x90 | channel)) {
        status = 0x90 | channel;
        body.push_back(static_cast<uint8_t>(status));
      }
      body.push_back(e.key);
      body.push_back(e.velocity);
    }
    // The end-of-track event is placed at the tune's length, so every track chunk ends on the same
    // tick.
    putMeta(body, static_cast<uint32_t>(tune.lengthTicks - now), 0x2F, {});
    putChunk(file, body);
  }
}

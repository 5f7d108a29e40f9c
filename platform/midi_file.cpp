// Parsing Standard MIDI Files into channel events timed in samples, bounds-checked against the file.
#include "platform/midi_file.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint64_t kMaxTick = 1ull << 40;  // far beyond any tune; keeps tick arithmetic in range

enum Kind : uint8_t { kChannel, kTempo, kTrackEnd };

struct RawEvent {
  uint64_t tick;
  uint32_t tempo;  // for kTempo
  Kind kind;
  uint8_t status, data1, data2;
};

uint32_t be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

// Reads a variable-length number of at most four bytes. Returns 0, or -1 when it is cut off or longer.
int readVarLen(const uint8_t* data, size_t end, size_t& at, uint64_t& value) {
  value = 0;
  for (int i = 0; i < 4; i++) {
    if (at >= end) {
      return -1;
    }
    uint8_t b = data[at++];
    value = (value << 7) | (b & 0x7F);
    if ((b & 0x80) == 0) {
      return 0;
    }
  }
  return -1;
}

// Appends the events of one track, data[at .. end); stops quietly at the first damage.
void parseTrack(const uint8_t* data, size_t at, size_t end, std::vector<RawEvent>& out) {
  uint64_t tick = 0;
  uint8_t running = 0;
  for (;;) {
    uint64_t delta;
    if (at >= end || readVarLen(data, end, at, delta) < 0 || at >= end) {
      break;
    }
    tick += delta;
    if (tick > kMaxTick) {
      break;
    }
    uint8_t status = data[at];
    if (status >= 0x80) {
      at++;
    } else if (running != 0) {
      status = running;
    } else {
      break;  // a data byte with no status to run on
    }
    if (status < 0xF0) {
      int count = ((status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0) ? 1 : 2;
      if (end - at < static_cast<size_t>(count) || data[at] >= 0x80 || (count == 2 && data[at + 1] >= 0x80)) {
        break;
      }
      running = status;
      out.push_back({tick, 0, kChannel, status, data[at], count == 2 ? data[at + 1] : uint8_t{0}});
      at += static_cast<size_t>(count);
      continue;
    }
    running = 0;  // system-exclusive and meta events cancel running status
    uint8_t type = 0;
    if (status == 0xFF) {
      if (at >= end) {
        break;
      }
      type = data[at++];
    } else if (status != 0xF0 && status != 0xF7) {
      break;  // no other system message belongs in a file
    }
    uint64_t length;
    if (readVarLen(data, end, at, length) < 0 || length > end - at) {
      break;
    }
    if (status == 0xFF && type == 0x2F) {
      out.push_back({tick, 0, kTrackEnd, 0, 0, 0});
      return;
    }
    if (status == 0xFF && type == 0x51 && length >= 3) {
      uint32_t tempo = (data[at] << 16) | (data[at + 1] << 8) | data[at + 2];
      if (tempo > 0) {
        out.push_back({tick, tempo, kTempo, 0, 0, 0});
      }
    }
    at += static_cast<size_t>(length);
  }
  out.push_back({tick, 0, kTrackEnd, 0, 0, 0});  // a track without its end marker ends at its last event
}

}  // namespace

int midiParse(const uint8_t* data, size_t size, MidiTune& tune) {
  tune.events.clear();
  tune.length = 0;
  if (data == nullptr || size < 14 || std::memcmp(data, "MThd", 4) != 0) {
    return -1;
  }
  uint32_t headerLength = be32(data + 4);
  if (headerLength < 6 || headerLength > size - 8) {
    return -1;
  }
  int format = (data[8] << 8) | data[9];
  int division = (data[12] << 8) | data[13];
  if (format > 1) {
    return -1;
  }
  // Time is counted in units of which unitsPerSecond make a second: microseconds x ticks a quarter note
  // (a tick then lasts `tempo` units), or for SMPTE division 1e8 units a tick.
  uint64_t unitsPerSecond;
  int smpte = (division & 0x8000) != 0;
  if (smpte) {
    int fps = 256 - (division >> 8);
    int perFrame = division & 0xFF;
    int fps100 = fps == 29 ? 2997 : fps * 100;
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || perFrame == 0) {
      return -1;
    }
    unitsPerSecond = 1000000ull * static_cast<uint64_t>(fps100) * static_cast<uint64_t>(perFrame);
  } else {
    if (division == 0) {
      return -1;
    }
    unitsPerSecond = 1000000ull * static_cast<uint64_t>(division);
  }

  std::vector<RawEvent> raw;
  size_t at = 8 + headerLength;
  while (size - at >= 8) {
    size_t length = be32(data + at + 4);
    size_t body = at + 8;
    if (length > size - body) {
      length = size - body;  // a chunk cut off by the end of the file: its events up to there count
    }
    if (std::memcmp(data + at, "MTrk", 4) == 0) {
      parseTrack(data, body, body + length, raw);
    }
    at = body + length;
  }
  std::stable_sort(raw.begin(), raw.end(),
                   [](const RawEvent& a, const RawEvent& b) { return a.tick < b.tick; });

  const uint64_t maxUnits = static_cast<uint64_t>(kMidiMaxSeconds) * unitsPerSecond;
  uint64_t unitsPerTick = smpte ? 100000000ull : 500000;  // 120 beats a minute until a tempo event
  uint64_t units = 0;
  uint64_t tick = 0;
  uint64_t end = 0;
  for (const RawEvent& e : raw) {
    uint64_t delta = e.tick - tick;
    if (delta > 0 && delta > (maxUnits - units) / unitsPerTick) {
      break;  // later than a tune can last
    }
    units += delta * unitsPerTick;
    tick = e.tick;
    uint64_t sample =
        units / unitsPerSecond * kAudioRate + units % unitsPerSecond * kAudioRate / unitsPerSecond;
    if (e.kind == kTempo) {
      if (!smpte) {
        unitsPerTick = e.tempo;
      }
    } else if (e.kind == kChannel) {
      tune.events.push_back({sample, e.status, e.data1, e.data2});
    }
    end = std::max(end, sample);
  }
  if (tune.events.empty()) {
    return -1;
  }
  tune.length = std::max(end, kMidiMinLoop);
  return 0;
}

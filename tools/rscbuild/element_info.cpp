// Checking and measuring Creative Voice and Standard MIDI File elements, with every length bounded.
#include "tools/rscbuild/element_info.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// Reads a big-endian 32-bit value, as MIDI stores chunk lengths: bytes 00 00 00 06 give 6. The
// caller must make sure four bytes are there.
uint32_t be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// One set-tempo event, collected from every track: the absolute tick where it falls and the
// microseconds a quarter note lasts from then on.
struct TempoChange {
  long tick;
  long usPerQuarter;
};

// One track's events: its end in ticks, its tempo changes, its notes and the notes left sounding.
int readTrack(const uint8_t* p, size_t size, long& endTick, std::vector<TempoChange>& tempos, SmfInfo& info,
              std::string& err) {
  size_t pos = 0;
  // The absolute tick: each event's delta is added to it.
  long tick = 0;
  // The running status: the last channel status byte, which later data bytes without a status of
  // their own reuse.
  int status = 0;
  // Counted per key, so two note-ons of one key need two ends before the key is silent.
  std::map<int, int> sounding;  // channel * 128 + key -> note-ons not yet ended
  // A variable-length quantity of 7 bits a byte, where a set high bit means more bytes follow (81
  // 00 gives 128). Four bytes at most: a fifth, or running off the track, gives -1.
  auto readVlq = [&](uint32_t& v) -> int {
    v = 0;
    for (int i = 0; i < 4; i++) {
      if (pos >= size) {
        return -1;
      }
      uint8_t b = p[pos++];
      v = v << 7 | (b & 0x7F);
      if (!(b & 0x80)) {
        return 0;
      }
    }
    return -1;
  };
  while (pos < size) {
    uint32_t delta = 0;
    if (readVlq(delta) != 0) {
      err = "a bad event time";
      return -1;
    }
    tick += delta;
    // A delta with no event after it stops the loop, which reports a track without its end.
    if (pos >= size) {
      break;
    }
    uint8_t b = p[pos];
    if (b & 0x80) {
      pos++;
      // Only channel statuses (below F0) become the running status; meta and system-exclusive
      // events leave it as it was.
      if (b < 0xF0) {
        status = b;
      }
    } else if (status == 0) {
      err = "data without a status";
      return -1;
    } else {
      // Running status: the byte at pos is the first data byte, so it is not consumed.
      b = static_cast<uint8_t>(status);
    }
    // Meta and system-exclusive events carry a length; only meta events have a type byte before
    // it.
    if (b == 0xFF || b == 0xF0 || b == 0xF7) {
      uint8_t type = 0;
      if (b == 0xFF) {
        if (pos >= size) {
          break;
        }
        type = p[pos++];
      }
      uint32_t length = 0;
      // pos is at most size here, so size - pos cannot wrap.
      if (readVlq(length) != 0 || length > size - pos) {
        err = "an event longer than its track";
        return -1;
      }
      // Set tempo: three big-endian bytes, 07 A1 20 giving 500000 us, 120 quarter notes a minute.
      if (b == 0xFF && type == 0x51 && length == 3) {
        tempos.push_back({tick, static_cast<long>(p[pos]) << 16 | p[pos + 1] << 8 | p[pos + 2]});
      }
      pos += length;
      // End of track: bytes after it are never read, and the notes still counted as sounding are
      // added to info.hanging.
      if (b == 0xFF && type == 0x2F) {
        endTick = tick;
        long left = 0;
        for (const auto& [key, count] : sounding) {
          left += count;
        }
        info.hanging += left;
        return 0;
      }
      continue;
    }
    // Only F1..FE other than F7 and FF reach here; they have no length to skip by.
    if (b > 0xF0) {
      err = "a system event inside a track";
      return -1;
    }
    int kind = b >> 4;
    // Program change (C) and channel pressure (D) take one data byte, every other channel event
    // two.
    size_t dataBytes = kind == 0xC || kind == 0xD ? 1 : 2;
    if (dataBytes > size - pos) {
      break;
    }
    int key = (b & 0x0F) * 128 + (p[pos] & 0x7F);
    // A note-on of velocity 0 ends a note like a note-off; counts never go below zero, so an
    // unmatched end is ignored.
    if (kind == 0x9 && p[pos + 1] != 0) {
      sounding[key]++;
      info.notes++;
    } else if ((kind == 0x8 || kind == 0x9) && sounding[key] > 0) {
      sounding[key]--;
    }
    pos += dataBytes;
  }
  err = "a track without its end";
  return -1;
}

}  // namespace

int readVocInfo(const uint8_t* data, size_t size, VocInfo& info, std::string& err) {
  info = {0, 0, 0, 0, {}};
  if (size < 26 || std::memcmp(data, "Creative Voice File\x1A", 20) != 0) {
    err = "not a Creative Voice file";
    return -1;
  }
  unsigned offset = data[20] | data[21] << 8;
  unsigned version = data[22] | data[23] << 8;
  unsigned check = data[24] | data[25] << 8;
  // The check word is the version's complement plus 0x1234, kept to 16 bits: version 0x010A needs
  // 0x1129.
  if (check != ((~version + 0x1234) & 0xFFFF)) {
    err = "the version's check word is wrong";
    return -1;
  }
  if (offset < 26 || offset > size) {
    err = "the data offset is outside the file";
    return -1;
  }
  size_t pos = offset;
  // Blocks run until a zero type byte, the terminator; each has a type byte and a 24-bit
  // little-endian length. Types other than 1 and 2 are skipped by their length.
  while (pos < size && data[pos] != 0) {
    if (size - pos < 4) {
      err = "a block header cut short";
      return -1;
    }
    int type = data[pos];
    size_t length = data[pos + 1] | data[pos + 2] << 8 | static_cast<size_t>(data[pos + 3]) << 16;
    pos += 4;
    if (length > size - pos) {
      err = "a block longer than the file";
      return -1;
    }
    if (type == 1) {
      // A sound block holds a rate byte and a codec byte before its samples; only codec 0 is
      // taken.
      if (length < 2 || data[pos + 1] != 0) {
        err = "a sound block that is not 8-bit unsigned";
        return -1;
      }
      if (info.rate == 0) {
        // Only the first sound block sets the rate: 1 MHz over 256 minus the byte, so byte 211
        // gives 1000000 / 45 = 22222. The divisor is at least 1.
        info.rate = 1000000 / (256 - data[pos]);
      }
      info.pcm.insert(info.pcm.end(), data + pos + 2, data + pos + length);
    } else if (type == 2) {
      // A continuation block holds only samples, at the rate already set.
      info.pcm.insert(info.pcm.end(), data + pos, data + pos + length);
    }
    pos += length;
  }
  // The loop ran off the data instead of stopping on a zero byte.
  if (pos >= size) {
    err = "no terminator block";
    return -1;
  }
  if (info.rate == 0) {
    err = "no sound block";
    return -1;
  }
  info.samples = static_cast<long>(info.pcm.size());
  info.durationMs = info.samples * 1000 / info.rate;
  for (uint8_t s : info.pcm) {
    // Silence is 128: byte 0 gives 128, byte 255 gives 127.
    info.peak = std::max(info.peak, s >= 128 ? s - 128 : 128 - s);
  }
  return 0;
}

int readSmfInfo(const uint8_t* data, size_t size, SmfInfo& info, std::string& err) {
  // endsTogether starts at 1 and is cleared by the first track whose end differs.
  info = {0, 0, 0, 0, 0, 0, 0, 1};
  // Header bytes after its first six are skipped, because pos starts after the header's declared
  // length.
  if (size < 14 || std::memcmp(data, "MThd", 4) != 0 || be32(data + 4) < 6 || be32(data + 4) > size - 8) {
    err = "not a MIDI file";
    return -1;
  }
  info.format = data[8] << 8 | data[9];
  int declared = data[10] << 8 | data[11];
  info.division = data[12] << 8 | data[13];
  // A division with its top bit set counts SMPTE frames rather than ticks to the quarter, and is
  // refused.
  if (info.format > 2 || declared == 0 || info.division == 0 || (info.division & 0x8000)) {
    err = "an unsupported MIDI header";
    return -1;
  }
  std::vector<TempoChange> tempos;
  size_t pos = 8 + be32(data + 4);
  // Fewer than 8 trailing bytes end the loop and are caught by pos != size. Chunks other than MTrk
  // are skipped by their length.
  while (size - pos >= 8) {
    uint32_t length = be32(data + pos + 4);
    if (length > size - pos - 8) {
      err = "a chunk longer than the file";
      return -1;
    }
    if (std::memcmp(data + pos, "MTrk", 4) == 0) {
      long end = 0;
      if (readTrack(data + pos + 8, length, end, tempos, info, err) != 0) {
        err = "track " + std::to_string(info.tracks + 1) + ": " + err;
        return -1;
      }
      // Each end is compared with the longest so far, so any track of a different length clears
      // the flag.
      if (info.tracks > 0 && end != info.lengthTicks) {
        info.endsTogether = 0;
      }
      info.lengthTicks = std::max(info.lengthTicks, end);
      info.tracks++;
    }
    pos += 8 + length;
  }
  if (pos != size) {
    err = "bytes after the last chunk";
    return -1;
  }
  if (info.tracks != declared) {
    err = "the header names " + std::to_string(declared) + " tracks, the file holds " +
          std::to_string(info.tracks);
    return -1;
  }
  // A stable sort keeps tempo changes at one tick in file order, so the last of them rules.
  std::stable_sort(tempos.begin(), tempos.end(),
                   [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
  // Each span of ticks is timed at the tempo in force: 960 ticks at division 480 and 500000 us
  // give 1000 ms. Changes at or after the end are ignored.
  long long us = 0;
  long tick = 0;
  long usPerQuarter = 500000;
  for (const TempoChange& t : tempos) {
    if (t.tick >= info.lengthTicks) {
      break;
    }
    us += static_cast<long long>(t.tick - tick) * usPerQuarter / info.division;
    tick = t.tick;
    usPerQuarter = t.usPerQuarter;
  }
  us += static_cast<long long>(info.lengthTicks - tick) * usPerQuarter / info.division;
  info.durationMs = static_cast<long>(us / 1000);
  return 0;
}

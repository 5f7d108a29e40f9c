// The FLIC chunk decoders: palettes, run-length and delta images, straight into the player screen.
//
// Clipped: a damaged file must not write past the screen or the animation's area, nor read past the
// frame's data. Writes outside both are dropped; a read that would pass the data ends the chunk.
#include <cstring>

#include "player/flic_file.h"

namespace {

// The bytes of a frame still to be read by a chunk decoder.
struct Bytes {
  const uint8_t* p;
  const uint8_t* end;

  bool has(long n) const { return end - p >= n; }
  uint8_t byte() { return *p++; }
  uint16_t word() {
    uint16_t v = static_cast<uint16_t>(p[0] | p[1] << 8);
    p += 2;
    return v;
  }
};

// Where the animation's pixels may go: columns colLo..colHi-1 and rows rowLo..rowHi-1 of the animation
// (both inside the animation's width and height and inside the screen).
struct Target {
  uint8_t* pixels;
  long rowLength;
  int x, y;
  int width, height;
  int colLo, colHi;
  int rowLo, rowHi;

  bool rowVisible(int r) const { return r >= rowLo && r < rowHi; }
  long rowStart(int r) const { return (static_cast<long>(y) + r) * rowLength + x; }

  // n pixels of value v from animation column c of row r.
  void fill(int r, long c, long n, uint8_t v) const {
    if (!rowVisible(r)) {
      return;
    }
    long lo = c > colLo ? c : colLo;
    long hi = c + n < colHi ? c + n : colHi;
    if (lo < hi) {
      std::memset(pixels + rowStart(r) + lo, v, static_cast<size_t>(hi - lo));
    }
  }

  // n pixels copied from src from animation column c of row r.
  void copy(int r, long c, long n, const uint8_t* src) const {
    if (!rowVisible(r)) {
      return;
    }
    long lo = c > colLo ? c : colLo;
    long hi = c + n < colHi ? c + n : colHi;
    if (lo < hi) {
      std::memcpy(pixels + rowStart(r) + lo, src + (lo - c), static_cast<size_t>(hi - lo));
    }
  }

  // n pixel pairs of the word's low byte, then its high byte, from column c of row r.
  void fillPairs(int r, long c, long n, uint16_t pair) const {
    uint8_t lo = static_cast<uint8_t>(pair);
    uint8_t hi = static_cast<uint8_t>(pair >> 8);
    if (lo == hi) {
      fill(r, c, 2 * n, lo);
      return;
    }
    if (!rowVisible(r)) {
      return;
    }
    long from = c > colLo ? c : colLo;
    long to = c + 2 * n < colHi ? c + 2 * n : colHi;
    uint8_t* row = pixels + rowStart(r);
    for (long i = from; i < to; i++) {
      row[i] = ((i - c) & 1) ? hi : lo;
    }
  }
};

Target makeTarget(PlayerScreen& screen, int x, int y, int width, int height) {
  Target t = {};
  t.pixels = screen.pixels;
  t.rowLength = screen.width;
  t.x = x;
  t.y = y;
  t.width = width;
  t.height = height;
  if (screen.pixels == nullptr) {
    return t;  // nothing may be drawn: every range stays empty
  }
  t.colLo = x < 0 ? -x : 0;
  t.colHi = screen.width - x < width ? screen.width - x : width;
  t.rowLo = y < 0 ? -y : 0;
  t.rowHi = screen.height - y < height ? screen.height - y : height;
  return t;
}

// COLOR_256 (shift 2: 8-bit components) and COLOR_64 (shift 0). The DAC's index is a byte: it wraps.
void decodeColour(Bytes in, PlayerScreen& screen, int shift) {
  if (!in.has(2)) {
    return;
  }
  int packets = in.word();
  int index = 0;
  for (int k = 0; k < packets; k++) {
    if (!in.has(2)) {
      return;
    }
    index += in.byte();
    int count = in.byte();
    if (count == 0) {
      count = 256;
    }
    for (int i = 0; i < count; i++) {
      if (!in.has(3)) {
        return;
      }
      uint8_t* entry = screen.palette != nullptr ? screen.palette + 3 * (index & 255) : nullptr;
      for (int component = 0; component < 3; component++) {
        uint8_t v = static_cast<uint8_t>(in.byte() >> shift & 63);
        if (entry != nullptr) {
          entry[component] = v;
        }
      }
      index++;
    }
  }
}

void decodeByteRun(Bytes in, const Target& t) {
  for (int r = 0; r < t.height && r < t.rowHi; r++) {
    if (!in.has(1)) {
      return;
    }
    in.p++;  // the row's packet count: not trusted, the row ends at the width
    long c = 0;
    while (c < t.width) {
      if (!in.has(1)) {
        return;
      }
      int n = static_cast<int8_t>(in.byte());
      if (n >= 0) {
        if (!in.has(1)) {
          return;
        }
        t.fill(r, c, n, in.byte());
        c += n;
      } else {
        if (!in.has(-n)) {
          return;
        }
        t.copy(r, c, -n, in.p);
        in.p += -n;
        c += -n;
      }
    }
  }
}

void decodeDeltaFli(Bytes in, const Target& t) {
  if (!in.has(4)) {
    return;
  }
  int firstRow = in.word();
  int rows = in.word();
  for (int r = firstRow; r < firstRow + rows && r < t.rowHi; r++) {
    if (!in.has(1)) {
      return;
    }
    int packets = in.byte();
    long c = 0;
    for (int k = 0; k < packets; k++) {
      if (!in.has(2)) {
        return;
      }
      c += in.byte();
      int n = static_cast<int8_t>(in.byte());
      if (n >= 0) {
        if (!in.has(n)) {
          return;
        }
        t.copy(r, c, n, in.p);
        in.p += n;
        c += n;
      } else {
        if (!in.has(1)) {
          return;
        }
        t.fill(r, c, -n, in.byte());
        c += -n;
      }
    }
  }
}

void decodeDeltaFlc(Bytes in, const Target& t) {
  if (!in.has(2)) {
    return;
  }
  int lines = in.word();
  int r = 0;
  while (lines > 0) {
    if (r >= t.rowHi) {
      return;  // every further line lies below the area
    }
    if (!in.has(2)) {
      return;
    }
    uint16_t word = in.word();
    if ((word & 0xC000) == 0xC000) {
      r += -static_cast<int16_t>(word);  // a line skip
      continue;
    }
    if ((word & 0xC000) == 0x8000) {
      t.fill(r, t.width - 1, 1, static_cast<uint8_t>(word));  // the last pixel of the line
      if (!in.has(2)) {
        return;
      }
      word = in.word();
    }
    int packets = word;
    long c = 0;
    for (int k = 0; k < packets; k++) {
      if (!in.has(2)) {
        return;
      }
      c += in.byte();
      int n = static_cast<int8_t>(in.byte());
      if (n >= 0) {
        if (!in.has(2L * n)) {
          return;
        }
        t.copy(r, c, 2L * n, in.p);
        in.p += 2L * n;
        c += 2L * n;
      } else {
        if (!in.has(2)) {
          return;
        }
        t.fillPairs(r, c, -n, in.word());
        c += -2L * n;
      }
    }
    r++;
    lines--;
  }
}

void decodeBlack(const Target& t) {
  for (int r = t.rowLo; r < t.rowHi; r++) {
    t.fill(r, 0, t.width, 0);
  }
}

void decodeFliCopy(Bytes in, const Target& t) {
  for (int r = 0; r < t.height && r < t.rowHi; r++) {
    if (!in.has(t.width)) {
      return;
    }
    t.copy(r, 0, t.width, in.p);
    in.p += t.width;
  }
}

}  // namespace

void decodeFrameChunks(const uint8_t* data, uint32_t size, int chunkCount, PlayerScreen& screen, int x, int y,
                       int width, int height) {
  Target target = makeTarget(screen, x, y, width, height);
  uint32_t at = 0;
  for (int k = 0; k < chunkCount; k++) {
    if (size - at < static_cast<uint32_t>(kChunkHeaderSize)) {
      return;
    }
    const uint8_t* h = data + at;
    uint32_t chunkSize = static_cast<uint32_t>(h[0] | h[1] << 8 | h[2] << 16) | static_cast<uint32_t>(h[3])
                                                                                    << 24;
    int type = h[4] | h[5] << 8;
    if (chunkSize < static_cast<uint32_t>(kChunkHeaderSize)) {
      return;  // a chunk that cannot hold its own header: the rest of the frame makes no sense
    }
    // Reads are bounded by the frame's data, not by the chunk's size, as decoders of the format do.
    Bytes in = {h + kChunkHeaderSize, data + size};
    switch (type) {
      case kColor256:
        decodeColour(in, screen, 2);
        break;
      case kColor64:
        decodeColour(in, screen, 0);
        break;
      case kByteRun:
        decodeByteRun(in, target);
        break;
      case kDeltaFli:
        decodeDeltaFli(in, target);
        break;
      case kDeltaFlc:
        decodeDeltaFlc(in, target);
        break;
      case kBlack:
        decodeBlack(target);
        break;
      case kFliCopy:
        decodeFliCopy(in, target);
        break;
      default:
        break;  // not needed by a 256-colour player: skipped by its size
    }
    if (chunkSize > size - at) {
      return;  // the chunk runs past its frame: nothing after it can be found
    }
    at += chunkSize;
  }
}

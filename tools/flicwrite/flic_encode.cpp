// The FLIC chunk encoders: COLOR_256 palette changes, BYTE_RUN images and DELTA_FLC line deltas.
#include <cstring>

#include "tools/flicwrite/flic_writer.h"

void putLe16(FlicBytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void putLe32(FlicBytes& out, uint32_t v) {
  putLe16(out, v & 0xFFFF);
  putLe16(out, v >> 16);
}

void encodeColour256(const uint8_t* previous, const uint8_t* palette, FlicBytes& out) {
  out.clear();
  if (previous == nullptr) {
    putLe16(out, 1);
    out.push_back(0);
    out.push_back(0);  // 0: all 256 entries
    out.insert(out.end(), palette, palette + 768);
    return;
  }
  FlicBytes packets;
  int count = 0;
  int index = 0;  // the entry the decoder's index stands at
  int i = 0;
  while (i < 256) {
    if (std::memcmp(previous + 3 * i, palette + 3 * i, 3) == 0) {
      i++;
      continue;
    }
    int end = i;
    while (end < 256 && std::memcmp(previous + 3 * end, palette + 3 * end, 3) != 0) {
      end++;
    }
    packets.push_back(static_cast<uint8_t>(i - index));  // skip: at most 255, as index <= i < 256
    packets.push_back(static_cast<uint8_t>(end - i));    // 1..255 (256 only when previous is nullptr)
    packets.insert(packets.end(), palette + 3 * i, palette + 3 * end);
    count++;
    index = end;
    i = end;
  }
  if (count == 0) {
    return;
  }
  putLe16(out, static_cast<uint32_t>(count));
  out.insert(out.end(), packets.begin(), packets.end());
}

// One row of BYTE_RUN: runs of 3 or more equal bytes as fills (at most 127), the rest as literals (at
// most 128); the packet count byte first (decoders ignore it; it is right unless a row needs over 255).
static void encodeByteRunRow(const uint8_t* row, int width, FlicBytes& out) {
  size_t countAt = out.size();
  out.push_back(0);
  int packets = 0;
  int x = 0;
  while (x < width) {
    int run = 1;
    while (x + run < width && run < 127 && row[x + run] == row[x]) {
      run++;
    }
    if (run >= 3 || x + run == width) {
      out.push_back(static_cast<uint8_t>(run));
      out.push_back(row[x]);
      x += run;
      packets++;
      continue;
    }
    int start = x;
    while (x < width && x - start < 128) {
      int same = 1;
      while (x + same < width && same < 3 && row[x + same] == row[x]) {
        same++;
      }
      if (same >= 3) {
        break;
      }
      x++;
    }
    int n = x - start;
    out.push_back(static_cast<uint8_t>(-n));
    out.insert(out.end(), row + start, row + x);
    packets++;
  }
  out[countAt] = static_cast<uint8_t>(packets > 255 ? 255 : packets);
}

void encodeByteRun(const uint8_t* pixels, int width, int height, FlicBytes& out) {
  out.clear();
  for (int r = 0; r < height; r++) {
    encodeByteRunRow(pixels + static_cast<size_t>(r) * width, width, out);
  }
}

// The packets of one changed line of DELTA_FLC over the pixel pairs 0..pairs-1. Returns the packet count.
static int encodeDeltaLine(const uint8_t* old, const uint8_t* now, int pairs, FlicBytes& out) {
  auto pairAt = [](const uint8_t* p, int k) { return static_cast<uint16_t>(p[2 * k] | p[2 * k + 1] << 8); };
  int packets = 0;
  int c = 0;  // the decoder's column, in pixels
  int k = 0;
  while (k < pairs) {
    if (pairAt(old, k) == pairAt(now, k)) {
      k++;
      continue;
    }
    // Skip to pair k; a skip over 255 pixels takes empty packets.
    int skip = 2 * k - c;
    while (skip > 255) {
      out.push_back(254);
      out.push_back(0);
      packets++;
      skip -= 254;
      c += 254;
    }
    out.push_back(static_cast<uint8_t>(skip));
    c += skip;
    // A run of 3 or more equal pairs is a fill; otherwise literal pairs up to the next such run or an
    // unchanged pair.
    uint16_t pair = pairAt(now, k);
    int run = 1;
    while (k + run < pairs && run < 128 && pairAt(now, k + run) == pair) {
      run++;
    }
    if (run >= 3) {
      out.push_back(static_cast<uint8_t>(-run));
      putLe16(out, pair);
      k += run;
      c += 2 * run;
      packets++;
      continue;
    }
    int start = k;
    while (k < pairs && k - start < 127 && pairAt(old, k) != pairAt(now, k)) {
      int same = 1;
      while (k + same < pairs && same < 3 && pairAt(now, k + same) == pairAt(now, k)) {
        same++;
      }
      if (same >= 3 && k > start) {
        break;
      }
      k++;
    }
    out.push_back(static_cast<uint8_t>(k - start));
    out.insert(out.end(), now + 2 * start, now + 2 * k);
    c += 2 * (k - start);
    packets++;
  }
  return packets;
}

void encodeDeltaFlc(const uint8_t* previous, const uint8_t* pixels, int width, int height, FlicBytes& out) {
  out.clear();
  FlicBytes body;
  int lines = 0;
  int skipped = 0;
  int pairs = width / 2;
  for (int r = 0; r < height; r++) {
    const uint8_t* old = previous + static_cast<size_t>(r) * width;
    const uint8_t* now = pixels + static_cast<size_t>(r) * width;
    if (std::memcmp(old, now, static_cast<size_t>(width)) == 0) {
      skipped++;
      continue;
    }
    while (skipped > 0) {
      int n = skipped > 16384 ? 16384 : skipped;
      putLe16(body, static_cast<uint32_t>(0x10000 - n));  // a line skip: minus the lines skipped
      skipped -= n;
    }
    if ((width & 1) && old[width - 1] != now[width - 1]) {
      putLe16(body, 0x8000u | now[width - 1]);  // the last pixel of an odd-width line
    }
    size_t countAt = body.size();
    putLe16(body, 0);
    int packets = encodeDeltaLine(old, now, pairs, body);
    body[countAt] = static_cast<uint8_t>(packets);
    body[countAt + 1] = static_cast<uint8_t>(packets >> 8);
    lines++;
  }
  if (lines == 0) {
    return;
  }
  putLe16(out, static_cast<uint32_t>(lines));
  out.insert(out.end(), body.begin(), body.end());
}

void appendChunk(FlicBytes& frame, int type, const FlicBytes& data) {
  size_t size = 6 + data.size() + (data.size() & 1);
  putLe32(frame, static_cast<uint32_t>(size));
  putLe16(frame, static_cast<uint32_t>(type));
  frame.insert(frame.end(), data.begin(), data.end());
  if (data.size() & 1) {
    frame.push_back(0);
  }
}

FlicBytes makeFrame(int chunkCount, const FlicBytes& chunks) {
  FlicBytes frame;
  putLe32(frame, static_cast<uint32_t>(16 + chunks.size()));
  putLe16(frame, 0xF1FA);
  putLe16(frame, static_cast<uint32_t>(chunkCount));
  frame.resize(16, 0);
  frame.insert(frame.end(), chunks.begin(), chunks.end());
  return frame;
}

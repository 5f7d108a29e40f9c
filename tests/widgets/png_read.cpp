// A small PNG reader (8-bit RGB or RGBA, not interlaced) on zlib, enough for the golden screens.
#include "png_read.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads four bytes as one big-endian number, the byte order PNG uses for lengths and sizes.
uint32_t be32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Returns whichever of a (left), b (above) and c (upper left) lies nearest to a + b - c, with ties
// going to a, then b. For a = 10, b = 20, c = 15 the estimate is 15, so c is returned.
int paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) {
    return a;
  }
  return pb <= pc ? b : c;
}

}  // namespace

// Reads the whole file, checks the signature, walks the chunks, inflates the joined IDAT data,
// undoes each row's filter and keeps only the RGB bytes.
int readRgbPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb, std::string* why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    *why = "cannot open " + path;
    return -1;
  }
  std::vector<uint8_t> file;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    file.insert(file.end(), chunk, chunk + n);
  }
  std::fclose(f);
  static const uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    *why = path + " is not a PNG file";
    return -1;
  }
  std::vector<uint8_t> packed;
  int w = 0;
  int h = 0;
  int channels = 0;
  // Each chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so it takes 12 +
  // length bytes. The CRC is not checked, and fewer than 12 trailing bytes end the walk.
  for (size_t at = 8; at + 12 <= file.size();) {
    const uint32_t length = be32(&file[at]);
    // Compares with the bytes left instead of adding length to at, so a huge length cannot
    // overflow the sum.
    if (length > file.size() - at - 12) {
      *why = path + ": a chunk runs past the end";
      return -1;
    }
    const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
    const uint8_t* data = &file[at + 8];
    if (type == "IHDR" && length >= 13) {
      w = static_cast<int>(be32(data));
      h = static_cast<int>(be32(data + 4));
      // Colour type 2 is RGB with 3 bytes a pixel and type 6 is RGBA with 4; any other type gives
      // 0 and is refused.
      channels = data[9] == 2 ? 3 : data[9] == 6 ? 4 : 0;
      if (data[8] != 8 || channels == 0 || data[12] != 0 || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        *why = path + ": only 8-bit RGB or RGBA without interlacing is read";
        return -1;
      }
    } else if (type == "IDAT") {
      packed.insert(packed.end(), data, data + length);
    }
    at += 12 + length;
  }
  // An IHDR shorter than 13 bytes is skipped, so a file with no usable header fails here.
  if (w == 0) {
    *why = path + ": no image header";
    return -1;
  }
  const size_t stride = static_cast<size_t>(w) * channels;
  // Each row is prefixed by one filter byte: a 640-pixel RGB row is 1920 bytes plus 1.
  std::vector<uint8_t> raw((stride + 1) * h);
  uLongf rawLength = static_cast<uLongf>(raw.size());
  // The inflated size must match exactly; shorter or longer data is refused.
  if (uncompress(raw.data(), &rawLength, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
      rawLength != raw.size()) {
    *why = path + ": the image data does not inflate to its size";
    return -1;
  }
  std::vector<uint8_t> pixels(stride * h);
  for (int y = 0; y < h; ++y) {
    const uint8_t filter = raw[y * (stride + 1)];
    const uint8_t* in = &raw[y * (stride + 1) + 1];
    uint8_t* out = &pixels[y * stride];
    const uint8_t* up = y > 0 ? &pixels[(y - 1) * stride] : nullptr;
    for (size_t i = 0; i < stride; ++i) {
      // a is the same channel of the pixel to the left and c the same channel above-left; outside
      // the image they count as 0.
      const int a = i >= static_cast<size_t>(channels) ? out[i - channels] : 0;
      const int b = up != nullptr ? up[i] : 0;
      const int c = (up != nullptr && i >= static_cast<size_t>(channels)) ? up[i - channels] : 0;
      int predictor = 0;
      switch (filter) {
        case 0: predictor = 0; break;
        case 1: predictor = a; break;
        case 2: predictor = b; break;
        // The average is rounded down by integer division.
        case 3: predictor = (a + b) / 2; break;
        case 4: predictor = paeth(a, b, c); break;
        default:
          *why = path + ": unknown row filter";
          return -1;
      }
      // The sum wraps modulo 256, as the PNG filters require.
      out[i] = static_cast<uint8_t>(in[i] + predictor);
    }
  }
  rgb->clear();
  rgb->reserve(static_cast<size_t>(w) * h * 3);
  // Only the first three bytes of each pixel are kept, so an RGBA image loses its alpha.
  for (size_t p = 0; p < static_cast<size_t>(w) * h; ++p) {
    rgb->insert(rgb->end(), &pixels[p * channels], &pixels[p * channels] + 3);
  }
  *width = w;
  *height = h;
  return 0;
}

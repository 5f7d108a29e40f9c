// Writing a composed frame as an RGB PNG in the page, without libpng: the image data goes into stored
// (uncompressed) deflate blocks, which every PNG reader takes. Script shots in the page are written so.
#include <cstdio>
#include <vector>

#include "platform/host_internal.h"

namespace {

// Builds the whole PNG in memory, then writes it in one call. The pixels become unfiltered RGB
// rows. Those rows are wrapped in a zlib stream of stored blocks, ended by an Adler-32 checksum.
// The stream is then framed in IHDR, IDAT and IEND chunks, each closed by a CRC-32. The CRC table
// is filled on the first crc32 call.
uint32_t crcTable[256];

uint32_t crc32(const uint8_t* data, size_t n, uint32_t crc = 0) {
  // Entry 0 is 0 even when the table is filled, so entry 1 tells whether it has been built yet.
  if (crcTable[1] == 0) {
    for (uint32_t i = 0; i < 256; i++) {
      uint32_t c = i;
      for (int k = 0; k < 8; k++) {
        c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      }
      crcTable[i] = c;
    }
  }
  // Inverting on entry and exit lets a returned value be passed back in as crc, to continue the
  // same CRC over more bytes.
  crc = ~crc;
  for (size_t i = 0; i < n; i++) {
    crc = crcTable[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  }
  return ~crc;
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v >> 24));
  out.push_back(static_cast<uint8_t>(v >> 16));
  out.push_back(static_cast<uint8_t>(v >> 8));
  out.push_back(static_cast<uint8_t>(v));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& body) {
  put32(out, static_cast<uint32_t>(body.size()));
  // The CRC covers the type and body but not the length, hence the start taken after put32.
  size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), body.begin(), body.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

}  // namespace

int writeFramePng(const char* path, const uint32_t* argb) {
  return writeFramePngSized(path, argb, kScreenWidth, kScreenHeight);
}

int writeFramePngSized(const char* path, const uint32_t* argb, int width, int height) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(height) * (1 + 3 * static_cast<size_t>(width)));
  for (int y = 0; y < height; y++) {
    raw.push_back(0);  // filter: none
    for (int x = 0; x < width; x++) {
      uint32_t p = argb[y * width + x];
      raw.push_back(static_cast<uint8_t>(p >> 16));
      raw.push_back(static_cast<uint8_t>(p >> 8));
      raw.push_back(static_cast<uint8_t>(p));
    }
  }
  std::vector<uint8_t> z = {0x78, 0x01};
  // An empty image still gets one final block of length 0, and the n == 0 break ends that single
  // pass.
  for (size_t at = 0; at < raw.size() || at == 0;) {
    // Stored blocks hold at most 65535 bytes: 200000 bytes go out as three full blocks and one of
    // 3395, only the last marked final.
    size_t n = raw.size() - at < 65535 ? raw.size() - at : 65535;
    z.push_back(at + n == raw.size() ? 1 : 0);
    z.push_back(static_cast<uint8_t>(n));
    z.push_back(static_cast<uint8_t>(n >> 8));
    z.push_back(static_cast<uint8_t>(~n));
    z.push_back(static_cast<uint8_t>(~n >> 8));
    z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
    at += n;
    if (n == 0) {
      break;
    }
  }
  // Adler-32 of the raw rows, written big-endian, closes the zlib stream.
  uint32_t a = 1;
  uint32_t b = 0;
  for (uint8_t v : raw) {
    a = (a + v) % 65521;
    b = (b + a) % 65521;
  }
  put32(z, b << 16 | a);
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> header;
  put32(header, static_cast<uint32_t>(width));
  put32(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", z);
  chunk(png, "IEND", {});
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr || std::fwrite(png.data(), 1, png.size(), f) != png.size()) {
    if (f != nullptr) {
      std::fclose(f);
    }
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  // Buffered bytes may fail only when they are flushed at close.
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  return 0;
}

// Screen images: the size query, get-image and put-image (copy and XOR) in the planar image layout.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/gfx_internal.h"

// Bytes one plane of one row takes, one bit per pixel: a width of 10 needs 2.
static int rowBytes(int width) {
  return (width + 7) / 8;
}

// A 4-byte header, then h rows of four planes each, then 2 trailing bytes; the corners may come in
// any order. Example (0,0)-(9,1): w 10, h 2, so 4 + 2 * 4 * 2 + 2 = 22.
unsigned gfxImageSize(int left, int top, int right, int bottom) {
  unsigned w = static_cast<unsigned>(std::abs(right - left)) + 1;
  unsigned h = static_cast<unsigned>(std::abs(bottom - top)) + 1;
  return 4 + h * 4 * ((w + 7) / 8) + 2;
}

// Corners are taken relative to the viewport origin but are not clipped to it; the active page is
// read into one byte per pixel, which gfxEncodeImage then packs into planes.
void gfxGetImage(int left, int top, int right, int bottom, void* image) {
  if (image == nullptr) {
    return;
  }
  if (left > right) {
    std::swap(left, right);
  }
  if (top > bottom) {
    std::swap(top, bottom);
  }
  int w = right - left + 1;
  int h = bottom - top + 1;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h);
  const uint8_t* page = gMachine.pages[gMachine.activePage];
  int ox = gGfx.viewport.left;
  int oy = gGfx.viewport.top;
  for (int row = 0; row < h; row++) {
    int y = top + row + oy;
    for (int col = 0; col < w; col++) {
      int x = left + col + ox;
      // Pixels outside the page read as black.
      int inside = x >= 0 && x < kScreenWidth && y >= 0 && y < kScreenHeight;
      pixels[static_cast<size_t>(row) * w + col] = inside ? page[y * kScreenWidth + x] : 0;
    }
  }
  gfxEncodeImage(w, h, pixels.data(), image);
}

void gfxPutImage(int x, int y, const void* image, int mode, unsigned size) {
  if (image == nullptr || (size != 0 && size < 4)) {
    return;
  }
  const uint8_t* in = static_cast<const uint8_t*>(image);
  int w = (in[0] | (in[1] << 8)) + 1;
  int h = (in[2] | (in[3] << 8)) + 1;
  int bpr = rowBytes(w);
  // A size of 0 applies no limit from the buffer. Example: width 10 (2 bytes a plane) and size 22
  // hold (22 - 4) / 8 = 2 rows.
  if (size != 0) {
    // Drawn only as far as the bytes go: a damaged element must not make us read past its buffer.
    long rowsHeld = (static_cast<long>(size) - 4) / (4L * bpr);
    if (rowsHeld < h) {
      h = static_cast<int>(rowsHeld);
    }
  }
  GfxClip c = gfxClip();
  int ax = x + c.originX;
  int ay = y + c.originY;
  int xorMode = mode == kXorPut;
  uint8_t* page = gMachine.pages[gMachine.activePage];
  // Columns are clipped to the clip rectangle once, for every row; rows are clipped one by one
  // inside the loop.
  int colFrom = c.left - ax > 0 ? c.left - ax : 0;
  int colTo = c.right - ax < w - 1 ? c.right - ax : w - 1;
  for (int row = 0; row < h; row++) {
    int py = ay + row;
    if (py < c.top || py > c.bottom) {
      continue;
    }
    // A row stores plane 0 first, then planes 1 to 3, each bpr bytes; column col is bit 7 - (col &
    // 7) of byte col >> 3, and plane k gives bit k of the colour.
    const uint8_t* planes = in + 4 + static_cast<long>(row) * 4 * bpr;
    uint8_t* dst = page + py * kScreenWidth;
    for (int col = colFrom; col <= colTo; col++) {
      int byte = col >> 3;
      int shift = 7 - (col & 7);
      int v = ((planes[byte] >> shift) & 1) | (((planes[bpr + byte] >> shift) & 1) << 1) |
              (((planes[2 * bpr + byte] >> shift) & 1) << 2) | (((planes[3 * bpr + byte] >> shift) & 1) << 3);
      // In XOR mode the same image put twice restores the page; any other mode overwrites.
      if (xorMode) {
        dst[ax + col] = static_cast<uint8_t>(dst[ax + col] ^ v);
      } else {
        dst[ax + col] = static_cast<uint8_t>(v);
      }
    }
  }
  gfxMarkDrawn();
}

// Nothing is written for bad arguments. The caller supplies at least gfxImageSize's bytes for
// these dimensions.
void gfxEncodeImage(int width, int height, const uint8_t* pixels, void* image) {
  if (width < 1 || height < 1 || pixels == nullptr || image == nullptr) {
    return;
  }
  int bpr = rowBytes(width);
  uint8_t* out = static_cast<uint8_t*>(image);
  out[0] = static_cast<uint8_t>((width - 1) & 0xFF);
  out[1] = static_cast<uint8_t>((width - 1) >> 8);
  out[2] = static_cast<uint8_t>((height - 1) & 0xFF);
  out[3] = static_cast<uint8_t>((height - 1) >> 8);
  uint8_t* p = out + 4;
  for (int row = 0; row < height; row++) {
    // The row is cleared first because only set bits are ORed in.
    std::memset(p, 0, static_cast<size_t>(4 * bpr));
    for (int col = 0; col < width; col++) {
      int v = pixels[row * width + col];
      uint8_t bit = static_cast<uint8_t>(0x80 >> (col & 7));
      for (int plane = 0; plane < 4; plane++) {
        if (v & (1 << plane)) {
          p[plane * bpr + col / 8] |= bit;
        }
      }
    }
    p += 4 * bpr;
  }
  // The two trailing bytes that gfxImageSize counts.
  p[0] = 0;
  p[1] = 0;
}

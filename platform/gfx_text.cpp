// Text in the 8x8 font with horizontal and vertical justification, and the circle outline.
#include <cstring>

#include "platform/font8x8.h"
#include "platform/gfx_internal.h"

void gfxSetTextJustify(int horizontal, int vertical) {
  if (horizontal >= kLeftText && horizontal <= kRightText) {
    gGfx.justifyH = horizontal;
  }
  if (vertical >= kBottomText && vertical <= kTopText) {
    gGfx.justifyV = vertical;
  }
}

int gfxTextWidth(const char* text) {
  return text == nullptr ? 0 : 8 * static_cast<int>(std::strlen(text));
}

int gfxTextHeight(const char*) {
  return 8;
}

void gfxOutTextXY(int x, int y, const char* text) {
  if (text == nullptr) {
    return;
  }
  GfxClip c = gfxClip();
  int w = gfxTextWidth(text);
  int left = x;
  if (gGfx.justifyH == kCenterText) {
    left = x - w / 2;
  } else if (gGfx.justifyH == kRightText) {
    left = x - w;
  }
  int top = y;
  if (gGfx.justifyV == kCenterTextV) {
    top = y - 4;
  } else if (gGfx.justifyV == kBottomText) {
    top = y - 7;
  }
  left += c.originX;
  top += c.originY;
  for (const unsigned char* s = reinterpret_cast<const unsigned char*>(text); *s != 0; s++, left += 8) {
    if (left > c.right || left + 7 < c.left) {
      continue;
    }
    const uint8_t* glyph = kFont8x8[*s];
    for (int row = 0; row < 8; row++) {
      uint8_t bits = glyph[row];
      for (int col = 0; col < 8; col++) {
        if (bits & (0x80 >> col)) {
          gfxPlotAbs(c, left + col, top + row, gGfx.colour, kCopyPut);
        }
      }
    }
  }
  gfxMarkDrawn();
}

// ---- circles ----------------------------------------------------------------------------------------------
// The 640 x 350 screen's pixels are taller than wide, so a circle's vertical radius is scaled by the
// screen's aspect ratio (7750 / 10000, as the graphics layer reported for this mode) to look round.
constexpr int kAspectX = 7750;
constexpr int kAspectY = 10000;

// Plots the outline of an ellipse with radii (rx, ry) around absolute (cx, cy), each pixel once.
static void ellipseAbs(const GfxClip& c, int cx, int cy, int rx, int ry, int colour) {
  if (rx < 0 || ry < 0) {
    return;
  }
  if (rx == 0 || ry == 0) {
    for (int x = cx - rx; x <= cx + rx; x++) {
      for (int y = cy - ry; y <= cy + ry; y++) {
        gfxPlotAbs(c, x, y, colour, kCopyPut);
      }
    }
    return;
  }
  // Midpoint ellipse, integer arithmetic in 64 bits.
  int64_t a2 = static_cast<int64_t>(rx) * rx;
  int64_t b2 = static_cast<int64_t>(ry) * ry;
  int x = 0;
  int y = ry;
  auto plot4 = [&](int px, int py) {
    gfxPlotAbs(c, cx + px, cy + py, colour, kCopyPut);
    gfxPlotAbs(c, cx - px, cy + py, colour, kCopyPut);
    gfxPlotAbs(c, cx + px, cy - py, colour, kCopyPut);
    gfxPlotAbs(c, cx - px, cy - py, colour, kCopyPut);
  };
  int64_t d1 = 4 * b2 - 4 * a2 * ry + a2;  // 4 x the decision value
  while (b2 * x <= a2 * y) {
    plot4(x, y);
    if (d1 < 0) {
      d1 += 4 * b2 * (2 * x + 3);
    } else {
      d1 += 4 * b2 * (2 * x + 3) + 4 * a2 * (-2 * y + 2);
      y--;
    }
    x++;
  }
  int64_t d2 =
      b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (static_cast<int64_t>(y) - 1) * (y - 1) - 4 * a2 * b2;
  while (y >= 0) {
    plot4(x, y);
    if (d2 > 0) {
      d2 += 4 * a2 * (-2 * y + 3);
    } else {
      d2 += 4 * b2 * (2 * x + 2) + 4 * a2 * (-2 * y + 3);
      x++;
    }
    y--;
  }
}

void gfxCircle(int x, int y, int radius) {
  if (radius < 0) {
    return;
  }
  GfxClip c = gfxClip();
  int cx = x + c.originX;
  int cy = y + c.originY;
  int from = gGfx.thickness == 3 ? radius - 1 : radius;
  int to = gGfx.thickness == 3 ? radius + 1 : radius;
  for (int r = from < 0 ? 0 : from; r <= to; r++) {
    int ry = (r * kAspectX + kAspectY / 2) / kAspectY;
    ellipseAbs(c, cx, cy, r, ry, gGfx.colour);
  }
  gfxMarkDrawn();
}

// Where the 4:3 picture sits in the window, and how window points map back to screen pixels.
#include "platform/sdl_geometry.h"

namespace {

int clampInt(int v, int lo, int hi) {
  if (v < lo) {
    return lo;
  }
  if (v > hi) {
    return hi;
  }
  return v;
}

// Floor division for a positive divisor (window points left of or above the picture are negative).
long long floorDiv(long long a, long long b) {
  long long q = a / b;
  if ((a % b) != 0 && a < 0) {
    --q;
  }
  return q;
}

}  // namespace

SdlArea sdlLetterbox(int outW, int outH) {
  if (outW < 1) {
    outW = 1;
  }
  if (outH < 1) {
    outH = 1;
  }
  int w = outW;
  int h = outH;
  if (static_cast<long long>(outW) * 3 > static_cast<long long>(outH) * 4) {
    w = static_cast<int>(static_cast<long long>(outH) * 4 / 3);  // too wide: borders left and right
  } else {
    h = static_cast<int>(static_cast<long long>(outW) * 3 / 4);  // too tall: borders above and below
  }
  if (w < 1) {
    w = 1;
  }
  if (h < 1) {
    h = 1;
  }
  return {(outW - w) / 2, (outH - h) / 2, w, h};
}

void sdlWindowToScreen(SdlArea area, int wx, int wy, int srcW, int srcH, int* sx, int* sy) {
  long long x = floorDiv(static_cast<long long>(wx - area.x) * srcW, area.w);
  long long y = floorDiv(static_cast<long long>(wy - area.y) * srcH, area.h);
  *sx = static_cast<int>(x < 0 ? 0 : (x >= srcW ? srcW - 1 : x));
  *sy = static_cast<int>(y < 0 ? 0 : (y >= srcH ? srcH - 1 : y));
}

void sdlScreenToWindow(SdlArea area, int sx, int sy, int srcW, int srcH, int* wx, int* wy) {
  sx = clampInt(sx, 0, srcW - 1);
  sy = clampInt(sy, 0, srcH - 1);
  // The first whole window point inside the pixel's span [s * size / src, (s + 1) * size / src).
  *wx = area.x + static_cast<int>((static_cast<long long>(sx) * area.w + srcW - 1) / srcW);
  *wy = area.y + static_cast<int>((static_cast<long long>(sy) * area.h + srcH - 1) / srcH);
}

void sdlSnapToAspect(int w, int h, int minW, int minH, int* sw, int* sh) {
  SdlArea area = sdlLetterbox(w, h);
  if (area.w < minW || area.h < minH) {
    *sw = minW;
    *sh = minH;
    return;
  }
  *sw = area.w;
  *sh = area.h;
}

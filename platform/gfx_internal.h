// Inside the graphics services: the drawing state and the clip rectangle the primitives share.
#pragma once

#include "platform/graphics.h"
#include "platform/host_internal.h"

struct GfxState {
  GfxViewport viewport;
  int colour;
  int fillColour;
  int writeMode;
  int thickness;
  int justifyH;
  int justifyV;
};
extern GfxState gGfx;

// Where drawing may go, in absolute pixels (inclusive), and the viewport origin coordinates are taken from.
struct GfxClip {
  int left, top, right, bottom;
  int originX, originY;
};
GfxClip gfxClip();

// Marks that something was drawn (input polls then do not idle; the host presents again).
void gfxMarkDrawn();

// A line in the current colour, mode and thickness between absolute points.
void gfxLineAbs(int x1, int y1, int x2, int y2);

// Plots at absolute (x, y) on the drawing page when inside the clip rectangle, in copy or XOR mode.
inline void gfxPlotAbs(const GfxClip& c, int x, int y, int colour, int mode) {
  if (x < c.left || x > c.right || y < c.top || y > c.bottom) {
    return;
  }
  uint8_t* p = &gMachine.pages[gMachine.activePage][y * kScreenWidth + x];
  if (mode == kXorPut) {
    *p = static_cast<uint8_t>((*p ^ colour) & 15);
  } else {
    *p = static_cast<uint8_t>(colour);
  }
}

// Panel and FramedPanel drawing: the fill and the bevel paths.
#include "widgets/panel.h"

#include "widgets/mouse.h"

void Panel::setUp(int newX, int newY, int newWidth, int newHeight, int isRaised, int isSingle) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  width = static_cast<uint16_t>(newWidth);
  height = static_cast<uint16_t>(newHeight);
  raised = static_cast<uint16_t>(isRaised);
  single = static_cast<uint16_t>(isSingle);
}

void Panel::draw(int fill) {
  const int w = static_cast<int16_t>(width);
  const int h = static_cast<int16_t>(height);
  waitForRetrace();
  mouse.hideForDrawing();
  // A fill of 0 is drawn as colour 7, the light grey of the header.
  gfxSetFillColor(fill == 0 ? 7 : fill);
  gfxBar(x, y, x + w, y + h);
  gfxSetLineThickness(1);
  gfxSetWriteMode(kCopyPut);
  // Raised puts colour 15 on the top and left edges and 8 on the bottom and right; sunken swaps
  // the two.
  const int light = raised ? 15 : 8;
  const int dark = raised ? 8 : 15;
  if (single == 0) {
    // Seven points trace the outer edge, then the edge one pixel inside: for x = y = 0 and w = h =
    // 10 the light path runs (0,0), (10,0), (9,1), (1,1), (1,9), (0,10), (0,0).
    const int lightPath[] = {x,     y,     x + w, y,         x + w - 1, y + 1, x + 1, y + 1,
                             x + 1, y + h - 1, x,     y + h, x,         y};
    const int darkPath[] = {x + w,     y + h,     x,         y + h, x + 1, y + h - 1, x + w - 1, y + h - 1,
                            x + w - 1, y + 1,     x + w,     y,     x + w, y + h};
    gfxSetColor(light);
    gfxDrawPath(7, lightPath);
    gfxSetColor(dark);
    // The dark path is drawn second, so points shared with the light path, such as (x + w, y), end
    // in the dark colour.
    gfxDrawPath(7, darkPath);
  } else {
    const int lightPath[] = {x + w, y, x, y, x, y + h};
    const int darkPath[] = {x, y + h, x + w, y + h, x + w, y};
    gfxSetColor(light);
    gfxDrawPath(3, lightPath);
    gfxSetColor(dark);
    gfxDrawPath(3, darkPath);
  }
  mouse.restoreAfterDrawing();
}

void FramedPanel::setUp(int newX, int newY, int newWidth, int newHeight, int isSingle) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  outer.setUp(newX, newY, newWidth, newHeight, 1, isSingle);
  // The inner panel is sunken and 4 pixels in on each side: a 100 x 60 panel at (10, 10) gets an
  // inner 92 x 52 at (14, 14).
  inner.setUp(newX + 4, newY + 4, newWidth - 8, newHeight - 8, 0, isSingle);
}

void FramedPanel::draw(int fill) {
  // Outer first, so the inner panel's fill and bevel land on top of the outer fill.
  outer.draw(0);
  inner.draw(fill);
}

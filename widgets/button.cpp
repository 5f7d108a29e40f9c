// Button: set up, the raised and pressed looks, and the pointer test.
#include "widgets/button.h"

#include <cstring>
#include <new>

#include "platform/rsclib.h"
#include "widgets/mouse.h"

namespace {

// One solid line in the current colour, both end points drawn.
void line(int x1, int y1, int x2, int y2) { gfxLine(x1, y1, x2, y2); }

// Each draw routine calls this first, so lines are one pixel thick and replace pixels instead of
// combining with them.
void setLineStyle() {
  gfxSetLineThickness(1);
  gfxSetWriteMode(kCopyPut);
}

void drawCaption(const char* caption, int cx, int cy) {
  gfxSetTextJustify(kCenterText, kCenterTextV);
  gfxSetColor(0);
  gfxOutTextXY(cx, cy, caption);
}

}  // namespace

// A text button is the caption's width plus 10 wide and the height of "H" plus 12 high. The
// caption is cut to kCaptionSize - 1 characters. An icon button is always 24 x 24, whatever its
// picture holds.
void Button::setUp(int newX, int newY, const char* text, int isIcon) {
  viewport = gfxGetViewport();
  gfxSetTextJustify(kCenterText, kCenterTextV);
  moveTo(newX, newY);
  ready = 1;
  hasIcon = static_cast<uint16_t>(isIcon);
  if (isIcon == 0) {
    width = static_cast<uint16_t>(gfxTextWidth(text) + 10);
    height = static_cast<uint16_t>(gfxTextHeight("H") + 12);
    std::strncpy(caption, text, kCaptionSize - 1);
    caption[kCaptionSize - 1] = '\0';
  } else {
    width = 24;
    height = 24;
    loadIcon(text);
  }
}

void Button::loadIcon(const char* name) {
  icon.reset(new (std::nothrow) uint8_t[kIconBytes]);
  if (!icon) {
    return;  // no memory: the button draws its face without a picture
  }
  // A missing or short element leaves the rest of the picture black, never stale memory.
  std::memset(icon.get(), 0, kIconBytes);
  size_t got = 0;
  if (rscOpenElement(name) >= 0) {
    got = rscRead(icon.get(), kIconBytes);
  }
  // When fewer than the four header bytes were read, a header is written so gfxPutImage still gets
  // a picture size.
  if (got < 4) {
    icon[0] = 19;  // a 20 x 20 picture
    icon[1] = 0;
    icon[2] = 19;
    icon[3] = 0;
  }
}

// The face in colour 7 is inset by two pixels. x + w - w/2 rounds the centre right on odd widths:
// w 25 gives x + 13. Colour 15 draws two-pixel light edges on the top and left, and colour 8 draws
// dark edges on the bottom and right.
void Button::drawRaised() {
  const int w = width;
  const int h = height;
  mouse.hideForDrawing();
  setLineStyle();
  gfxSetFillColor(7);
  gfxBar(x + 2, y + 2, x + w - 3, y + h - 3);
  if (hasIcon == 0) {
    drawCaption(caption, x + w - w / 2, y + h - h / 2);
  } else if (icon) {
    gfxPutImage(x + 2, y + 2, icon.get(), kCopyPut, kIconBytes);
  }
  gfxSetColor(15);
  line(x, y, x + w - 1, y);
  line(x, y, x, y + h - 1);
  line(x, y + h - 1, x + 1, y + h - 2);
  line(x + 1, y + h - 2, x + 1, y + 1);
  line(x + 1, y + 1, x + w - 1, y + 1);
  line(x + w - 1, y + 1, x + w - 1, y);
  gfxSetColor(8);
  line(x, y + h - 1, x + w - 1, y + h - 1);
  line(x + w - 1, y + h - 1, x + w - 1, y);
  line(x + w - 1, y, x + w - 2, y + 1);
  line(x + w - 2, y + 1, x + w - 2, y + h - 2);
  line(x + w - 2, y + h - 2, x + 1, y + h - 2);
  line(x + 2, y + h - 2, x, y + h - 1);
  mouse.restoreAfterDrawing();
}

// The face reaches one pixel further than in drawRaised. The caption or icon moves one pixel right
// and down, and the top and left edges are dark (0, then 8), which gives the sunken look.
void Button::drawPressed() {
  const int w = width;
  const int h = height;
  mouse.hideForDrawing();
  setLineStyle();
  gfxSetFillColor(7);
  gfxBar(x + 2, y + 2, x + w - 2, y + h - 2);
  if (hasIcon == 0) {
    drawCaption(caption, x + w - w / 2 + 1, y + h - h / 2 + 1);
  } else if (icon) {
    gfxPutImage(x + 3, y + 3, icon.get(), kCopyPut, kIconBytes);
  }
  gfxSetColor(0);
  line(x, y, x + w - 1, y);
  gfxSetColor(8);
  line(x + 1, y + 1, x + w - 1, y + 1);
  gfxSetColor(0);
  line(x, y + 1, x, y + h - 1);
  gfxSetColor(8);
  line(x + 1, y + 1, x + 1, y + h - 1);
  line(x + 1, y + h - 1, x + w - 1, y + h - 1);
  line(x + w - 1, y + 1, x + w - 1, y + h - 1);
  mouse.restoreAfterDrawing();
}

// The bounds stop at x + w - 2 and y + h - 2. For x 100 and w 30, pointer x 100..128 counts.
int Button::containsPointer() {
  // The pointer is read afresh for each comparison.
  const int w = width;
  const int h = height;
  return (x <= mouse.pointerX() && mouse.pointerX() <= x + w - 2 && y <= mouse.pointerY() &&
          mouse.pointerY() <= y + h - 2)
             ? 1
             : 0;
}

// The panel text looks, bars, circle outline, cell fill and the millisecond pause.
#include "dialogs/panel_text.h"

#include "platform/graphics.h"
#include "platform/soundkit.h"
#include "widgets/mouse.h"

namespace {

// The vertical justification is always kBottomText, which makes y the text's lowest row whatever
// the horizontal choice.
void textAt(int x, int y, int horizontal, int colour, const char* text) {
  gfxSetTextJustify(horizontal, kBottomText);
  gfxSetColor(colour);
  gfxOutTextXY(x, y, text);
}

// The black copy is drawn first and the white one after it at (x - 1, y - 1), so the white
// overlaps it and black shows only below and to the right. Both draws sit inside one hide and
// restore of the pointer.
void shadowText(int x, int y, int horizontal, const char* text) {
  mouse.hideForDrawing();
  textAt(x, y, horizontal, 0, text);
  textAt(x - 1, y - 1, horizontal, 15, text);
  mouse.restoreAfterDrawing();
}

void plainText(int x, int y, int horizontal, int colour, const char* text) {
  mouse.hideForDrawing();
  textAt(x, y, horizontal, colour, text);
  mouse.restoreAfterDrawing();
}

}  // namespace

void shadowTextLeft(int x, int y, const char* text) {
  shadowText(x, y, kLeftText, text);
}

void shadowTextRight(int x, int y, const char* text) {
  shadowText(x, y, kRightText, text);
}

void shadowTextCenter(int x, int y, const char* text) {
  shadowText(x, y, kCenterText, text);
}

void plainTextLeft(int x, int y, const char* text) {
  plainText(x, y, kLeftText, 0, text);
}

void plainTextCenter(int x, int y, const char* text) {
  plainText(x, y, kCenterText, 0, text);
}

void whiteTextLeft(int x, int y, const char* text) {
  plainText(x, y, kLeftText, 15, text);
}

void fillBar(int x1, int y1, int x2, int y2, int colour) {
  mouse.hideForDrawing();
  gfxSetFillColor(colour);
  gfxBar(x1, y1, x2, y2);
  mouse.restoreAfterDrawing();
}

void outlineCircle(int x, int y, int radius, int colour, int thickness) {
  mouse.hideForDrawing();
  gfxSetColor(colour);
  // Any thickness other than 3 draws a thin line; for example, 2 gives thickness 1.
  gfxSetLineThickness(thickness == 3 ? 3 : 1);
  gfxCircle(x, y, radius);
  // Puts the thickness back to 1 so that later lines are not drawn thick.
  gfxSetLineThickness(1);
  mouse.restoreAfterDrawing();
}

// Column 2, row 1 gives left 40 and top 30, filling x 40..55 and y 30..45. This uses hide and show
// rather than the drawing pair.
void fillCell16(int column, int row, int colour) {
  mouse.hide();
  const int left = 8 + 16 * column;
  const int top = 14 + 16 * row;
  gfxSetFillColor(colour);
  gfxBar(left, top, left + 15, top + 15);
  mouse.show();
}

// Busy-waits on the sound kit's countdown, with nothing else done while it runs.
void pauseMs(int n) {
  soundKitCountdownStart(n);
  while (soundKitCountdownRunning()) {
  }
}

// The Widget base: position, colour and the captured viewport.
#include "widgets/widget.h"

Widget::Widget() : viewport(gfxGetViewport()) {}

void Widget::drawPoint() { gfxPutPixel(x, y, colour); }

void Widget::moveTo(int newX, int newY) {
  x = static_cast<int16_t>(newX + viewport.left);
  y = static_cast<int16_t>(newY + viewport.top);
}

void Widget::hide() { gfxPutPixel(x, y, kBackgroundColour); }

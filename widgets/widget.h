// Widget: the base of every drawable object of the toolkit (a point with a colour and its viewport).
#pragma once

#include <cstdint>

#include "platform/graphics.h"

class Widget {
 public:
  Widget();  // captures the viewport in force
  virtual ~Widget() = default;
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  virtual void drawPoint();               // one pixel of the colour at (x, y)
  virtual void moveTo(int newX, int newY);  // the position taken relative to the captured viewport
  virtual void hide();                    // the pixel at (x, y) in the background colour

  int16_t x = 0;  // left edge, absolute screen pixels
  int16_t y = 0;  // top edge, absolute screen pixels
  uint16_t colour = 15;
  GfxViewport viewport;  // left, top, right, bottom, clip: as it was when the widget was made or set up
};

constexpr int kBackgroundColour = 0;

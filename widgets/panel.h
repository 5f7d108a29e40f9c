// Panel and FramedPanel: the bevelled boxes and dialog frames every panel of the program stands on.
#pragma once

#include <cstdint>

#include "widgets/widget.h"

// A filled box with a raised or sunken bevel of one or two pixels; covers x..x + width, y..y + height.
class Panel : public Widget {
 public:
  Panel() = default;
  // Absolute screen coordinates. raised 1: light top-left, dark bottom-right; 0: the reverse.
  // single 0: a two-pixel bevel; nonzero: one pixel.
  void setUp(int newX, int newY, int newWidth, int newHeight, int isRaised, int isSingle);
  virtual void draw(int fill);  // fill 0 means light grey

  uint16_t width = 0;
  uint16_t height = 0;
  uint16_t raised = 0;
  uint16_t single = 0;
};

// A raised outer panel with a sunken inner panel four pixels inside it.
class FramedPanel : public Widget {
 public:
  FramedPanel() = default;
  void setUp(int newX, int newY, int newWidth, int newHeight, int isSingle);
  virtual void draw(int fill);  // the outer panel light grey, the inner one filled with fill

  Panel outer;
  Panel inner;
};

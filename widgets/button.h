// Button: a push button, either a text button sized to its caption or a 24 x 24 icon button.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/widget.h"

constexpr int kCaptionSize = 40;     // caption bytes, NUL included
constexpr unsigned kIconBytes = 246;  // a 20 x 20 screen image

class Button : public Widget {
 public:
  Button() = default;
  // x and y relative to the current viewport; text is the caption, or the icon's element name in the
  // resource library when isIcon is 1.
  void setUp(int newX, int newY, const char* text, int isIcon);
  virtual void drawRaised();
  virtual void drawPressed();
  int containsPointer();  // 1 when the pointer is on the button, its outer dark edge excepted

  uint16_t ready = 0;
  uint16_t width = 0;   // outer size in pixels
  uint16_t height = 0;
  char caption[kCaptionSize] = {};
  uint16_t hasIcon = 0;
  std::unique_ptr<uint8_t[]> icon;  // the icon image, owned; null until an icon is loaded

 private:
  void loadIcon(const char* name);
};

// MenuTitle and PullDownMenu: the titles of the menu bar and the lists that drop down under them.
#pragma once

#include <cstdint>
#include <memory>

constexpr int kMenuTitleSize = 20;   // title bytes, NUL included
constexpr int kMenuItemSize = 10;    // item bytes, NUL included
constexpr int kMenuItemSlots = 80;   // entries 1 to 79 may hold items; entry 0 is not used
constexpr int kMenuTrackRows = 10;   // rows track can highlight
constexpr int kNoMenuItem = 11;      // what track returns when nothing is chosen
constexpr int kMenuWidth = 80;
constexpr int kMenuRowHeight = 15;

class MenuTitle {
 public:
  // Stores everything, then draws the title closed.
  void setUp(int newX, int newY, int newNormalText, int newNormalFill, int newOpenText, int newOpenFill,
             const char* title);
  void drawNormal();
  void drawOpen();
  int containsPointer();  // 1 when the pointer is on (x, y)-(x + text width + 8, y + 10)

  uint16_t normal = 0;
  int16_t x = 0;
  int16_t y = 0;
  uint16_t normalText = 0;
  uint16_t normalFill = 0;
  uint16_t openText = 0;
  uint16_t openFill = 0;
  char text[kMenuTitleSize] = {};

 private:
  void drawWith(int textColour, int fill);
};

class PullDownMenu {
 public:
  // items[1] to items[count] are copied (entry 0 is not used).
  void setUp(int newX, int newY, int newCount, const char (*newItems)[kMenuItemSize]);
  // Drops the list (saving the screen under it and its shadow), follows the pointer with an inverted
  // row and returns the chosen item 1 to 10, or 11 for none. The list stays on the screen until close.
  int track();
  void close();  // puts the saved screen back and frees both images

  uint16_t open = 0;
  int16_t x = 0;
  int16_t y = 0;
  uint16_t width = kMenuWidth;
  uint16_t height = 0;  // 15 x count
  uint16_t count = 0;
  char items[kMenuItemSlots][kMenuItemSize] = {};
  uint16_t selected = kNoMenuItem;
  int16_t highlightX = 0;
  int16_t highlightY = 0;
  std::unique_ptr<uint8_t[]> background;  // the screen under the list and its shadow while open
  std::unique_ptr<uint8_t[]> highlight;   // the 79 x 14 white block put with XOR
  unsigned backgroundSize = 0;
  unsigned highlightSize = 0;

 private:
  void putHighlight(int atX, int atY);
};

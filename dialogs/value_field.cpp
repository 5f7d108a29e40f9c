// Value fields: drawing the box with its number and the press-and-hold stepping of the arrows.
#include "dialogs/value_field.h"

#include <cstdio>

#include "dialogs/panel_text.h"
#include "widgets/mouse.h"

namespace {

constexpr int kFivesFromPass = 100;  // from this pass on the value moves in fives
constexpr int kQuickFromPass = 4;    // passes before this one wait the long delay
constexpr int kFastAfterPass = 30;   // passes after this one wait a single pause
constexpr int kHoldDelayCount = 50;

void drawField(int value, Panel& panel, int x, int y, int width, int height, int multiplier, int unit) {
  panel.setUp(x, y, width, height, 0, 1);
  panel.draw(0);
  char text[24];
  const long shown = static_cast<long>(multiplier) * value;
  if (unit != 0) {
    std::snprintf(text, sizeof text, "%ld%c", shown, static_cast<char>(unit));
  } else {
    std::snprintf(text, sizeof text, "%ld", shown);
  }
  plainTextCenter(x + (width >> 1), y + 15, text);
}

// The wait between two passes while the arrow is held: long at first, then short, then one pause.
void holdDelay(int pass) {
  int count = 0;
  do {
    pauseMs(1);
    if (pass >= kQuickFromPass) {
      count += 5;
    }
    if (pass > kFastAfterPass) {
      break;
    }
    if (!mouse.leftButtonDown()) {
      break;
    }
    count++;
  } while (count < kHoldDelayCount);
}

}  // namespace

void showValue(int16_t& setting, Panel& panel, int x, int y, int width, int height, int value, int multiplier,
               int unit) {
  setting = static_cast<int16_t>(value);
  spinValue(setting, nullptr, panel, x, y, width, height, 0, 0, 0, multiplier, unit);
}

void spinValue(int16_t& setting, Button* arrow, Panel& panel, int x, int y, int width, int height,
               int minimum, int maximum, int step, int multiplier, int unit) {
  int pass = 0;
  for (;;) {
    pass++;
    if (pass == kFivesFromPass) {
      step *= 5;
      setting = static_cast<int16_t>(setting / 5 * 5);
    }
    int value = setting + step;
    if (step != 0) {
      if (value < minimum) {
        value = minimum;
      }
      if (value > maximum) {
        value = maximum;
      }
    }
    setting = static_cast<int16_t>(value);
    drawField(setting, panel, x, y, width, height, multiplier, unit);
    if (pass == 1 && arrow != nullptr) {
      arrow->drawPressed();
    }
    if (step == 0) {
      break;
    }
    holdDelay(pass);
    if (!mouse.leftButtonDown()) {
      break;
    }
  }
  if (arrow != nullptr) {
    arrow->drawRaised();
  }
  if (step != 0) {
    while (mouse.leftButtonDown()) {
    }
  }
}

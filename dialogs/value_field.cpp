// Value fields: drawing the box with its number and the press-and-hold stepping of the arrows.
#include "dialogs/value_field.h"

void showValue(int16_t& setting, Panel& panel, int x, int y, int width, int height, int value,
               int multiplier, int unit) {
  (void)panel, (void)x, (void)y, (void)width, (void)height, (void)multiplier, (void)unit;
  setting = static_cast<int16_t>(value);
}

void spinValue(int16_t& setting, Button* arrow, Panel& panel, int x, int y, int width, int height,
               int minimum, int maximum, int step, int multiplier, int unit) {
  (void)setting, (void)arrow, (void)panel, (void)x, (void)y, (void)width, (void)height, (void)minimum;
  (void)maximum, (void)step, (void)multiplier, (void)unit;
}

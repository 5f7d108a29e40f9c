// The value field: a small sunken box showing one numeric setting, stepped with its arrow buttons.
//
// The caller owns the setting, the Panel reused to draw the box, the box rectangle (x, y, width, height,
// absolute screen pixels), the limits and the step, the display multiplier (the setting is shown times it)
// and the unit character appended to the number ('%' or 0 for none).
#pragma once

#include <cstdint>

#include "widgets/button.h"
#include "widgets/panel.h"

// Stores value into setting and draws the field once. No clamping: a value out of range shows unchanged.
void showValue(int16_t& setting, Panel& panel, int x, int y, int width, int height, int value, int multiplier,
               int unit);

// Called when the left button goes down on one of the field's arrows (step +1 for the up arrow, -1 for
// the down arrow); steps the setting, clamped to minimum..maximum, once at once, then again while the left
// button is held: after about 0.16 s, then every 0.03 s from the 4th pass and as fast as the drawing
// allows from the 31st; from the 100th pass on the value moves in fives. The arrow (null for none) shows
// pressed meanwhile. Returns when the left button is up.
void spinValue(int16_t& setting, Button* arrow, Panel& panel, int x, int y, int width, int height,
               int minimum, int maximum, int step, int multiplier, int unit);

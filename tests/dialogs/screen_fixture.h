// The headless machine for the screen-part tests, with a probe that watches the screen while a modal loop
// runs.
#pragma once

#include <functional>

#include "widget_fixture.h"

// The widget tests' machine, plus: a clean world model, the standard colours and page 0 shown.
class ScreenTest : public WidgetTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Runs `probe` every time the program reads the mouse state (position and buttons), after the read: a modal
// loop polls it at every pass, so the probe sees the screen and the settings as the loop leaves them.
// The probe may change the buttons the program sees through machineMouseButton (pressLeft/pressRight).
void setStateProbe(std::function<void()> probe);
void clearStateProbe();

// Virtual time since the host opened, in milliseconds.
double nowMs();

// 1 when the page region (left, top)-(right, bottom) holds only the colour.
int regionIs(int left, int top, int right, int bottom, int colour, int page = 0);

// The screen-part tests' machine and its mouse-state probe.
#include "screen_fixture.h"

#include <cstring>

#include "platform/host_internal.h"
#include "sim/view/render.h"
#include "sim/world.h"

namespace {

// Set by setStateProbe and emptied by clearStateProbe; probedState calls it only while it holds a
// function.
std::function<void()> stateProbe;
int probing = 0;

// Calls the probe first, then reads the real driver.
void probedState(uint16_t* buttons, int16_t* x, int16_t* y) {
  if (stateProbe && !probing) {
    probing = 1;  // the probe may itself read the mouse
    stateProbe();
    probing = 0;
  }
  platformMouseDriver.state(buttons, x, y);
}

}  // namespace

void ScreenTest::SetUp() {
  WidgetTest::SetUp();
  std::memset(&environment, 0, sizeof environment);
  showFirstPage();
}

void ScreenTest::TearDown() {
  // Restores the driver's own reader before the base teardown, so a probe that holds this test's
  // locals does not outlive them.
  clearStateProbe();
  std::memset(&environment, 0, sizeof environment);
  WidgetTest::TearDown();
}

void setStateProbe(std::function<void()> probe) {
  stateProbe = std::move(probe);
  mouseDriverServices.state = probedState;
}

void clearStateProbe() {
  stateProbe = nullptr;
  mouseDriverServices.state = platformMouseDriver.state;
}

double nowMs() {
  // Microseconds to milliseconds: 2500 gives 2.5.
  return gHost->nowMicros() / 1000.0;
}

// Both bounds are inclusive, so (0,0)-(1,1) checks four pixels; it stops at the first pixel of
// another colour.
int regionIs(int left, int top, int right, int bottom, int colour, int page) {
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      if (pixelAt(x, y, page) != colour) {
        return 0;
      }
    }
  }
  return 1;
}

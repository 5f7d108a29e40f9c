// The emulated DOS mouse driver (interrupt 33h functions 0 to 5 and 9) on the machine's mouse state.
#include "platform/mousedrv.h"

#include <cstring>

#include "platform/host_internal.h"

static uint64_t hostNow() {
  return gHost != nullptr ? gHost->nowMicros() : 0;
}

// Reset forces the show counter to -1 whatever its depth (after three hides, -3 becomes -1, so one
// show displays the pointer). The hide moment is stamped only when the pointer was showing, and
// both buttons' press counts are cleared.
uint16_t mouseDriverReset() {
  platformService();
  if (gMachine.showCounter >= 0) {
    gMachine.pointerHiddenAt = hostNow() + 1;
  }
  gMachine.showCounter = -1;
  gMachine.pressCounts[0] = 0;
  gMachine.pressCounts[1] = 0;
  gMachine.frameDirty = 1;
  return 0xFFFF;
}

// Shows at counter 0 change nothing, so a single hide after any number of shows hides the pointer
// again.
void mouseDriverShow() {
  platformService();
  if (gMachine.showCounter < 0) {
    gMachine.showCounter++;  // the driver's counter never rises above 0
    gMachine.frameDirty = 1;
  }
}

// Only the step from 0 to -1 stamps the hide moment; deeper hides need as many shows, e.g. -2
// needs two.
void mouseDriverHide() {
  platformService();
  if (gMachine.showCounter == 0) {
    gMachine.pointerHiddenAt = hostNow() + 1;  // +1: a moment of 0 still counts as a moment
  }
  gMachine.showCounter--;
  gMachine.frameDirty = 1;
}

// Each null output is skipped, and every call counts as one input read.
void mouseDriverState(uint16_t* buttons, int16_t* x, int16_t* y) {
  platformPoll();
  gMachine.inputReads++;
  if (buttons != nullptr) {
    *buttons = gMachine.buttons;
  }
  if (x != nullptr) {
    *x = static_cast<int16_t>(gMachine.mouseX);
  }
  if (y != nullptr) {
    *y = static_cast<int16_t>(gMachine.mouseY);
  }
}

void mouseDriverSetPosition(int x, int y) {
  platformService();
  // Out-of-range coordinates clamp to the nearest edge, e.g. x 700 becomes 639 on the
  // 640-pixel-wide screen, and -5 becomes 0.
  gMachine.mouseX = x < 0 ? 0 : (x >= kScreenWidth ? kScreenWidth - 1 : x);
  gMachine.mouseY = y < 0 ? 0 : (y >= kScreenHeight ? kScreenHeight - 1 : y);
  gMachine.frameDirty = 1;
}

uint16_t mouseDriverPressCount(int button) {
  platformPoll();
  gMachine.inputReads++;
  // A button other than 0 or 1 answers 0 and leaves both counts untouched.
  if (button < 0 || button > 1) {
    return 0;
  }
  // Read then cleared, so a second query with no press between answers 0.
  uint16_t n = gMachine.pressCounts[button];
  gMachine.pressCounts[button] = 0;
  return n;
}

void mouseDriverSetShape(int hotX, int hotY, const uint16_t masks[32]) {
  platformService();
  // Null masks keep the previous shape and hot spot.
  if (masks == nullptr) {
    return;
  }
  std::memcpy(gMachine.shapeMasks, masks, sizeof gMachine.shapeMasks);
  gMachine.hotX = hotX;
  gMachine.hotY = hotY;
  gMachine.frameDirty = 1;
}

int mouseDriverPointerShown() {
  return gMachine.showCounter >= 0 ? 1 : 0;
}

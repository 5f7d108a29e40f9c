// The mouse object over the driver, the pointer shape table, the graphics screen and the shared services.
#include "widgets/mouse.h"

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"

// clang-format off
const PointerShape pointerShapes[kPointerShapeCount] = {
    // 1: arrow pointing up
    {7, 0, {0xFE7F, 0xFC3F, 0xF81F, 0xF00F, 0xE007, 0xC003, 0x8001, 0x0000,
            0x0000, 0xF00F, 0xF00F, 0xF00F, 0xF00F, 0xF00F, 0xF00F, 0xFFFF,
            0x0000, 0x0180, 0x03C0, 0x07E0, 0x0FF0, 0x1FF8, 0x3FFC, 0x7FFE,
            0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x07E0, 0x0000, 0x0000}},
    // 2: thick plus
    {7, 8, {0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0x0000, 0x0180,
            0x0180, 0x0000, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F, 0xFC3F,
            0x0000, 0x0180, 0x0180, 0x0180, 0x0180, 0x0180, 0x0000, 0x7C3E,
            0x7C3E, 0x0000, 0x0180, 0x0180, 0x0180, 0x0180, 0x0180, 0x0000}},
    // 3: arrow pointing up-left
    {2, 1, {0x9FFF, 0x8FFF, 0x87FF, 0x83FF, 0x81FF, 0x80FF, 0x807F, 0x803F,
            0x801F, 0x803F, 0x80FF, 0x887F, 0x987F, 0xFC3F, 0xFC3F, 0xFE7F,
            0x0000, 0x2000, 0x3000, 0x3800, 0x3C00, 0x3E00, 0x3F00, 0x3F80,
            0x3FC0, 0x3E00, 0x3600, 0x2300, 0x0300, 0x0180, 0x0180, 0x0000}},
    // 4: hand, index finger up (the normal pointer)
    {5, 2, {0xFFFF, 0xF3FF, 0xE1FF, 0xE1FF, 0xE1FF, 0xE04F, 0xE001, 0xE000,
            0x8000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x8001, 0xC003,
            0x0000, 0x0C00, 0x1200, 0x1200, 0x1200, 0x13B0, 0x124E, 0x1249,
            0x7249, 0x9249, 0x9001, 0x8001, 0x8001, 0x8001, 0x4002, 0x3FFC}},
    // 5: hand, middle finger up
    {8, 2, {0xFFFF, 0xFE7F, 0xFC3F, 0xFC3F, 0xFC3F, 0xF00F, 0xE001, 0xE000,
            0x8000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x8001, 0xC003,
            0x0000, 0x0180, 0x0240, 0x0240, 0x0240, 0x0E70, 0x124E, 0x1249,
            0x7249, 0x9249, 0x9001, 0x8001, 0x8001, 0x8001, 0x4002, 0x3FFC}},
    // 6: stopwatch
    {7, 7, {0xE01F, 0xE01F, 0xE01F, 0xC00F, 0x8007, 0x0003, 0x0003, 0x0001,
            0x0003, 0x0003, 0x8007, 0xC00F, 0xE01F, 0xE01F, 0xE01F, 0xFFFF,
            0x0000, 0x0FC0, 0x0FC0, 0x1020, 0x2110, 0x4108, 0x4108, 0x410C,
            0x4208, 0x4408, 0x2010, 0x1020, 0x0FC0, 0x0FC0, 0x0000, 0x0000}},
    // 7: framed "i" (the busy pointer)
    {7, 7, {0x0003, 0x0003, 0x0003, 0x0003, 0x0003, 0x0003, 0x0003, 0x0003,
            0x0003, 0x0003, 0x0003, 0x0003, 0x0003, 0x0003, 0x0003, 0x0003,
            0x0000, 0x7FF8, 0x4008, 0x4008, 0x4008, 0x4008, 0x4308, 0x4788,
            0x4308, 0x4008, 0x4308, 0x4308, 0x4308, 0x4008, 0x7FF8, 0x0000}},
    // 8: slanted pen
    {1, 14, {0xFFFF, 0xFFF1, 0xFFE1, 0xFFC1, 0xFF83, 0xFF07, 0xFE0F, 0xFC1F,
             0xF13F, 0xF07F, 0xE0FF, 0xC1FF, 0x13FF, 0xC7FF, 0xEFFF, 0xFFFF,
             0x0000, 0x000E, 0x0012, 0x003A, 0x007C, 0x00F8, 0x01F0, 0x03E0,
             0x07C0, 0x0F80, 0x1700, 0x2A00, 0x7400, 0x3800, 0x1000, 0x0000}},
    // 9: ringed cross-hair, drawn by inverting the screen
    {8, 7, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
            0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
            0x0080, 0x0080, 0x03E0, 0x0490, 0x0888, 0x1004, 0x1004, 0x780F,
            0x1004, 0x1004, 0x0888, 0x0490, 0x03E0, 0x0080, 0x0080, 0x0000}},
    // 10: irregular figure
    {8, 7, {0xF01F, 0xF00F, 0xE00F, 0xE00F, 0xC007, 0xC001, 0xC001, 0xC003,
            0x8063, 0x80FF, 0x807F, 0x8073, 0x8001, 0x0001, 0x0000, 0x0000,
            0x0AA0, 0x0A90, 0x1010, 0x1070, 0x2068, 0x2006, 0x2606, 0x2864,
            0x499C, 0x4D00, 0x4980, 0x448C, 0x4076, 0x8002, 0x8001, 0xFFFF}},
};
// clang-format on

const MouseDriverServices platformMouseDriver = {
    mouseDriverReset,       mouseDriverShow,         mouseDriverHide,     mouseDriverState,
    mouseDriverSetPosition, mouseDriverPressCount,   mouseDriverSetShape,
};
// Every Mouse method reaches the driver through this copy of the platform table, so replacing its
// entries reroutes all of the calls below at once.
MouseDriverServices mouseDriverServices = platformMouseDriver;

Mouse mouse;
GraphicsScreen graphicsScreen;

uint16_t Mouse::initialise() {
  ax = 0;
  bx = 0;
  cx = 0;
  dx = 0;
  // Function 0: the reply is the status in ax and the number of buttons in bx.
  ax = mouseDriverServices.reset();
  // A nonzero reset status is taken to mean a two-button mouse; the button count is not read from
  // the driver.
  bx = ax != 0 ? 2 : 0;
  visible = 0;
  hiddenForDrawing = 0;
  locked = 0;
  // visible is already 0 here, so disable's hide makes no driver call and only sets the lock; show
  // then does nothing until enable clears it.
  disable();
  return ax;
}

void Mouse::show() {
  // Shows only a pointer this object has hidden and only while unlocked, so a repeated show makes
  // no second driver call.
  if (visible == 0 && locked == 0) {
    // ax takes the driver function number of the request, as the other methods record theirs.
    ax = 1;
    mouseDriverServices.show();
    visible = 1;
  }
}

void Mouse::hide() {
  if (visible == 1) {
    ax = 2;
    mouseDriverServices.hide();
    visible = 0;
  }
}

void Mouse::hideForDrawing() {
  // The flag is set only when a visible pointer is hidden here, so bracketing drawing done while
  // the pointer is already hidden leaves it hidden afterwards.
  if (visible == 1) {
    hiddenForDrawing = 1;
    ax = 2;
    mouseDriverServices.hide();
    visible = 0;
  }
}

void Mouse::restoreAfterDrawing() {
  // Shows again only a pointer that hideForDrawing hid, and not while locked; the first restore
  // that shows it clears the flag.
  if (visible == 0 && locked == 0 && hiddenForDrawing == 1) {
    hiddenForDrawing = 0;
    ax = 1;
    mouseDriverServices.show();
    visible = 1;
  }
}

void Mouse::enable() {
  // The lock is cleared first because show does nothing while locked.
  locked = 0;
  show();
}

void Mouse::disable() {
  hide();
  locked = 1;
}

void Mouse::setShape(int n) {
  // shape starts at 0, so the first valid request always reaches the driver.
  if (n == shape) {
    return;
  }
  if (n < 1 || n > kPointerShapeCount) {
    return;  // not a shape of the table: the driver keeps the one it has
  }
  // Shapes are numbered from 1: n = 4, the hand, is entry 3 with its hot spot at (5, 2).
  const PointerShape& entry = pointerShapes[n - 1];
  ax = 9;
  bx = static_cast<uint16_t>(entry.hotX);
  cx = static_cast<uint16_t>(entry.hotY);
  dx = 0;
  mouseDriverServices.setShape(entry.hotX, entry.hotY, entry.masks);
  // Recorded only after a valid request, so a rejected n leaves the previous shape as the current
  // one.
  shape = static_cast<uint16_t>(n);
}

void Mouse::readState() {
  uint16_t b = 0;
  int16_t px = 0;
  int16_t py = 0;
  ax = 3;
  // The reply passes through the register fields bx, cx and dx before being copied into buttons, x
  // and y.
  mouseDriverServices.state(&b, &px, &py);
  bx = b;
  cx = static_cast<uint16_t>(px);
  dx = static_cast<uint16_t>(py);
  buttons = bx;
  x = static_cast<int16_t>(cx);
  y = static_cast<int16_t>(dx);
}

int Mouse::leftButtonDown() {
  readState();
  // Compares the whole mask, so with both buttons down (3) neither this nor rightButtonDown
  // returns 1.
  return buttons == 1 ? 1 : 0;
}

int Mouse::rightButtonDown() {
  readState();
  return buttons == 2 ? 1 : 0;
}

int16_t Mouse::pointerX() {
  // Each coordinate query makes its own state read, so an x and a y fetched in turn may come from
  // different moments.
  readState();
  return x;
}

int16_t Mouse::pointerY() {
  readState();
  return y;
}

void Mouse::setPosition(int newX, int newY) {
  ax = 4;
  cx = static_cast<uint16_t>(newX);
  dx = static_cast<uint16_t>(newY);
  // x and y are not updated here; they change only at the next readState.
  mouseDriverServices.setPosition(newX, newY);
}

uint16_t Mouse::pressCount() {
  // Button 0 is the left, 1 the right; the 16-bit sum wraps on overflow.
  uint16_t left = mouseDriverServices.pressCount(0);
  uint16_t right = mouseDriverServices.pressCount(1);
  return static_cast<uint16_t>(left + right);
}

int GraphicsScreen::open() {
  // The screen driver is part of the program: start in the 640 x 350 mode with two pages, both cleared,
  // drawing and showing the first.
  gfxResetState();
  // The pages are cleared from the last down to 0, so the loop ends with page 0 as the active
  // page.
  for (int page = kPageCount - 1; page >= 0; --page) {
    gfxSetActivePage(page);
    gfxSetFillColor(0);
    gfxBar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  }
  gfxSetVisualPage(0);
  gfxResetState();
  // initialise leaves the pointer disabled, so nothing shows it until enable is called; its status
  // does not change the return value.
  mouse.initialise();
  return 1;
}

void flushKeyboard() {
  // Each waiting keystroke is read and discarded until the buffer reports empty.
  while (keyWaiting()) {
    keyRead();
  }
}

void waitForRetrace() { serviceRetrace(); }

uint32_t ticksElapsed(uint32_t reference, uint32_t now) {
  // Assumes at most one midnight wrap between the two readings: with reference 1573000 and now 30
  // the later branch gives 30 + 1573040 - 1573000 = 70.
  if (now >= reference) {
    return now - reference;
  }
  // The count went back to 0 at midnight.
  return now + kTicksPerDay - reference;
}

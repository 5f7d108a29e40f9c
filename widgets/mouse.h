// The mouse and its ten pointer shapes, the graphics screen, and the tick, keyboard and retrace services.
#pragma once

#include <cstdint>

#include "platform/clock.h"  // tickCount(): the BIOS tick count, 18.2 a second

constexpr int kPointerShapeCount = 10;
constexpr uint32_t kTicksPerDay = 1573040;  // the BIOS count wraps to 0 at midnight

// The shapes the application selects by number.
constexpr int kArrowUpPointer = 1;
constexpr int kHandPointer = 4;       // the normal pointer
constexpr int kMiddleHandPointer = 5;
constexpr int kBusyPointer = 7;       // while files are read or written
constexpr int kCrossHairPointer = 9;  // over the environment
constexpr int kFigurePointer = 10;

// A 16 x 16 pointer: the screen mask is ANDed with the screen, then the cursor mask XORed.
// Top row first, bit 15 the leftmost pixel.
struct PointerShape {
  int hotX;
  int hotY;
  uint16_t masks[32];  // 16 screen-mask words, then 16 cursor-mask words
};
// Shape n (1 to 10) is pointerShapes[n - 1].
extern const PointerShape pointerShapes[kPointerShapeCount];

// The mouse as the program sees it. Every drawing routine brackets itself with hideForDrawing and
// restoreAfterDrawing; show and hide belong to the screens and dialogs. While locked (disabled) nothing
// makes the pointer appear.
class Mouse {
 public:
  // Resets the driver; returns its status (FFFFh with a driver, 0 without). Leaves the pointer disabled.
  uint16_t initialise();
  void show();
  void hide();
  void hideForDrawing();
  void restoreAfterDrawing();
  void enable();   // clears the lock, then shows
  void disable();  // hides, then locks
  void setShape(int n);  // 1 to 10; a repeat of the current shape makes no driver call
  void readState();      // refreshes x, y and buttons
  int leftButtonDown();   // 1 when the left button alone is down (reads the state afresh)
  int rightButtonDown();  // 1 when the right button alone is down (reads the state afresh)
  int16_t pointerX();     // each reads the state afresh
  int16_t pointerY();
  void setPosition(int x, int y);
  // Presses of the left plus the right button since the last query; resets the driver's counts.
  uint16_t pressCount();

  uint16_t visible = 0;           // 1 while this object has the pointer shown
  uint16_t hiddenForDrawing = 0;  // hideForDrawing hid a visible pointer that is not shown again yet
  uint16_t shape = 0;             // the shape last set; 0 before the first
  int16_t x = 0;                  // position and buttons of the last state read
  int16_t y = 0;
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;  // the last driver request, overwritten by its reply
  uint16_t buttons = 0;                     // bit 0 left, bit 1 right
  uint16_t locked = 0;                      // 1 while the pointer is disabled
};
extern Mouse mouse;

// The driver services the Mouse calls. They default to the platform's mouse driver; a test may put a
// recording double in their place to see exactly which calls a sequence makes.
struct MouseDriverServices {
  uint16_t (*reset)();
  void (*show)();
  void (*hide)();
  void (*state)(uint16_t* buttons, int16_t* x, int16_t* y);
  void (*setPosition)(int x, int y);
  uint16_t (*pressCount)(int button);
  void (*setShape)(int hotX, int hotY, const uint16_t masks[32]);
};
extern MouseDriverServices mouseDriverServices;
extern const MouseDriverServices platformMouseDriver;

// Starts the 640 x 350, 16-colour screen with its two pages and brings up the mouse.
class GraphicsScreen {
 public:
  int open();  // returns 1
};
extern GraphicsScreen graphicsScreen;

// Reads and drops every keystroke waiting in the keyboard buffer.
void flushKeyboard();
// Where the program waits for the vertical retrace before drawing: a service point of the host.
void waitForRetrace();
// Ticks from `reference` to `now`, across the midnight wrap of the tick count.
uint32_t ticksElapsed(uint32_t reference, uint32_t now);

// The DOS mouse driver, emulated: the services of interrupt 33h that the program uses.
// Coordinates are pixels of the 640 x 350 screen, clamped to it. Button word: bit 0 left, bit 1 right.
// Every call lets the host service itself first (window events or script lines reach the driver).
#pragma once

#include <cstdint>

// Function 0: reset. Returns 0xFFFF when a pointing device is present (always, on both hosts), and leaves
// the pointer hidden with the driver's show counter at -1.
uint16_t mouseDriverReset();
void mouseDriverShow();  // function 1: the driver's show counter rises; the pointer shows at 0
void mouseDriverHide();  // function 2: the counter falls; the pointer hides
// Function 3: position and buttons now.
void mouseDriverState(uint16_t* buttons, int16_t* x, int16_t* y);
void mouseDriverSetPosition(int x, int y);  // function 4
// Function 5: presses of button (0 left, 1 right) since the last query of that button; the query resets it.
uint16_t mouseDriverPressCount(int button);
// Function 9: the graphics pointer. masks: 16 screen-mask words (ANDed) then 16 cursor-mask words (XORed),
// top row first, bit 15 the leftmost pixel; (hotX, hotY) is the hot spot. The driver copies the masks.
void mouseDriverSetShape(int hotX, int hotY, const uint16_t masks[32]);
// 1 while the driver shows the pointer (the host draws it on the presented frame only).
int mouseDriverPointerShown();

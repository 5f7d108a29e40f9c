// The player's machine services: the 320 x 200, 256-colour screen with its 6-bit palette, the fine clock
// (4608 units a second) and the BIOS key test that leaves the keystroke in the buffer.
//
// The player screen stands in for VGA mode 13h. While it is open the host presents it instead of the
// 640 x 350 pages: its 320 x 200 palette indexes through its palette, at the 4:3 shape of a VGA monitor,
// without the mouse pointer. Closing it brings the 16-colour pages back ("the text screen").
// Every call needs an open host; without one the screen cannot be opened and the clock reads 0.
#pragma once

#include <cstdint>

constexpr int kPlayerScreenWidth = 320;      // pixels a row, also the row length in memory
constexpr int kPlayerScreenHeight = 200;     // rows
constexpr int kPlayerPaletteSize = 256;      // entries of three 6-bit components (0..63)
constexpr uint32_t kPlayerClockRate = 4608;  // clock units a second: 18 x 256

// The video modes as the BIOS numbers them: the one the program starts in, and the player's.
constexpr int kTextVideoMode = 0x03;
constexpr int kPlayerVideoMode = 0x13;

// The mode now in force: kPlayerVideoMode while the player screen is open, kTextVideoMode otherwise.
int playerVideoMode();
// Sets a mode: kPlayerVideoMode opens the player screen (pixels cleared to 0, the default palette loaded)
// when a host is open; any other number closes it. Like the BIOS call it reports nothing: ask
// playerVideoMode() whether the mode took.
void playerSetVideoMode(int mode);

// The screen's memory: 320 x 200 bytes, row-major, one palette index a pixel; nullptr while closed.
// Writes through it are not clipped: stay inside the 64000 bytes. The host presents them after the next
// playerScreenChanged() call, at its next refresh.
uint8_t* playerScreenPixels();
// The palette: 256 entries of red, green, blue, each 0..63 (768 bytes); nullptr while closed. Components
// above 63 count by their low six bits, as the DAC takes them. Shown after playerScreenChanged().
uint8_t* playerScreenPalette();
// Tells the host that pixels or palette changed: the screen is presented again at its next refresh.
void playerScreenChanged();

// The fine clock: units of 1/4608 s since the host opened (the host's own clock: virtual on the headless
// host). Wraps after about ten days; compare readings by their difference. Lets the host service itself.
uint32_t playerClockNow();

// The BIOS keyboard service as the player uses it (function 01h and 00h): keyPeek answers 1 and gives the
// waiting keystroke's word (scan code << 8 | ASCII) without taking it out of the buffer, or 0 when none
// waits; keyTake takes the whole keystroke out (extended ones too) and returns its word, waiting for one
// when none is there (0 at once without a host). Both let the host service itself first.
int playerKeyPeek(uint16_t* word);
uint16_t playerKeyTake();

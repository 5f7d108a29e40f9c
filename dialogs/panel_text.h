// The drawing operations every panel uses: three text looks, solid bars, a circle outline, the 16 x 16
// cell fill of the introduction, and the millisecond pause.
//
// Text is the 8x8 font, bottom-justified: the text's lowest row is y. Each operation hides the mouse
// pointer for its drawing and restores it afterwards (fillCell16 hides it and shows it again).
// Coordinates are absolute screen pixels.
#pragma once

// White text lifted one pixel up and left of a black copy at (x, y): the look of labels and titles.
void shadowTextLeft(int x, int y, const char* text);    // left edge at x
void shadowTextRight(int x, int y, const char* text);   // right edge at x
void shadowTextCenter(int x, int y, const char* text);  // centred on x
// Black text at (x, y), for numbers and names inside grey boxes.
void plainTextLeft(int x, int y, const char* text);
void plainTextCenter(int x, int y, const char* text);
// White text at (x, y), for the dark top bar of the main screen.
void whiteTextLeft(int x, int y, const char* text);

// Solid rectangle, both corners included.
void fillBar(int x1, int y1, int x2, int y2, int colour);
// Circle outline around (x, y) in a solid line of thickness 1 or 3.
void outlineCircle(int x, int y, int radius, int colour, int thickness);
// The 16 x 16 square whose top-left corner is (8 + 16 * column, 14 + 16 * row), all in colour.
void fillCell16(int column, int row, int colour);

// Returns after n milliseconds of the sound kit's countdown (about 300 ticks a second): the pause ends at
// the countdown tick that takes it below zero, so pauseMs(1) lasts until the next tick.
void pauseMs(int n);

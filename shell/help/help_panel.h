// What the three help panels share: the blue page with its title box, and tests of the mouse.
#pragma once

#include "shell/help.h"
#include "widgets/panel.h"

// Draws a FramedPanel at (x, y) with a blue inner area, then the sunken light-grey title box
// (boxX, boxY, boxWidth x 20).
void drawBluePage(FramedPanel& frame, Panel& titleBox, int x, int y, int width, int height, int boxX,
                  int boxY, int boxWidth);
// Draws the lines of a text centred on x, from baseline firstY on, `spacing` pixels apart.
void drawHelpLines(const HelpText& text, int x, int firstY, int spacing);
// Returns once neither mouse button is down.
void waitForNoButton();
// 1 when the pointer is on one of the menu titles "File", "World", "Life" or "Run", whose menus the main
// screen opens in the same click that closes a help panel.
int pointerOnMenuOpeningTitle();

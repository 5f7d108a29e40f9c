// A headless machine for the widget tests: the host opened, the screen cleared, the mouse reset.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "widgets/mouse.h"

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Pixel of the drawing page 0 (or the given page) at absolute screen coordinates.
int pixelAt(int x, int y, int page = 0);
// The rectangle (left, top)-(right, bottom) of a page as rows of colour letters, one character a pixel:
// 'K' black, 'B' blue, ..., '.' light grey, 'D' dark grey, 'W' white (see kColourLetters).
std::vector<std::string> pictureOf(int left, int top, int right, int bottom, int page = 0);
extern const char kColourLetters[17];
// Fills the whole drawing page with a pattern of every colour, so that restored areas show.
void paintPattern();
std::vector<uint8_t> copyPage(int page = 0);

// Input straight into the emulated machine.
void moveMouse(int x, int y);
void pressLeft(int down);
void pressRight(int down);
void pushKey(int ascii);
void pushExtendedKey(int scan);
// Runs a script of timed input lines (the README's format) alongside the code under test; a long wait is
// appended so it never runs out during a test.
void runScript(const std::string& lines);

// Resource libraries for the tests.
struct TestElement {
  std::string name;
  std::vector<uint8_t> bytes;
};
// Writes a library holding the elements (in a file named after the running test and name) and opens it;
// returns 0 or -1.
int openTestLibrary(const std::string& name, const std::vector<TestElement>& elements);
// A w x h screen image whose pixel (i, j) has colour colourAt(i, j).
std::vector<uint8_t> makeImage(int w, int h, int (*colourAt)(int i, int j));
// An .ICN element: the 16-bit last frame index, then the frames.
std::vector<uint8_t> makeIcn(int lastFrameIndex, const std::vector<std::vector<uint8_t>>& frames);

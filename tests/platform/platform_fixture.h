// A headless machine for each platform test, and small helpers to look at the pages.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// The colour index at absolute (x, y) of the drawing page.
inline int pixelAt(int x, int y) {
  return gMachine.pages[gMachine.activePage][y * kScreenWidth + x];
}
// Pixels of colour c on the drawing page.
int countColour(int c);
// Pixels of colour c inside the absolute rectangle (inclusive).
int countColourIn(int c, int left, int top, int right, int bottom);
// The bounding box of the pixels of colour c: left, top, right, bottom (all -1 when none).
struct Box {
  int left, top, right, bottom;
};
Box boxOf(int c);
// A file name in the test's temporary folder.
std::string tempPath(const std::string& name);

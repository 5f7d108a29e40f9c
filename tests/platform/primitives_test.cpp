// Pixel-exact tests of the drawing primitives: bars, lines, paths, rectangles, circles, clipping, pages.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/platform/platform_fixture.h"

namespace {

using Primitives = PlatformTest;

// Both corners are inclusive: columns 10..30 and rows 20..40 are 21 each, so 441 pixels, and the
// swapped corners fill the same count.
TEST_F(Primitives, BarIncludesBothCornersWhicheverWayGiven) {
  gfxSetFillColor(4);
  gfxBar(10, 20, 30, 40);
  Box b = boxOf(4);
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.top, 20);
  EXPECT_EQ(b.right, 30);
  EXPECT_EQ(b.bottom, 40);
  EXPECT_EQ(countColour(4), 21 * 21);
  gfxSetFillColor(2);
  gfxBar(30, 40, 10, 20);
  EXPECT_EQ(countColour(2), 21 * 21);
}

// Corners off the screen are clamped to 0 and to 639 or 349, so -5..3 square gives 4 by 4, 16
// pixels; a bar lying wholly past the right or bottom edge draws nothing and boxOf stays at -1.
TEST_F(Primitives, BarsAreClippedAtEveryScreenEdgeWithoutWrapping) {
  struct Case {
    int l, t, r, b;
    Box expect;
    int count;
  } cases[] = {
      {-5, -5, 3, 3, {0, 0, 3, 3}, 16},
      {630, 340, 700, 400, {630, 340, 639, 349}, 100},
      {-100, 100, 700, 100, {0, 100, 639, 100}, 640},
      {300, -10, 300, 500, {300, 0, 300, 349}, 350},
      {640, 0, 700, 10, {-1, -1, -1, -1}, 0},
      {0, 350, 10, 400, {-1, -1, -1, -1}, 0},
  };
  for (const Case& c : cases) {
    // The page is cleared for each case so boxOf and countColour see only this case's bar.
    std::memset(gMachine.pages[0], 0, sizeof gMachine.pages[0]);
    gfxSetFillColor(5);
    gfxBar(c.l, c.t, c.r, c.b);
    Box b = boxOf(5);
    EXPECT_EQ(b.left, c.expect.left) << c.l << "," << c.t;
    EXPECT_EQ(b.top, c.expect.top) << c.l << "," << c.t;
    EXPECT_EQ(b.right, c.expect.right) << c.l << "," << c.t;
    EXPECT_EQ(b.bottom, c.expect.bottom) << c.l << "," << c.t;
    EXPECT_EQ(countColour(5), c.count) << c.l << "," << c.t;
  }
}

// With clipping on, coordinates are relative to (100, 100) and drawing stops at the viewport's own
// right and bottom, 199 and 149.
TEST_F(Primitives, ViewportMovesTheOriginAndClipsWhenAsked) {
  gfxSetViewport(100, 100, 199, 149, 1);
  gfxPutPixel(0, 0, 9);
  EXPECT_EQ(pixelAt(100, 100), 9);
  EXPECT_EQ(gfxGetPixel(0, 0), 9);
  gfxSetFillColor(3);
  gfxBar(-10, -10, 500, 500);
  Box b = boxOf(3);
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.top, 100);
  EXPECT_EQ(b.right, 199);
  EXPECT_EQ(b.bottom, 149);
  gfxSetColor(12);
  // The relative row 20 lands on the absolute row 120.
  gfxLine(-50, 20, 300, 20);  // clipped to the viewport's columns
  b = boxOf(12);
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.right, 199);
  EXPECT_EQ(b.top, 120);

  // Without the clip flag only the screen limits drawing.
  gfxSetViewport(100, 100, 199, 149, 0);
  gfxSetFillColor(6);
  // The origin still moves without clipping: columns -10..600 become 90..700, cut by the screen to
  // 90..639, and rows -10..10 become 90..110.
  gfxBar(-10, -10, 600, 10);
  b = boxOf(6);
  EXPECT_EQ(b.left, 90);
  EXPECT_EQ(b.top, 90);
  EXPECT_EQ(b.right, 639);
  EXPECT_EQ(b.bottom, 110);

  GfxViewport v = gfxGetViewport();
  EXPECT_EQ(v.left, 100);
  EXPECT_EQ(v.clip, 0);
  // A left of 50 past a right of 10 is invalid, so the call does nothing.
  gfxSetViewport(50, 50, 10, 10, 1);  // refused: the old viewport stays
  EXPECT_EQ(gfxGetViewport().left, 100);
  // Resetting the state gives back the whole screen as the viewport.
  gfxResetState();
  EXPECT_EQ(gfxGetViewport().right, 639);
}

TEST_F(Primitives, LinesDrawBothEndsWithOnePixelPerMajorStep) {
  struct Case {
    int x1, y1, x2, y2;
  } cases[] = {{10, 10, 20, 10},  {20, 10, 10, 10},   {5, 5, 5, 40}, {0, 0, 9, 9},
               {100, 50, 30, 20}, {30, 200, 40, 100}, {7, 7, 7, 7}};
  for (const Case& c : cases) {
    std::memset(gMachine.pages[0], 0, sizeof gMachine.pages[0]);
    gfxSetColor(14);
    gfxLine(c.x1, c.y1, c.x2, c.y2);
    // A line lights one pixel for each step along its longer axis plus the start: (100, 50) to
    // (30, 20) spans 70 across and 30 down, so 71 pixels; (7, 7) to itself gives 1.
    int major = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
    EXPECT_EQ(countColour(14), major) << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2;
    EXPECT_EQ(pixelAt(c.x1, c.y1), 14);
    EXPECT_EQ(pixelAt(c.x2, c.y2), 14);
  }
}

TEST_F(Primitives, LinesLeavingTheScreenNeverWrapIntoOtherRows) {
  gfxSetColor(10);
  // Only the 640 on-screen pixels of row 5 are drawn, none spilling into neighbouring rows.
  gfxLine(-50, 5, 700, 5);
  EXPECT_EQ(countColour(10), 640);
  EXPECT_EQ(countColourIn(10, 0, 5, 639, 5), 640);
  gfxSetColor(11);
  // The diagonal crosses the screen from (0, 0) to (349, 349), where the bottom edge ends it: 350
  // pixels.
  gfxLine(-300, -300, 1000, 1000);  // through the corner and far beyond
  EXPECT_EQ(countColour(11), 350);
}

TEST_F(Primitives, XorLinesAndRectanglesDrawnTwiceLeaveNothing) {
  gfxSetFillColor(1);
  gfxBar(0, 0, 100, 100);
  // In XOR mode colour 15 over the fill 1 gives 14, and the same figure drawn again restores 1, so
  // the final count shows the whole square back at colour 1.
  gfxSetWriteMode(kXorPut);
  gfxSetColor(15);
  gfxLine(10, 10, 90, 60);
  EXPECT_EQ(pixelAt(10, 10), 14);
  gfxLine(10, 10, 90, 60);
  gfxRectangle(20, 20, 80, 70);
  // A corner showing 14 after one rectangle means it was drawn an odd number of times within that
  // call.
  EXPECT_EQ(pixelAt(20, 20), 14);
  gfxRectangle(20, 20, 80, 70);
  EXPECT_EQ(countColour(1), 101 * 101);
}

TEST_F(Primitives, RectangleIsAnOutlineWithBothCorners) {
  gfxSetColor(7);
  gfxRectangle(10, 10, 20, 15);
  // The top and bottom sides are 11 pixels each and the left and right sides add the 4 rows
  // between them: 30 in all.
  EXPECT_EQ(countColour(7), 2 * 11 + 2 * 4);
  EXPECT_EQ(countColourIn(7, 11, 11, 19, 14), 0);
  EXPECT_EQ(pixelAt(20, 15), 7);
  std::memset(gMachine.pages[0], 0, sizeof gMachine.pages[0]);
  // At thickness 3 the outline spreads one pixel to each side, so 10..20 covers 9..21 and leaves
  // 12..18 untouched.
  gfxSetLineThickness(3);
  gfxRectangle(10, 10, 20, 20);
  Box b = boxOf(7);
  EXPECT_EQ(b.left, 9);
  EXPECT_EQ(b.bottom, 21);
  EXPECT_EQ(countColourIn(7, 12, 12, 18, 18), 0);
  EXPECT_EQ(pixelAt(11, 15), 7);
}

TEST_F(Primitives, ThickLinesAreThreePixelsAcrossTheirDirection) {
  gfxSetLineThickness(3);
  gfxSetColor(2);
  gfxLine(10, 10, 30, 12);  // mostly horizontal: rows spread
  // Columns 10..30 are 21 steps and each gets 3 pixels down its column: 63.
  EXPECT_EQ(countColour(2), 3 * 21);
  std::memset(gMachine.pages[0], 0, sizeof gMachine.pages[0]);
  gfxLine(50, 10, 50, 30);  // vertical: columns spread
  Box b = boxOf(2);
  EXPECT_EQ(b.left, 49);
  EXPECT_EQ(b.right, 51);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.bottom, 30);
}

TEST_F(Primitives, PathConnectsItsPoints) {
  const int xy[] = {10, 10, 30, 10, 30, 30};
  gfxSetColor(13);
  gfxDrawPath(3, xy);
  // The first segment has 21 pixels and the second 20 more, their shared corner (30, 10) counted
  // once.
  EXPECT_EQ(countColour(13), 21 + 20);
  EXPECT_EQ(pixelAt(30, 30), 13);
  gfxDrawPath(1, xy);  // a single point draws no line
  EXPECT_EQ(countColour(13), 41);
}

TEST_F(Primitives, CircleIsSymmetricAndSquashedToLookRound) {
  gfxSetColor(15);
  gfxCircle(100, 100, 20);
  Box b = boxOf(15);
  EXPECT_EQ(b.left, 80);
  EXPECT_EQ(b.right, 120);
  EXPECT_EQ(b.top, 100 - 16);  // 20 x 0.775, rounded
  EXPECT_EQ(b.bottom, 100 + 16);
  EXPECT_EQ(pixelAt(100, 100), 0);
  // The outline must mirror about the centre column 100 and the centre row 100.
  for (int y = 84; y <= 116; y++) {
    for (int x = 80; x <= 120; x++) {
      EXPECT_EQ(pixelAt(x, y), pixelAt(200 - x, y));
      EXPECT_EQ(pixelAt(x, y), pixelAt(x, 200 - y));
    }
  }
  std::memset(gMachine.pages[0], 0, sizeof gMachine.pages[0]);
  gfxSetLineThickness(3);
  gfxCircle(100, 100, 20);
  b = boxOf(15);
  // Thickness 3 widens the horizontal extent by one pixel each side, to 79..121.
  EXPECT_EQ(b.left, 79);
  EXPECT_EQ(b.right, 121);
  EXPECT_EQ(pixelAt(80, 100), 15);
  EXPECT_EQ(pixelAt(81, 100), 15);
  // Clipped at the screen's corner.
  gfxCircle(0, 0, 30);
  // Only the on-screen quarter of the circle is drawn; (30, 0) is the end of its horizontal
  // radius.
  EXPECT_EQ(pixelAt(30, 0), 15);
}

TEST_F(Primitives, DrawingGoesToTheActivePageAndFlipsChooseTheShownOne) {
  gfxSetActivePage(1);
  gfxSetFillColor(9);
  gfxBar(0, 0, 9, 9);
  EXPECT_EQ(gMachine.pages[1][0], 9);
  EXPECT_EQ(gMachine.pages[0][0], 0);
  // Only pages 0 and 1 have pixels, so page 2 gives nullptr; setting the visual page to 7 or the
  // active page to -1 leaves the current page in place.
  EXPECT_EQ(gfxPagePixels(1), gMachine.pages[1]);
  EXPECT_EQ(gfxPagePixels(2), nullptr);
  EXPECT_EQ(gfxVisualPage(), 0);
  gfxSetVisualPage(1);
  EXPECT_EQ(gfxVisualPage(), 1);
  gfxSetVisualPage(7);  // not a page: nothing changes
  EXPECT_EQ(gfxVisualPage(), 1);
  gfxSetActivePage(-1);
  EXPECT_EQ(gfxActivePage(), 1);
}

}  // namespace

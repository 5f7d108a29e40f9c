// Panel text looks, bars, circle outline, cell fill and the millisecond pause.
#include "dialogs/panel_text.h"

#include <algorithm>
#include <string>

#include "platform/mousedrv.h"
#include "screen_fixture.h"

namespace {

struct Box {
  int left = 9999, top = 9999, right = -1, bottom = -1;
  int blacks = 0, whites = 0, others = 0;
};

// The bounding box and colours of everything that is not the grey background.
Box inkOn(int background) {
  Box b;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const int c = pixelAt(x, y);
      if (c == background) {
        continue;
      }
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
      b.top = std::min(b.top, y);
      b.bottom = std::max(b.bottom, y);
      (c == 0 ? b.blacks : c == 15 ? b.whites : b.others)++;
    }
  }
  return b;
}

using PanelTextTest = ScreenTest;

TEST_F(PanelTextTest, TextLooksAndJustifications) {
  struct Case {
    const char* name;
    void (*draw)(int, int, const char*);
    int left, top, right, bottom;  // the ink of "WM" (16 x 8, bottom row on y) drawn at (200, 100)
    int shadow;                    // 1: white over black; 0: one colour
    int colour;
  };
  const Case cases[] = {
      {"shadowTextLeft", shadowTextLeft, 199, 92, 215, 100, 1, 0},
      {"shadowTextRight", shadowTextRight, 183, 92, 199, 100, 1, 0},
      {"shadowTextCenter", shadowTextCenter, 191, 92, 207, 100, 1, 0},
      {"plainTextLeft", plainTextLeft, 200, 93, 215, 100, 0, 0},
      {"plainTextCenter", plainTextCenter, 192, 93, 207, 100, 0, 0},
      {"whiteTextLeft", whiteTextLeft, 200, 93, 215, 100, 0, 15},
  };
  for (const Case& c : cases) {
    gfxSetFillColor(7);
    gfxBar(0, 0, 639, 349);
    gfxSetTextJustify(kCenterText, kTopText);  // whatever a caller left behind
    c.draw(200, 100, "WM");
    const Box b = inkOn(7);
    // The font's glyphs may leave their outer columns and rows empty: the ink lies inside the cell.
    EXPECT_GE(b.left, c.left) << c.name;
    EXPECT_LE(b.right, c.right) << c.name;
    EXPECT_GE(b.top, c.top) << c.name;
    EXPECT_LE(b.bottom, c.bottom) << c.name;
    EXPECT_LE(b.left, c.left + 2) << c.name;
    EXPECT_GE(b.bottom, c.bottom - 1) << c.name;
    EXPECT_EQ(b.others, 0) << c.name;
    if (c.shadow) {
      EXPECT_GT(b.whites, 0) << c.name;
      EXPECT_GT(b.blacks, 0) << c.name;
    } else {
      EXPECT_EQ(c.colour == 0 ? b.whites : b.blacks, 0) << c.name;
    }
  }
}

TEST_F(PanelTextTest, ShadowIsTheBlackCopyOneDownAndRightOfTheWhite) {
  gfxSetFillColor(7);
  gfxBar(0, 0, 639, 349);
  shadowTextLeft(100, 60, "A");
  for (int y = 52; y <= 60; ++y) {
    for (int x = 99; x <= 108; ++x) {
      if (pixelAt(x, y) == 15 && pixelAt(x + 1, y + 1) != 15) {
        EXPECT_EQ(pixelAt(x + 1, y + 1), 0) << x << "," << y;
      }
    }
  }
}

TEST_F(PanelTextTest, DrawingKeepsAShownPointerShown) {
  mouse.enable();
  ASSERT_EQ(mouse.visible, 1);
  shadowTextCenter(300, 100, "label");
  fillBar(10, 10, 20, 20, 4);
  outlineCircle(100, 100, 20, 14, 1);
  fillCell16(2, 3, 5);
  EXPECT_EQ(mouse.visible, 1);
  EXPECT_EQ(mouseDriverPointerShown(), 1);
}

TEST_F(PanelTextTest, BarsAndCellsIncludeBothCorners) {
  fillBar(10, 20, 30, 25, 4);
  EXPECT_TRUE(regionIs(10, 20, 30, 25, 4));
  EXPECT_EQ(pixelAt(9, 20), 0);
  EXPECT_EQ(pixelAt(31, 25), 0);
  EXPECT_EQ(pixelAt(30, 26), 0);
  fillCell16(0, 0, 12);
  EXPECT_TRUE(regionIs(8, 14, 23, 29, 12));
  EXPECT_EQ(pixelAt(24, 29), 0);
  EXPECT_EQ(pixelAt(23, 30), 0);
  fillCell16(33, 19, 10);  // the last cell of the environment ends at its corner (551, 333)
  EXPECT_TRUE(regionIs(536, 318, 551, 333, 10));
  EXPECT_EQ(pixelAt(552, 333), 0);
  EXPECT_EQ(pixelAt(551, 334), 0);
}

TEST_F(PanelTextTest, CircleOutlineOfThicknessOneAndThree) {
  outlineCircle(200, 150, 30, 14, 1);
  EXPECT_EQ(pixelAt(230, 150), 14);
  EXPECT_EQ(pixelAt(229, 150), 0);
  EXPECT_EQ(pixelAt(200, 150), 0);
  outlineCircle(400, 150, 30, 13, 3);
  EXPECT_EQ(pixelAt(429, 150), 13);
  EXPECT_EQ(pixelAt(430, 150), 13);
  EXPECT_EQ(pixelAt(431, 150), 13);
  EXPECT_EQ(pixelAt(400, 150), 0);
  // Lines drawn afterwards are one pixel thick again.
  gfxSetColor(9);
  gfxLine(10, 300, 50, 300);
  EXPECT_EQ(pixelAt(30, 301), 0);
}

TEST_F(PanelTextTest, PauseLastsItsMillisecondsOnTheCountdown) {
  struct Case {
    int ms;
    double atLeast;
    double atMost;
  };
  // The countdown ticks every 3.3 ms: a pause ends at the first tick that takes it below zero (plus the
  // small step of virtual time that each poll of the headless host lets pass).
  const Case cases[] = {{1, 0.0, 4.5}, {10, 6.6, 14.5}, {100, 99.0, 105.0}, {400, 399.0, 405.0}};
  for (const Case& c : cases) {
    const double start = nowMs();
    pauseMs(c.ms);
    const double took = nowMs() - start;
    EXPECT_GE(took, c.atLeast) << c.ms;
    EXPECT_LE(took, c.atMost) << c.ms;
  }
}

}  // namespace

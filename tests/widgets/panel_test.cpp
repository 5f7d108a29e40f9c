// Panels and framed panels: coverage, bevels of one and two pixels, raised and sunken, and the frame bands.
#include <string>
#include <utility>
#include <vector>

#include "widget_fixture.h"
#include "widgets/panel.h"

namespace {

std::vector<std::string> swapLightAndDark(std::vector<std::string> rows) {
  for (auto& row : rows) {
    for (char& c : row) {
      c = c == 'W' ? 'D' : c == 'D' ? 'W' : c;
    }
  }
  return rows;
}

class PanelTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    paintPattern();
  }
};

// A 10 x 10 panel covers 11 x 11 pixels; the dark path ends on the top-right and bottom-left corners.
const std::vector<std::string> kRaisedTwoPixel = {
    "WWWWWWWWWWD", "WWWWWWWWWDD", "WW.......DD", "WW.......DD", "WW.......DD", "WW.......DD",
    "WW.......DD", "WW.......DD", "WW.......DD", "WDDDDDDDDDD", "DDDDDDDDDDD"};
const std::vector<std::string> kRaisedOnePixel = {
    "WWWWWWWWWWD", "W.........D", "W.........D", "W.........D", "W.........D", "W.........D",
    "W.........D", "W.........D", "W.........D", "W.........D", "DDDDDDDDDDD"};

TEST_F(PanelTest, BevelsRaisedAndSunken) {
  struct Case {
    int raised, single;
    std::vector<std::string> expected;
  };
  const Case cases[] = {{1, 0, kRaisedTwoPixel},
                        {0, 0, swapLightAndDark(kRaisedTwoPixel)},
                        {1, 1, kRaisedOnePixel},
                        {0, 1, swapLightAndDark(kRaisedOnePixel)}};
  for (const Case& c : cases) {
    paintPattern();
    Panel p;
    p.setUp(50, 60, 10, 10, c.raised, c.single);
    p.draw(0);
    EXPECT_EQ(pictureOf(50, 60, 60, 70), c.expected) << "raised " << c.raised << " single " << c.single;
    // Nothing outside the 11 x 11 pixels changed.
    const auto around = pictureOf(49, 59, 61, 71);
    paintPattern();
    const auto pattern = pictureOf(49, 59, 61, 71);
    EXPECT_EQ(around.front(), pattern.front());
    EXPECT_EQ(around.back(), pattern.back());
    for (int j = 0; j < 13; ++j) {
      EXPECT_EQ(around[j][0], pattern[j][0]);
      EXPECT_EQ(around[j][12], pattern[j][12]);
    }
  }
}

TEST_F(PanelTest, FillColourZeroMeansLightGrey) {
  Panel p;
  p.setUp(50, 60, 20, 20, 1, 0);
  p.draw(0);
  EXPECT_EQ(pixelAt(60, 70), 7);
  p.draw(1);
  EXPECT_EQ(pixelAt(60, 70), 1);
}

TEST_F(PanelTest, FramedPanelShowsRaisedEdgeGreyBandAndSunkenEdge) {
  FramedPanel f;
  f.setUp(100, 50, 60, 40, 0);
  f.draw(1);
  // From the left border inwards on the middle row, and from the top border downwards in the middle column.
  EXPECT_EQ(pictureOf(100, 70, 108, 70)[0], "WW..DDbbb");
  std::string column;
  for (const auto& row : pictureOf(130, 50, 130, 58)) {
    column += row;
  }
  EXPECT_EQ(column, "WW..DDbbb");
  // From the right and bottom borders inwards: dark raised edge, grey, light sunken edge.
  EXPECT_EQ(pictureOf(152, 70, 160, 70)[0], "bbbWW..DD");
  EXPECT_EQ(f.inner.x, 104);
  EXPECT_EQ(f.inner.width, 52);
  EXPECT_EQ(f.inner.raised, 0);
  EXPECT_EQ(pixelAt(160, 90), 8);
  EXPECT_EQ(pixelAt(156, 86), 15);
}

}  // namespace

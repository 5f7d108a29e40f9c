// Buttons: sizes, hit areas, and the raised and pressed looks of text and icon buttons, pixel for pixel.
#include <string>
#include <vector>

#include "platform/rsclib.h"
#include "widget_fixture.h"
#include "widgets/button.h"

namespace {

// Colour index (i + j) % 16, constant along each anti-diagonal; for example (3, 14) gives 1. It
// builds the icon data and the expected pictures alike.
int diagonal(int i, int j) { return (i + j) % 16; }

// Expected picture: 'i' stands for the icon's pixel at (column - 2, row - 2) raised or (-3, -3) pressed.
std::vector<std::string> withIcon(std::vector<std::string> rows, int offset) {
  // Replaces each 'i' with the letter for the icon pixel at the cell's position less offset. With
  // offset 2 the cell at column 2, row 2 maps to pixel (0, 0), colour 0.
  for (size_t j = 0; j < rows.size(); ++j) {
    for (size_t i = 0; i < rows[j].size(); ++i) {
      if (rows[j][i] == 'i') {
        rows[j][i] = kColourLetters[diagonal(static_cast<int>(i) - offset, static_cast<int>(j) - offset)];
      }
    }
  }
  return rows;
}

std::vector<std::string> repeatRow(const std::string& row, int n) { return std::vector<std::string>(n, row); }

// Joins the row lists in the order given, top to bottom, into one picture.
std::vector<std::string> concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) {
    all.insert(all.end(), p.begin(), p.end());
  }
  return all;
}

class ButtonTest : public WidgetTest {
 protected:
  // The fixture pattern is painted first, so the expected pictures can tell drawn pixels from
  // untouched ones.
  void SetUp() override {
    WidgetTest::SetUp();
    paintPattern();
    // The library holds the full 20 x 20 arrow and a copy cut to its first 100 bytes. ASSERT stops
    // the test if the library cannot be opened.
    const auto arrow = makeImage(20, 20, diagonal);
    const std::vector<uint8_t> shortArrow(arrow.begin(), arrow.begin() + 100);
    ASSERT_EQ(openTestLibrary("button_test.rsc", {{"ARROW.BTN", arrow}, {"SHORT.BTN", shortArrow}}), 0);
  }
  void TearDown() override {
    // The library is closed before the base teardown runs.
    rscCloseLibrary();
    WidgetTest::TearDown();
  }
};

TEST_F(ButtonTest, TextButtonSizeFollowsTheCaption) {
  struct Case {
    const char* caption;
    int width;
  };
  const std::string longest(39, 'M');
  // The width is 10 plus 8 per character: "" gives 10, "OK" 10 + 16 = 26, " DONE " 10 + 48 = 58,
  // 39 M's 10 + 312 = 322. The height is always 20.
  const Case cases[] = {{"", 10}, {"OK", 26}, {" DONE ", 58}, {longest.c_str(), 322}};
  for (const Case& c : cases) {
    Button b;
    b.setUp(30, 40, c.caption, 0);
    EXPECT_EQ(b.width, c.width) << c.caption;
    EXPECT_EQ(b.height, 20) << c.caption;
    EXPECT_EQ(b.ready, 1);
    EXPECT_STREQ(b.caption, c.caption);
  }
  Button icon;
  // With the last argument 1 the caption names a library element. The 20 x 20 icon plus a
  // two-pixel bevel on each side gives 24 x 24.
  icon.setUp(30, 40, "ARROW.BTN", 1);
  EXPECT_EQ(icon.width, 24);
  EXPECT_EQ(icon.height, 24);
}

TEST_F(ButtonTest, SetUpIsRelativeToTheViewport) {
  gfxSetViewport(100, 50, 300, 200, 1);
  Button b;
  // setUp adds the viewport origin: 10 + 100 = 110 and 5 + 50 = 55.
  b.setUp(10, 5, "OK", 0);
  EXPECT_EQ(b.x, 110);
  EXPECT_EQ(b.y, 55);
  // The viewport is reset so it does not carry into later drawing.
  gfxResetState();
}

TEST_F(ButtonTest, HitAreaLeavesOutTheLastColumnAndRow) {
  Button b;
  b.setUp(30, 40, "OK", 0);  // 26 x 20: columns 30..55, rows 40..59
  struct Case {
    int x, y, inside;
  };
  // Inside means columns 30..54 and rows 40..58. Column 55 and row 59 belong to the button but not
  // to its hit area.
  const Case cases[] = {{30, 40, 1}, {54, 58, 1}, {42, 50, 1}, {55, 50, 0}, {42, 59, 0},
                        {29, 50, 0}, {42, 39, 0}, {55, 59, 0}};
  for (const Case& c : cases) {
    moveMouse(c.x, c.y);
    EXPECT_EQ(b.containsPointer(), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(ButtonTest, EmptyTextButtonRaisedAndPressed) {
  Button b;
  b.setUp(30, 40, "", 0);
  b.drawRaised();
  // Raised: two light rows and columns at the top and left, two dark ones at the bottom and right,
  // over 2 + 16 + 2 = 20 rows.
  const auto raised = concat({{"WWWWWWWWWD", "WWWWWWWWDD"},
                              repeatRow("WW......DD", 16),
                              {"WDDDDDDDDD", "DDDDDDDDDD"}});
  EXPECT_EQ(pictureOf(30, 40, 39, 59), raised);
  b.drawPressed();
  // Pressed: a black top row and left column, then a one-pixel dark edge on every side, over 2 +
  // 17 + 1 = 20 rows.
  const auto pressed = concat({{"KKKKKKKKKK", "KDDDDDDDDD"}, repeatRow("KD.......D", 17), {"KDDDDDDDDD"}});
  EXPECT_EQ(pictureOf(30, 40, 39, 59), pressed);
}

TEST_F(ButtonTest, CaptionIsCentredAndMovesOneDownRightWhenPressed) {
  Button b;
  // "AB" is 16 pixels wide and 8 high: (26 - 16) / 2 = 5 gives columns 35..50, and (20 - 8) / 2 =
  // 6 gives rows 46..53.
  b.setUp(30, 40, "AB", 0);  // 26 x 20: the text sits at columns 35..50, rows 46..53
  // Collects the black pixels in row-major order, so the k-th pressed pixel pairs with the k-th
  // raised one.
  auto inkOf = [&]() {
    std::vector<std::pair<int, int>> ink;
    for (int j = 40; j < 60; ++j) {
      for (int i = 30; i < 56; ++i) {
        if (pixelAt(i, j) == 0) {
          ink.push_back({i, j});
        }
      }
    }
    return ink;
  };
  b.drawRaised();
  const auto raised = inkOf();
  ASSERT_FALSE(raised.empty());
  for (const auto& [i, j] : raised) {
    EXPECT_TRUE(i >= 35 && i <= 50 && j >= 46 && j <= 53) << i << "," << j;
  }
  b.drawPressed();
  auto pressed = inkOf();
  // The pressed look adds the black top and left edges; leave them out.
  std::erase_if(pressed, [](const std::pair<int, int>& p) { return p.first == 30 || p.second == 40; });
  // After the black edges are removed, every caption pixel must still be there and sit one column
  // right and one row lower.
  ASSERT_EQ(pressed.size(), raised.size());
  for (size_t k = 0; k < raised.size(); ++k) {
    EXPECT_EQ(pressed[k].first, raised[k].first + 1);
    EXPECT_EQ(pressed[k].second, raised[k].second + 1);
  }
}

TEST_F(ButtonTest, IconButtonRaisedAndPressed) {
  Button b;
  b.setUp(100, 60, "ARROW.BTN", 1);
  b.drawRaised();
  const std::string icon(20, 'i');
  const auto raised = concat({{std::string(23, 'W') + "D", std::string(22, 'W') + "DD"},
                              repeatRow("WW" + icon + "DD", 20),
                              {"W" + std::string(23, 'D'), std::string(24, 'D')}});
  // The raised icon starts two pixels in, so 'i' cells map back by offset 2.
  EXPECT_EQ(pictureOf(100, 60, 123, 83), withIcon(raised, 2));
  b.drawPressed();
  const auto pressed = concat({{std::string(24, 'K'), "K" + std::string(23, 'D'), "KD" + std::string(21, '.') + "D"},
                               repeatRow("KD." + icon + "D", 20),
                               {"K" + std::string(23, 'D')}});
  // The pressed icon starts three pixels in, one further right and lower than the raised one.
  EXPECT_EQ(pictureOf(100, 60, 123, 83), withIcon(pressed, 3));
}

TEST_F(ButtonTest, MissingOrShortIconShowsBlackWhereTheElementHasNoData) {
  Button missing;
  missing.setUp(100, 60, "NOSUCH.BTN", 1);
  missing.drawRaised();
  // A missing element leaves the whole 20 x 20 icon area black.
  EXPECT_EQ(pictureOf(102, 62, 121, 81), repeatRow(std::string(20, 'K'), 20));

  // 100 bytes: the header and the first eight rows.
  Button shortIcon;
  shortIcon.setUp(200, 60, "SHORT.BTN", 1);
  shortIcon.drawRaised();
  const auto picture = pictureOf(202, 62, 221, 81);
  for (int j = 0; j < 20; ++j) {
    for (int i = 0; i < 20; ++i) {
      // Only the first eight rows have data in the short element; rows 8..19 must be black.
      const char expected = j < 8 ? kColourLetters[diagonal(i, j)] : 'K';
      EXPECT_EQ(picture[j][i], expected) << i << "," << j;
    }
  }
}

}  // namespace

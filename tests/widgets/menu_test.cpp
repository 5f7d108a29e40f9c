// Menu titles and pull-down menus: dropping, the XOR highlight row by row, choosing, and the restored screen.
#include <string>
#include <vector>

#include "widget_fixture.h"
#include "widgets/menu.h"

namespace {

const char kItems[13][kMenuItemSize] = {"", "Begin", "Continue", "Reset", "Four", "Five", "Six",
                                        "Seven", "Eight", "Nine", "Ten", "Eleven", "Twelve"};

class MenuTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    paintPattern();
    title.setUp(0, 0, 0, 7, 15, 1, "Run");
    menu.setUp(0, 11, 3, kItems);
    mouse.enable();
    moveMouse(300, 300);
  }
  // Runs track with the script's input; the press on the title comes from the script too.
  int trackWith(const std::string& script) {
    runScript(script);
    const int chosen = menu.track();
    scriptUnload();
    return chosen;
  }
  // The list as it stands on the page: (0, 11)-(80, 11 + 15 n).
  std::vector<uint8_t> listPixels() const {
    std::vector<uint8_t> out;
    for (int y = menu.y; y <= menu.y + menu.height; ++y) {
      for (int x = menu.x; x <= menu.x + menu.width; ++x) {
        out.push_back(static_cast<uint8_t>(pixelAt(x, y)));
      }
    }
    return out;
  }
  // The list with row k inverted by the 79 x 14 highlight.
  std::vector<uint8_t> withRowInverted(std::vector<uint8_t> list, int k) const {
    const int w = menu.width + 1;
    for (int y = 0; y < 14; ++y) {
      for (int x = 0; x < 79; ++x) {
        list[(1 + 15 * (k - 1) + y) * w + 1 + x] ^= 15;
      }
    }
    return list;
  }
  // The list with nothing highlighted: a right click outside it ends a track at once.
  std::vector<uint8_t> plainList() {
    EXPECT_EQ(trackWith("move 300 300\ndown right\nwait 50\nup right"), kNoMenuItem);
    auto list = listPixels();
    menu.close();
    return list;
  }

  MenuTitle title;
  PullDownMenu menu;
};

TEST_F(MenuTest, TitleCoversItsTextPlusEightAndElevenRows) {
  EXPECT_EQ(title.normal, 1);
  EXPECT_EQ(pixelAt(32, 10), 7);
  EXPECT_EQ(pixelAt(33, 10), (33 / 3 + 10 / 2) % 16);
  title.drawOpen();
  EXPECT_EQ(title.normal, 0);
  EXPECT_EQ(pixelAt(0, 0), 1);
  struct Case {
    int x, y, inside;
  };
  const Case cases[] = {{0, 0, 1}, {32, 10, 1}, {33, 10, 0}, {32, 11, 0}};
  for (const Case& c : cases) {
    moveMouse(c.x, c.y);
    EXPECT_EQ(title.containsPointer(), c.inside) << c.x << "," << c.y;
  }
}

TEST_F(MenuTest, DroppedMenuHasShadowOutlineAndSavesTheScreenUnderIt) {
  const auto before = copyPage(0);
  title.drawOpen();
  const auto withTitle = copyPage(0);
  EXPECT_EQ(trackWith("move 300 300\ndown right\nwait 50\nup right"), kNoMenuItem);
  EXPECT_EQ(menu.open, 1);
  // List (0, 11)-(80, 56) in white with a black outline; shadow (10, 21)-(90, 66) in dark grey.
  EXPECT_EQ(pixelAt(0, 11), 0);
  EXPECT_EQ(pixelAt(80, 56), 0);
  EXPECT_EQ(pixelAt(79, 55), 15);
  EXPECT_EQ(pixelAt(81, 21), 8);
  EXPECT_EQ(pixelAt(90, 66), 8);
  EXPECT_EQ(pixelAt(10, 66), 8);
  EXPECT_EQ(pixelAt(9, 66), before[66 * kScreenWidth + 9]);
  EXPECT_EQ(pixelAt(91, 66), before[66 * kScreenWidth + 91]);
  EXPECT_EQ(pixelAt(81, 20), before[20 * kScreenWidth + 81]);
  // The highlight was made on the second page.
  EXPECT_EQ(pictureOf(10, 10, 88, 23, 1), std::vector<std::string>(14, std::string(79, 'W')));
  menu.close();
  EXPECT_EQ(menu.open, 0);
  EXPECT_EQ(menu.background, nullptr);
  EXPECT_EQ(menu.highlight, nullptr);
  EXPECT_EQ(copyPage(0), withTitle);
  title.drawNormal();
  EXPECT_EQ(copyPage(0), before);
}

TEST_F(MenuTest, PressOnTitleAndReleaseOnSecondItemReturnsTwo) {
  const auto before = copyPage(0);
  const auto plain = plainList();
  // Over row 1, then row 2: the first highlight goes before the second is put.
  EXPECT_EQ(trackWith("move 20 5\ndown left\nwait 50\nmove 20 18\nwait 50\nmove 20 33\nwait 50\nup left"), 2);
  EXPECT_EQ(listPixels(), withRowInverted(plain, 2));
  menu.close();
  EXPECT_EQ(copyPage(0), before);
}

TEST_F(MenuTest, HighlightFollowsRowByRowAndLeavesWithThePointer) {
  const auto before = copyPage(0);
  const auto plain = plainList();
  // Released outside: the list stays open; the next click inside chooses the row under it.
  EXPECT_EQ(trackWith("move 20 5\ndown left\nwait 50\nmove 20 18\nwait 50\nmove 20 48\nwait 50\n"
                      "move 200 200\nwait 50\nup left\nwait 100\nmove 20 50\nwait 50\nclick 20 50"),
            3);
  EXPECT_EQ(listPixels(), withRowInverted(plain, 3));
  menu.close();
  EXPECT_EQ(copyPage(0), before);
  // A click outside after the release returns none, with no highlight left.
  EXPECT_EQ(trackWith("move 20 5\ndown left\nwait 50\nmove 20 18\nwait 50\nmove 200 200\nwait 50\n"
                      "up left\nwait 100\nclick 300 300"),
            kNoMenuItem);
  EXPECT_EQ(listPixels(), plain);
  menu.close();
  EXPECT_EQ(copyPage(0), before);
}

TEST_F(MenuTest, RightClickReturnsNoneOnlyAfterTheRelease) {
  const uint64_t start = gHost->nowMicros();
  // Released outside, so the list stays open; then the right button is held over the first row.
  EXPECT_EQ(trackWith("move 20 5\ndown left\nwait 50\nmove 200 200\nwait 50\nup left\nwait 50\n"
                      "move 20 18\nwait 50\ndown right\nwait 300\nup right"),
            kNoMenuItem);
  EXPECT_GE(gHost->nowMicros() - start, 500000u);
  EXPECT_EQ(gMachine.buttons & 2, 0);
  menu.close();
}

TEST_F(MenuTest, RowsBeyondTheTenthAreNeverHighlighted) {
  menu.setUp(0, 11, 12, kItems);
  const auto before = copyPage(0);
  const auto plain = plainList();
  // Row 11 (y 161..175) and row 12 are in the list but out of reach; the release there chooses nothing.
  EXPECT_EQ(trackWith("move 20 5\ndown left\nwait 50\nmove 20 165\nwait 50\nup left\nwait 50\n"
                      "move 20 180\nwait 50\ndown right\nwait 50\nup right"),
            kNoMenuItem);
  EXPECT_EQ(listPixels(), plain);
  menu.close();
  EXPECT_EQ(copyPage(0), before);
}

}  // namespace

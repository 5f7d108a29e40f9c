// A whole screen of widgets, captured on the headless host and compared with the checked-in golden PNG.
// Set ZOA_UPDATE_EXPECTED=1 to write the golden file anew (and review the picture before committing it).
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/rsclib.h"
#include "png_read.h"
#include "widget_fixture.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/panel.h"
#include "widgets/sprite.h"
#include "widgets/textfield.h"

namespace {

// The golden path is the directory macro joined to the file name by string-literal concatenation.
const char* const kGolden = ZOA_WIDGETS_GOLDEN_DIR "/widgets_screen.png";

// A black arrow pointing up on grey.
int arrowIcon(int i, int j) {
  // twice is double the distance from the column centre at 9.5. The head widens by one column on
  // each side per row: row 2 covers columns 9..10, row 9 columns 2..17. The shaft fills columns
  // 7..12 on rows 10..17.
  const int twice = 2 * i - 19;
  if (j >= 2 && j <= 9 && twice <= 2 * (j - 2) + 1 && -twice <= 2 * (j - 2) + 1) {
    return 0;
  }
  if (j >= 10 && j <= 17 && i >= 7 && i <= 12) {
    return 0;
  }
  return 7;
}

// A yellow face on green.
int facePicture(int i, int j) {
  // dx and dy are double the offsets from the centre at (15.5, 15.5), so points at radius 14 or
  // more are background.
  const int dx = 2 * i - 31;
  const int dy = 2 * j - 31;
  if (dx * dx + dy * dy >= 28 * 28) {
    return 2;
  }
  // Two 3 x 3 eyes on rows 10..12, then a mouth on row 21 with its corners raised to row 20.
  if (j >= 10 && j <= 12 && ((i >= 10 && i <= 12) || (i >= 19 && i <= 21))) {
    return 0;
  }
  if ((j == 21 && i >= 10 && i <= 21) || (j == 20 && (i == 9 || i == 22))) {
    return 4;
  }
  return 14;
}

class ScreenshotTest : public WidgetTest {
 protected:
  void TearDown() override {
    rscCloseLibrary();
    WidgetTest::TearDown();
  }
};

TEST_F(ScreenshotTest, WidgetScreenMatchesTheGoldenPicture) {
  ASSERT_EQ(openTestLibrary("screenshot_test.rsc", {{"UPARROW.BTN", makeImage(20, 20, arrowIcon)},
                                                    {"FACE.ICN", makeIcn(0, {makeImage(32, 32, facePicture)})}}),
            0);
  // The whole screen is filled with colour 3, then the top 11 rows with colour 7 as the menu bar.
  gfxSetFillColor(3);
  gfxBar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  gfxSetFillColor(7);
  gfxBar(0, 0, kScreenWidth - 1, 10);

  FramedPanel frame;
  frame.setUp(20, 30, 600, 300, 0);
  frame.draw(1);
  Panel raised;
  raised.setUp(300, 60, 120, 40, 1, 0);
  raised.draw(0);
  Panel sunken;
  sunken.setUp(440, 60, 120, 40, 0, 1);
  sunken.draw(0);

  Button ok;
  ok.setUp(60, 200, " OK ", 0);
  ok.drawRaised();
  Button cancel;
  cancel.setUp(120, 200, " CANCEL ", 0);
  cancel.drawPressed();
  Button up;
  up.setUp(220, 200, "UPARROW.BTN", 1);
  up.drawRaised();
  Button down;
  down.setUp(260, 200, "UPARROW.BTN", 1);
  down.drawPressed();

  // The field sits on a box of its own colour, as in the dialogs.
  Panel nameBox;
  nameBox.setUp(56, 258, 180, 22, 0, 1);
  nameBox.draw(0);
  TextField field;
  field.setUp(64, 270, 20, 1);
  field.draw();
  for (char c : std::string("zoatrix lab")) {
    pushKey(c);
  }
  // Each poll takes typed keys from the queue until it is empty, so the field holds the whole text
  // before the capture.
  while (keyWaiting()) {
    field.poll();
  }

  AnimatedSprite face;
  ASSERT_EQ(face.load(400, 200, "FACE.ICN"), 0);
  face.drawFrameFramed(0);

  MenuTitle file;
  file.setUp(8, 0, 0, 7, 15, 0, "File");
  MenuTitle run;
  run.setUp(56, 0, 0, 7, 15, 0, "Run");
  const char items[4][kMenuItemSize] = {"", "Begin", "Continue", "Reset"};
  PullDownMenu menu;
  menu.setUp(56, 11, 3, items);
  run.drawOpen();
  // The press is on the "Run" title. Rows are 15 pixels high below y 11, so y 33 lies in row 2 and
  // the release chooses 2; the menu stays open with that row highlighted.
  runScript("move 70 5\ndown left\nwait 50\nmove 80 33\nwait 50\nup left");
  ASSERT_EQ(menu.track(), 2);
  scriptUnload();

  std::vector<uint32_t> frameArgb(kScreenWidth * kScreenHeight);
  composeFrame(frameArgb.data(), gHost->nowMicros());
  // The frame is always written to the build directory, so a failing run leaves the picture to
  // compare.
  ASSERT_EQ(writeFramePng("widgets_screen.png", frameArgb.data()), 0);
  const char* update = std::getenv("ZOA_UPDATE_EXPECTED");
  // In update mode the golden file is replaced and the test skips the comparison.
  if (update != nullptr && std::string(update) == "1") {
    ASSERT_EQ(writeFramePng(kGolden, frameArgb.data()), 0);
    GTEST_SKIP() << "golden picture written to " << kGolden;
  }
  int w = 0;
  int h = 0;
  std::vector<uint8_t> golden;
  std::string why;
  ASSERT_EQ(readRgbPng(kGolden, &w, &h, &golden, &why), 0) << why << " (ZOA_UPDATE_EXPECTED=1 writes it)";
  ASSERT_EQ(w, kScreenWidth);
  ASSERT_EQ(h, kScreenHeight);
  int differing = 0;
  int firstX = -1;
  int firstY = -1;
  // Compares the frame's red, green and blue bytes with the golden file, ignores alpha, counts the
  // differing pixels and keeps the first one's position for the message.
  for (int p = 0; p < kScreenWidth * kScreenHeight; ++p) {
    const uint32_t c = frameArgb[p];
    const uint8_t r = (c >> 16) & 0xFF;
    const uint8_t g = (c >> 8) & 0xFF;
    const uint8_t b = c & 0xFF;
    if (golden[3 * p] != r || golden[3 * p + 1] != g || golden[3 * p + 2] != b) {
      if (differing++ == 0) {
        firstX = p % kScreenWidth;
        firstY = p / kScreenWidth;
      }
    }
  }
  EXPECT_EQ(differing, 0) << "pixels differ from " << kGolden << ", the first at (" << firstX << ", " << firstY
                          << "); see widgets_screen.png in the build directory";
}

}  // namespace

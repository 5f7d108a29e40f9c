// The plant popup: names by position, what it shows, and how it is dismissed.
#include "dialogs/plant_popup.h"

#include "platform/keyboard.h"
#include "screen_fixture.h"
#include "widgets/button.h"

namespace {

using PlantPopupTest = ScreenTest;

TEST_F(PlantPopupTest, NameComesFromThePosition) {
  struct Case {
    int x, y;
    const char* name;
  };
  const Case cases[] = {{0, 0, "rutabaga."},  {3, 9, "6 lb. garlic!"},      {31, 1, "rutabaga."},
                        {271, 159, "poppy."}, {16, 15, "sensitive plant."}, {7, 0, "brussels sprout."}};
  for (const Case& c : cases) {
    EXPECT_STREQ(plantNameAt(c.x, c.y), c.name) << c.x << "," << c.y;
  }
}

TEST_F(PlantPopupTest, KeyDismissesAfterTheOpeningClickAndIsDropped) {
  pressLeft(1);  // the click that opened the popup is still down
  runScript("wait 100\nup left\nwait 200\nkey a\nkey b");
  const double start = nowMs();
  showPlantPopup(3, 9);
  EXPECT_GE(nowMs() - start, 300.0);  // the release alone did not dismiss it
  EXPECT_EQ(keyWaiting(), 0);
  // The popup stays on the screen: the grey frame, the shadowed texts, DONE in its pressed look.
  EXPECT_EQ(pixelAt(230, 100), 15);
  EXPECT_EQ(pixelAt(430, 190), 8);
  EXPECT_EQ(pixelAt(240, 110), 7);
  int ink125 = 0, ink140 = 0;  // the white copies of the two lines: rows 117..124 and 132..139
  for (int x = 240; x < 420; ++x) {
    for (int dy = 0; dy < 8; ++dy) {
      ink125 += pixelAt(x, 117 + dy) == 15;
      ink140 += pixelAt(x, 132 + dy) == 15;
    }
  }
  EXPECT_GT(ink125, 0);
  EXPECT_GT(ink140, 0);
  Button pressed;
  gfxSetActivePage(1);
  pressed.setUp(300, 155, " DONE ", 0);
  pressed.drawPressed();
  gfxSetActivePage(0);
  EXPECT_EQ(pictureOf(300, 155, 357, 174, 0), pictureOf(300, 155, 357, 174, 1));
}

TEST_F(PlantPopupTest, AnyClickDismissesAndItsReleaseIsAwaited) {
  for (const char* button : {"left", "right"}) {
    runScript(std::string("wait 100\nclick 20 20 ") + button);
    showPlantPopup(0, 0);
    mouse.readState();
    EXPECT_EQ(mouse.buttons & 3, 0) << button;
  }
}

}  // namespace

// Help pages, the hints pager and the control help boxes driven by scripted input on the headless host.
#include <cstdlib>
#include <string>
#include <vector>

#include "dialogs/panel_text.h"
#include "help_doubles.h"
#include "platform/host_internal.h"
#include "platform/keyboard.h"
#include "platform/rsclib.h"
#include "screen_fixture.h"
#include "shell/help.h"
#include "widgets/button.h"
#include "widgets/panel.h"

namespace {

int solidBlue(int, int) {
  return 9;
}
int solidYellow(int, int) {
  return 14;
}
int solidGreen(int, int) {
  return 10;
}

class HelpTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetMainScreenDoubles();
    hintIndex = 0;
    mouse.enable();
  }
  void TearDown() override {
    resetMainScreenDoubles();
    rscCloseLibrary();
    ScreenTest::TearDown();
  }
  int leftHeld() { return (gMachine.buttons & 1) != 0; }
  // The picture of a region of page 0 and the same region of page 1, for comparing with a reference.
  bool sameOnBothPages(int left, int top, int right, int bottom) {
    return pictureOf(left, top, right, bottom, 0) == pictureOf(left, top, right, bottom, 1);
  }
  // A raised text button as it should look, drawn on page 1.
  void referenceButton(int x, int y, const char* caption) {
    gfxSetActivePage(1);
    Button b;
    b.setUp(x, y, caption, 0);
    b.drawRaised();
    gfxSetActivePage(0);
  }
  // A title box with its title as it should look, drawn on page 1.
  void referenceTitle(int x, int y, int width, int centreX, const char* title) {
    gfxSetActivePage(1);
    Panel box;
    box.setUp(x, y, width, 20, 0, 0);
    box.draw(0);
    shadowTextCenter(centreX, y + 15, title);
    gfxSetActivePage(0);
  }
};

TEST_F(HelpTest, PageHeightAndDoneFollowTheLineCount) {
  struct Case {
    int topic, height, doneY;
  };
  const Case cases[] = {{9, 165, 160}, {0, 255, 250}, {11, 180, 175}};
  for (const Case& c : cases) {
    gfxSetFillColor(0);
    gfxBar(0, 0, 639, 349);
    runScript("wait 100\nkey Esc");
    showHelpPage(c.topic, 0);
    const int bottom = 30 + c.height;
    EXPECT_EQ(pixelAt(110, 30), 15) << c.topic;     // raised outer edge: light top-left
    EXPECT_EQ(pixelAt(470, bottom), 8) << c.topic;  // dark bottom-right
    EXPECT_EQ(pixelAt(290, bottom + 1), 0) << c.topic;
    EXPECT_EQ(pixelAt(116, 40), 1) << c.topic;  // blue inside
    referenceButton(255, c.doneY, "  DONE  ");
    EXPECT_TRUE(sameOnBothPages(255, c.doneY, 255 + 73, c.doneY + 19)) << c.topic;
    referenceTitle(200, 50, 180, 290, helpTopics[c.topic].title);
    EXPECT_TRUE(sameOnBothPages(200, 50, 380, 70)) << c.topic;
    // Line i has its baseline at 95 + 15 i: the last line's white copy ends on row 93 + 15 (n - 1) at most.
    const int n = helpTopics[c.topic].lineCount;
    int lowestWhite = 0;
    for (int y = 75; y < c.doneY; ++y) {
      for (int x = 116; x <= 464; ++x) {
        if (pixelAt(x, y) == 15) {
          lowestWhite = y;
        }
      }
    }
    EXPECT_LE(lowestWhite, 94 + 15 * (n - 1)) << c.topic;
    EXPECT_GE(lowestWhite, 87 + 15 * (n - 1)) << c.topic;
  }
}

TEST_F(HelpTest, PageClosesOnEscapeEnterRightClickOrAnyLeftClick) {
  struct Case {
    const char* script;
    double atLeast;  // ms: the page was still open until then
  };
  const Case cases[] = {
      {"wait 100\nkey x\nwait 100\nkey Esc", 200},  // other keys do not close it
      {"wait 100\nkey Enter", 100},
      {"wait 100\nkey F1\nwait 100\nkey Enter", 200},  // an extended key is read and flushed whole
      {"wait 100\nmove 300 200\ndown right\nwait 300\nup right", 400},  // closes after the release
      {"wait 100\nmove 300 200\ndown left\nwait 300\nup left", 400},    // anywhere, after the release
      {"wait 100\nmove 290 170\ndown left\nwait 300\nup left", 400},    // on DONE
      {"wait 100\nmove 280 5\ndown left\nwait 300\nup left", 400},      // on "Help": no menu of its own
  };
  for (const Case& c : cases) {
    redrawCalls.clear();
    lastKey = 'q';
    runScript(c.script);
    const double start = nowMs();
    showHelpPage(5, 0);
    EXPECT_GE(nowMs() - start, c.atLeast) << c.script;
    EXPECT_LT(nowMs() - start, c.atLeast + 100) << c.script;
    EXPECT_EQ(leftHeld(), 0) << c.script;
    EXPECT_EQ(keyWaiting(), 0) << c.script;
    EXPECT_EQ(lastKey, 0) << c.script;
    EXPECT_EQ(redrawCalls, std::vector<int>{0}) << c.script;  // the environment only
  }
}

TEST_F(HelpTest, ClickOnAMenuTitleLeavesTheButtonDownForItsMenu) {
  for (int x : {20, 85, 160, 222}) {  // "File", "World", "Life", "Run"
    runScript("wait 100\nmove " + std::to_string(x) + " 5\ndown left\nwait 500\nup left");
    const double start = nowMs();
    showHelpPage(4, 0);
    EXPECT_LT(nowMs() - start, 200) << x;
    EXPECT_EQ(leftHeld(), 1) << x;
    scriptUnload();
    pressLeft(0);
  }
}

TEST_F(HelpTest, UnknownTopicsShowNothing) {
  for (int topic : {-1, 8, 15, 99}) {
    const auto before = copyPage();
    showHelpPage(topic, 0);
    showControlHelp(topic);
    EXPECT_EQ(copyPage(), before) << topic;
    EXPECT_TRUE(redrawCalls.empty()) << topic;
  }
}

TEST_F(HelpTest, MascotMovesItsFramesBesideThePageAndIsGoneAfterwards) {
  const auto blue = makeImage(32, 32, solidBlue);
  const auto yellow = makeImage(32, 32, solidYellow);
  const auto green = makeImage(32, 32, solidGreen);
  ASSERT_EQ(openTestLibrary("mascots.rsc", {{"BLORB.ICN", makeIcn(1, {blue, yellow})},
                                            {"QUILLA.ICN", makeIcn(1, {green, green})}}),
            0);
  ASSERT_EQ(blorbSprite.load(-1, -1, "BLORB.ICN"), 0);
  ASSERT_EQ(quillaSprite.load(-1, -1, "QUILLA.ICN"), 0);
  resetSpritePacing();
  // Page 12 has 4 lines: the mascot stands at (180, 150), left of DONE at (255, 160).
  std::vector<int> seen;
  int blorbX = 0, blorbY = 0, quillaX = 0;
  setStateProbe([&] {
    const int c = pixelAt(196, 166);
    if (seen.empty() || seen.back() != c) {
      seen.push_back(c);
    }
    blorbX = blorbSprite.x;
    blorbY = blorbSprite.y;
    quillaX = quillaSprite.x;
  });
  runScript("wait 1000\nkey Esc");
  showHelpPage(12, 1);
  clearStateProbe();
  EXPECT_EQ(blorbX, 180);
  EXPECT_EQ(blorbY, 150);
  EXPECT_EQ(quillaX, 180);
  // Blue inside the page, then the frames back and forth: blue, yellow, blue, ...
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen[0], 1);
  for (size_t i = 1; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i], i % 2 == 1 ? 9 : 14) << i;
  }
  EXPECT_EQ(blorbSprite.x, -1);
  EXPECT_EQ(blorbSprite.y, -1);
  EXPECT_EQ(quillaSprite.x, -1);
  EXPECT_EQ(redrawCalls, (std::vector<int>{0, 0}));  // before the page and after it
  EXPECT_EQ(pixelAt(196 + 40, 166), 1);              // nothing else of the page was touched by the steps
}

TEST_F(HelpTest, HintsPagerKeepsItsPlaceAndWrapsAround) {
  // Four NEXTs, then DONE: the fifth hint. Opening again shows it first.
  runScript(
      "wait 100\nclick 279 260\nwait 100\nclick 279 260\nwait 100\nclick 279 260\nwait 100\n"
      "click 279 260\nwait 100\nclick 392 260");
  showHints();
  EXPECT_EQ(hintIndex, 4);
  EXPECT_EQ(redrawCalls, std::vector<int>{0});
  runScript("wait 100\nkey Esc");
  showHints();
  referenceTitle(170, 50, 240, 290, "Hint #5  Plant Eaters");
  EXPECT_TRUE(sameOnBothPages(170, 50, 410, 70));

  hintIndex = 0;
  runScript("wait 100\nclick 184 260\nwait 100\nkey Enter");  // PREV on the first
  showHints();
  EXPECT_EQ(hintIndex, 10);
  referenceTitle(170, 50, 240, 290, "Hint #11  Speed Things Up");
  EXPECT_TRUE(sameOnBothPages(170, 50, 410, 70));
  runScript("wait 100\nclick 279 260\nwait 100\nkey Esc");  // NEXT on the eleventh
  showHints();
  EXPECT_EQ(hintIndex, 0);
  referenceButton(155, 250, " PREV ");
  referenceButton(250, 250, " NEXT ");
  referenceButton(355, 250, "  DONE  ");
  EXPECT_TRUE(sameOnBothPages(155, 250, 155 + 57, 269));
  EXPECT_TRUE(sameOnBothPages(250, 250, 250 + 57, 269));
  EXPECT_TRUE(sameOnBothPages(355, 250, 355 + 73, 269));
}

TEST_F(HelpTest, HintsPagerClosesOffTheEnvironmentAndIgnoresTheRightButton) {
  struct Case {
    const char* script;
    int leftStillDown;
  };
  const Case cases[] = {
      {"wait 100\nmove 222 5\ndown left\nwait 400\nup left", 1},   // "Run": its menu opens at once
      {"wait 100\nmove 600 40\ndown left\nwait 400\nup left", 1},  // the species buttons
      {"wait 100\nclick 300 150 right\nwait 100\nclick 300 20 right\nwait 100\nkey Esc", 0},
      {"wait 100\nclick 300 150\nwait 100\nkey Esc", 0},  // a click on the text does nothing
  };
  for (const Case& c : cases) {
    runScript(c.script);
    showHints();
    EXPECT_EQ(leftHeld(), c.leftStillDown) << c.script;
    EXPECT_EQ(hintIndex, 0) << c.script;
    scriptUnload();
    pressLeft(0);
  }
}

TEST_F(HelpTest, ControlHelpStaysOnTheScreenAndReturnsOnceNoButtonIsHeld) {
  pressRight(1);  // the right click that asked for help
  runScript("wait 150\nup right");
  const double start = nowMs();
  showControlHelp(24);
  EXPECT_GE(nowMs() - start, 150);
  EXPECT_TRUE(redrawCalls.empty());
  EXPECT_EQ(pixelAt(375, 30), 15);
  EXPECT_EQ(pixelAt(545, 196), 8);
  EXPECT_EQ(pixelAt(546, 197), 0);
  referenceTitle(395, 50, 130, 460, "Chromoscan");
  EXPECT_TRUE(sameOnBothPages(395, 50, 525, 70));
  // Eight lines 12 pixels apart: the last white copy ends by row 94 + 12 * 7.
  int lowestWhite = 0;
  for (int y = 75; y < 189; ++y) {
    for (int x = 382; x <= 538; ++x) {
      if (pixelAt(x, y) == 15) {
        lowestWhite = y;
      }
    }
  }
  EXPECT_LE(lowestWhite, 94 + 12 * 7);
  EXPECT_GE(lowestWhite, 87 + 12 * 7);
}

// With ZOA_HELP_SHOTS=DIR set, writes what the user sees of every page, hint and control help box as PNGs
// into DIR, for looking at the texts' spacing.
TEST_F(HelpTest, ShotsOfEveryPanelOnRequest) {
  const char* dir = std::getenv("ZOA_HELP_SHOTS");
  if (dir == nullptr) {
    GTEST_SKIP() << "set ZOA_HELP_SHOTS=DIR to write the shots";
  }
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  auto shot = [&](const std::string& name) {
    composeFrame(frame.data(), gHost->nowMicros());
    ASSERT_EQ(writeFramePng((std::string(dir) + "/" + name + ".png").c_str(), frame.data()), 0);
  };
  for (int t = 0; t < kHelpTopicCount; ++t) {
    gfxSetFillColor(0);
    gfxBar(0, 0, 639, 349);
    runScript("wait 50\nkey Esc");
    showHelpPage(t, 0);
    shot("help" + std::to_string(t));
  }
  for (int h = 0; h < kHintCount; ++h) {
    hintIndex = h;
    runScript("wait 50\nkey Esc");
    showHints();
    shot("hint" + std::to_string(h));
  }
  for (int t = 0; t < kControlHelpCount; ++t) {
    if (controlHelpTopics[t].title != nullptr) {
      gfxSetFillColor(0);
      gfxBar(0, 0, 639, 349);
      showControlHelp(t);
      shot("control" + std::to_string(t));
    }
  }
}

}  // namespace

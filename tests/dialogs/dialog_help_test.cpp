// The help panels, the allele browser, the file help and the lab notes' line moves, on the headless host.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "dialogs/help_panels.h"
#include "dialogs/lab_notes.h"
#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "screen_fixture.h"
#include "sim/world.h"
#include "widgets/panel.h"

namespace {

// One icon name per allele, in allele order, so that index a names the picture of allele a; SetUp
// gives them to the main screen's allele buttons, which the browser draws.
const char* const kAlleleIcons[kAlleleCount] = {"UPARROW.BTN", "URARROW.BTN", "RTARROW.BTN", "DRARROW.BTN",
                                                "DNARROW.BTN", "DLARROW.BTN", "LTARROW.BTN", "ULARROW.BTN",
                                                "STOP.BTN",    "ANYDIR.BTN",  "LTURN.BTN",   "RTURN.BTN",
                                                "UTURN.BTN",   "JOIN.BTN",    "SPLIT.BTN",   "CRUISE.BTN"};

class DialogHelpTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // Every test starts from these hooks, so allele buttons moved or drawn by one test do not
    // carry into the next.
    resetMainScreenHooks();  // the dialogs' own stand-ins serve as the main screen
    for (int i = 0; i < kAlleleCount; i++) {
      mainScreen().alleleButtons[i].setUp(0, 0, kAlleleIcons[i], 1);  // no library: black pictures
    }
    mouse.enable();
  }
  // The description box of the allele browser as it should show allele a, drawn on page 1.
  void referenceDescription(int a) {
    gfxSetActivePage(1);
    Panel box;
    box.setUp(340, 235, 220, 50, 0, 1);
    box.draw(0);
    for (int i = 0; i < kAlleleDescriptionLines; i++) {
      shadowTextLeft(355, 250 + 10 * i, alleleDescriptions[a][i]);
    }
    gfxSetActivePage(0);
  }
  // The rectangle 340..560 by 235..285 is the box from referenceDescription: 340 + 220 and 235 +
  // 50, taken inclusive. The pixels of both pages must match exactly.
  bool descriptionShows(int a) {
    referenceDescription(a);
    return pictureOf(340, 235, 560, 285, 0) == pictureOf(340, 235, 560, 285, 1);
  }
};

// Measures in characters, not pixels, and gives 0 for a text with no lines.
int longestLine(const HelpPanelText& text) {
  int longest = 0;
  for (int i = 0; i < text.lineCount; i++) {
    longest = std::max(longest, static_cast<int>(std::strlen(text.lines[i])));
  }
  return longest;
}

TEST_F(DialogHelpTest, TextsHaveTheirTitlesLineCountsAndFitTheirPanels) {
  struct Case {
    const HelpPanelText* text;
    const char* title;
    int lines, x, y, widest;
  };
  const Case cases[] = {{&helpPanelTopics[0], "Species Editor", 10, 80, 70, 40},
                        {&helpPanelTopics[1], "Metabolism", 9, 260, 85, 40},
                        {&helpPanelTopics[2], "Spawn Threshold", 10, 260, 70, 40},
                        {&helpPanelTopics[3], "Species Files", 10, 30, 70, 40},
                        {&helpPanelTopics[4], "Name", 10, 260, 70, 40},
                        {&helpPanelTopics[5], "Chromoscan", 10, 30, 70, 40},
                        {&helpPanelTopics[6], "Energy Level", 3, 40, 70, 40},
                        {&helpPanelTopics[7], "Direction", 3, 40, 70, 40},
                        {&alleleBrowserIntroduction, "Action Genes", 10, 225, 15, 40},
                        {&fileHelpTopics[0], "Loading Files", 10, 285, 50, 30},
                        {&fileHelpTopics[1], "Saving Files", 10, 285, 50, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_STREQ(c.text->title, c.title);
    EXPECT_EQ(c.text->lineCount, c.lines);
    EXPECT_EQ(c.text->x, c.x);
    EXPECT_EQ(c.text->y, c.y);
    // The width is an upper bound, so shorter lines pass; a line of widest + 1 characters fails.
    EXPECT_LE(longestLine(*c.text), c.widest);
  }
  const char* const firstLines[16] = {
      "Move north.",  "Move northeast.",  "Move east.",      "Move southeast.",
      "Move south.",  "Move southwest.",  "Move west.",      "Move northwest.",
      "Stop.",        "Move randomly.",   "Turn left.",      "Turn right.",
      "Turn around.", "Follow a friend.", "Avoid an enemy.", "Go."};
  // Each of the 16 alleles is checked: its first line is fixed, and every line in its row, not
  // only the first, must fit the box.
  for (int a = 0; a < 16; a++) {
    EXPECT_STREQ(alleleDescriptions[a][0], firstLines[a]);
    for (const char* line : alleleDescriptions[a]) {
      EXPECT_LE(std::strlen(line), 25u) << line;  // the description box holds 25 characters
    }
  }
}

// Each case paints the pattern first, so a pixel just past the frame shows whether the panel drew
// outside its height. For energyLevelHelp at (40, 70) with height 150, the corner (400, 220) must
// be 8 and (400, 221) the pattern.
TEST_F(DialogHelpTest, PanelsHaveTheHeightOfTheirLinesAndEitherClickDismisses) {
  struct Case {
    int topic;
    const char* button;
    int x, y, height;
  };
  const Case cases[] = {{energyLevelHelp, "left", 40, 70, 150},
                        {directionHelp, "right", 40, 70, 150},
                        {metabolismHelp, "right", 260, 85, 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.topic);
    paintPattern();
    // The click is queued before showHelpPanel blocks. It lands at 100 ms, far from the panel,
    // with the button the case names.
    runScript(std::string("wait 100\nclick 630 340 ") + c.button);
    showHelpPanel(c.topic);
    mouse.readState();
    // Bits 1 and 2 cover the left and right buttons, so neither may still be down when the panel
    // returns.
    EXPECT_EQ(mouse.buttons & 3, 0);                       // returned after the release
    EXPECT_EQ(pixelAt(c.x, c.y), 15);                      // raised outer edge, top left
    EXPECT_EQ(pixelAt(c.x + 360, c.y + c.height), 8);      // and bottom right
    EXPECT_NE(pixelAt(c.x + 360, c.y + c.height + 1), 8);  // the pattern below it is untouched
    EXPECT_EQ(pixelAt(c.x + 8, c.y + 55), 1);              // the blue inside
  }
}

TEST_F(DialogHelpTest, TheClickThatOpenedAPanelDoesNotCloseIt) {
  // The right button is already down before the panel opens, like the click that asked for it. The
  // release at 100 ms must not close the panel; only Enter at 400 ms may.
  pressRight(1);
  runScript("wait 100\nup right\nwait 300\nkey Enter");
  const double start = nowMs();
  showHelpPanel(nameHelp);
  EXPECT_GE(nowMs() - start, 400.0);
  // No key is left waiting, so the panel took the Enter that closed it.
  EXPECT_EQ(keyWaiting(), 0);
}

TEST_F(DialogHelpTest, AlleleBrowserStepsThroughAllSixteenBothWays) {
  // A right click on the allele goes back from 0 to 15 ("Go.").
  runScript("wait 100\nclick 280 255 right\nwait 100\nkey Esc");
  showAlleleBrowser();
  EXPECT_EQ(mainScreen().alleleButtons[15].x, 275);
  EXPECT_EQ(mainScreen().alleleButtons[15].y, 250);
  EXPECT_TRUE(descriptionShows(15));

  // Left clicks go forward through every allele, "Follow a friend." and "Avoid an enemy." included:
  // thirteen reach allele 13, sixteen come back to 0. Esc closes.
  for (int clicks : {13, 14, 16}) {
    std::string script = "wait 100\n";
    for (int i = 0; i < clicks; i++) {
      script += "click 280 255\nwait 60\n";
    }
    runScript(script + "key Esc");
    showAlleleBrowser();
    EXPECT_TRUE(descriptionShows(clicks % 16)) << clicks;
  }
}

TEST_F(DialogHelpTest, DoneClosesTheBrowserAndClicksElsewhereDoNothing) {
  // The clicks at (500, 100) miss every control. The click at (380, 305) is the one that closes
  // the browser, after about 300 ms of script.
  runScript("wait 100\nclick 500 100\nwait 100\nclick 500 100 right\nwait 100\nclick 380 305");
  const double start = nowMs();
  showAlleleBrowser();
  EXPECT_GE(nowMs() - start, 300.0);
  EXPECT_TRUE(descriptionShows(0));
  // The frame's light corner at (225, 15) matches the introduction text's x and y.
  EXPECT_EQ(pixelAt(225, 15), 15);
}

TEST_F(DialogHelpTest, FileHelpReturnsOnceTheButtonIsUpAndStays) {
  for (int mode = 0; mode < 2; mode++) {
    paintPattern();
    pressRight(1);
    // The button is released at 200 ms with no click following, so the panel must close on the
    // release alone, between 200 and 400 ms.
    runScript("wait 200\nup right");
    const double start = nowMs();
    showFileHelp(mode);
    EXPECT_GE(nowMs() - start, 200.0);
    EXPECT_LT(nowMs() - start, 400.0);
    EXPECT_EQ(pixelAt(285, 50), 15);
    EXPECT_EQ(pixelAt(545, 240), 8);
    EXPECT_EQ(pixelAt(295, 100), 1);
    EXPECT_NE(pixelAt(546, 241), 8);
  }
}

TEST_F(DialogHelpTest, LabNoteLinesMoveDownOnInsertAndUpOnRemove) {
  auto fill = [] {
    for (int i = 0; i < kLabNoteLines; i++) {
      // Each slot is refilled before every case, so one case's shifts cannot leak into the next.
      std::snprintf(simulation.labNotes[i], kLabNoteSize, "line %d", i);
    }
  };
  fill();
  insertLabNoteLine(3);
  EXPECT_STREQ(simulation.labNotes[2], "line 2");
  EXPECT_STREQ(simulation.labNotes[3], "");
  EXPECT_STREQ(simulation.labNotes[4], "line 3");
  EXPECT_STREQ(simulation.labNotes[13], "line 12");  // the old line 13 is lost

  fill();
  removeLabNoteLine(5);
  EXPECT_STREQ(simulation.labNotes[4], "line 4");
  EXPECT_STREQ(simulation.labNotes[5], "line 6");
  EXPECT_STREQ(simulation.labNotes[12], "line 13");
  EXPECT_STREQ(simulation.labNotes[13], "");

  fill();
  // Inserting at the last row moves nothing and only empties that row.
  insertLabNoteLine(13);
  EXPECT_STREQ(simulation.labNotes[12], "line 12");
  EXPECT_STREQ(simulation.labNotes[13], "");
}

}  // namespace

// Whole-program runs of the introduction and the demonstration that follows it.
#include <fstream>
#include <string>

#include "persist/install_paths.h"
#include "shell/intro.h"
#include "shell/main_screen.h"
#include "sim/world.h"
#include "tests/shell/program_fixture.h"

namespace {

const char kQuit[] = "key Esc\nwait 700\nkey y\nwait 1000\n";
const Rgb kBlack = paletteRgb(0);
const Rgb kBlue = paletteRgb(1);
const Rgb kGreen = paletteRgb(2);
const Rgb kRed = paletteRgb(4);
const Rgb kCyan = paletteRgb(11);

// A point inside every page's blue frame, left of the text.
constexpr int kPageX = 90;
constexpr int kPageY = 100;

// The centre of scene cell (column, row).
int cellX(int column) {
  return 16 + 16 * column;
}
int cellY(int row) {
  return 22 + 16 * row;
}

class IntroTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    introAnswer.clear();
  }

  // A small contest that Auto-Stop ends after about 1,150 ticks, with a line of lab notes.
  void writeDemo() {
    std::string text = "ver 1.0\r\nY\r\nY\r\n";
    for (int i = 0; i < 10; i++) {
      text += "N\r\n";
    }
    for (int v : {100, 50, 100, 100, 500, 0, 0, 3, 500, 1000, 1000, 1000, 3, 0, 8, 0, 6, 0, 0}) {
      text += std::to_string(v) + "\r\n";
    }
    text += "Two species meet.\r\n";
    for (int i = 0; i < 13; i++) {
      text += "\r\n";
    }
    writeFile("DEMO.ZOA", text);
  }
};

}  // namespace

TEST(IntroScriptTest, HoldsOneSceneForEachPage) {
  int scenes = 0;
  for (const IntroEntry& entry : introScript) {
    scenes += entry.command == kEndOfScene;
    EXPECT_TRUE(entry.command <= 9 || entry.command == kEndOfScene);
    EXPECT_TRUE(entry.column >= 0 && entry.column <= 33 && entry.row >= 0 && entry.row <= 19);
  }
  EXPECT_EQ(scenes, kIntroPageCount);
  EXPECT_EQ(introScript[kIntroScriptLength - 1].command, kEndOfScene);
  for (const HelpText& page : introPages) {
    EXPECT_LE(page.lineCount, kHelpLineLimit);
    for (int i = 0; i < page.lineCount; i++) {
      ASSERT_NE(page.lines[i], nullptr) << page.title;
      // The frame is 420 pixels wide: 50 characters at most, with a margin.
      EXPECT_LE(std::string(page.lines[i]).size(), 48u) << page.lines[i];
    }
  }
}

TEST_F(IntroTest, TheFirstStartAsksAndNoReturnsAtOnce) {
  ASSERT_EQ(runProgram("wait 500\nshot asked.png\nclick 350 213\nwait 300\nshot declined.png\n" +
                       std::string(kQuit)),
            0);
  EXPECT_EQ(shotPixel("asked.png", kPageX, kPageY), kBlue);
  EXPECT_EQ(shotPixel("declined.png", kPageX, kPageY), kBlack);
  EXPECT_EQ(demoMode, 0);
  EXPECT_EQ(environment.time, 0u);
}

TEST_F(IntroTest, OnlyContinueGoesOnFromTheFirstPagesThenAnyClick) {
  // Space is YES; a click beside CONTINUE on page 1 does nothing; from page 3 on any click goes on, so
  // the page showing is 4 with the plant and the red animal of its scene.
  ASSERT_EQ(runProgram("wait 300\nkey Space\nwait 300\nclick 120 100\nwait 300\nkey Enter\nwait 300\n"
                       "key Enter\nwait 300\nclick 120 100\nwait 2000\nshot page4.png\n"
                       "key Esc\nwait 300\nshot broken.png\n" +
                       std::string(kQuit)),
            0);
  EXPECT_EQ(shotPixel("page4.png", cellX(12), cellY(16)), kGreen);
  EXPECT_EQ(shotPixel("page4.png", cellX(10), cellY(16)), kRed);
  EXPECT_EQ(shotPixel("page4.png", 8 + 160 + 2, 14 + 256 + 4), kRed);  // no face yet
  EXPECT_EQ(shotPixel("page4.png", kPageX, kPageY), kBlue);
  // Escape: the page is gone and the environment is redrawn without the scene's squares.
  EXPECT_EQ(shotPixel("broken.png", kPageX, kPageY), kBlack);
  EXPECT_EQ(shotPixel("broken.png", cellX(12), cellY(16)), kBlack);
  EXPECT_EQ(shotPixel("broken.png", cellX(10), cellY(16)), kBlack);
  EXPECT_EQ(demoMode, 0);
}

TEST_F(IntroTest, EnterThroughAllPagesRunsTheDemonstrationAndHelpIntroAgain) {
  // Without installed samples the demonstration is the working folder's DEMO, this small contest.
  installedSamples = false;
  writeDemo();
  std::string script;
  for (int page = 0; page < kIntroPageCount; page++) {
    // Long enough for the longest scene (two deaths before page 10).
    script += "wait 8000\nshot page" + std::to_string(page) + ".png\nkey Enter\n";
  }
  // The lab notes, the run until one species has died out, "It's Your Turn", the Chromoscan tip.
  script +=
      "wait 3000\nshot notes.png\nkey Enter\nwait 40000\nshot turn.png\nkey Enter\nwait 500\n"
      "shot tip.png\n";
  // In demo mode the species editor explains itself on its first opening in the run only.
  script +=
      "click 600 38\nwait 800\nshot guided.png\nkey Enter\nwait 500\nclick 335 306\nwait 500\n"
      "click 600 38\nwait 800\nshot editor.png\nclick 335 306\nwait 500\n";
  // Help/Intro: the question page again.
  script +=
      "click 285 5\nwait 100\nmove 285 18\nwait 100\nclick 285 18\nwait 500\nshot again.png\n"
      "key Esc\nwait 500\n";
  ASSERT_EQ(runProgram(script + kQuit), 0);

  // Page 5: the plant is eaten, the red animal smiles.
  EXPECT_EQ(shotPixel("page5.png", cellX(12), cellY(16)), kBlack);
  EXPECT_EQ(shotPixel("page5.png", cellX(10), cellY(16)), kRed);
  EXPECT_EQ(shotPixel("page5.png", 8 + 160 + 2, 14 + 256 + 4), kBlack);
  // Page 8: the red animal is gone; the hunter smiles.
  EXPECT_EQ(shotPixel("page8.png", cellX(10), cellY(16)), kBlack);
  EXPECT_EQ(shotPixel("page8.png", cellX(8), cellY(16)), kCyan);
  // Page 10: the two others have starved; the hunter stands at (20, 16).
  EXPECT_EQ(shotPixel("page10.png", cellX(12), cellY(15)), kBlack);
  EXPECT_EQ(shotPixel("page10.png", cellX(12), cellY(17)), kBlack);
  EXPECT_EQ(shotPixel("page10.png", cellX(20), cellY(16)), kCyan);
  // Page 11: the grid, "go right" for no friends and no foes, "U turn" for one foe.
  EXPECT_EQ(alleleButtons[2].x, 120);
  EXPECT_EQ(alleleButtons[2].y, 255);
  EXPECT_EQ(alleleButtons[12].x, 120);
  EXPECT_EQ(alleleButtons[12].y, 280);
  EXPECT_NE(shotPixel("page11.png", 130, 265), kBlack);
  // Page 17: the grid removed, faces on the even columns only.
  EXPECT_EQ(shotPixel("page17.png", 130, 265), kBlack);
  for (int column = 14; column <= 20; column++) {
    EXPECT_EQ(shotPixel("page17.png", cellX(column), cellY(16)), column % 2 == 0 ? kCyan : kBlack) << column;
  }

  EXPECT_NE(shotPixel("notes.png", 300, 150), kBlack);
  EXPECT_EQ(shotPixel("turn.png", 125, 42), kBlue);
  EXPECT_EQ(shotPixel("tip.png", 535, 180), kBlue);
  EXPECT_EQ(shotPixel("guided.png", 100, 100), kBlue);
  EXPECT_EQ(shotPixel("editor.png", 100, 100), paletteRgb(7));
  EXPECT_EQ(shotPixel("again.png", kPageX, kPageY), kBlue);
  EXPECT_STREQ(simulation.name, "DEMO");
  EXPECT_GT(environment.time, 1000u);
  EXPECT_TRUE(environment.speciesCount[0] == 0 || environment.speciesCount[1] == 0);
  EXPECT_EQ(autoStop, 0);
  // Escape broke the second introduction off.
  EXPECT_EQ(demoMode, 0);
}

TEST_F(IntroTest, ACommandLineStartSkipsTheIntroduction) {
  writeDemo();
  // Were the introduction to come, the Escape would break it off instead of asking, and the program
  // would not end.
  ASSERT_EQ(runProgram(std::string("wait 1000\nkey Space\nwait 300\n") + kQuit, "demo"), 0);
  EXPECT_GT(environment.time, 30u);
  EXPECT_EQ(introDone, 1);
}

TEST_F(IntroTest, TheDemonstrationIsTheInstalledOneWhateverTheFolderHolds) {
  // A working folder where the user saved over the demonstration's names.
  writeDemo();
  writeFile("HUNTERS.SPC", "ver 1.0\r\n9 13 13 13 13 13 13 13 13\r\n99\r\n150\r\n10\r\n10\r\n10\r\n100\r\n");
  char samples[1024];
  ASSERT_EQ(findSampleDirectory(samples, sizeof samples), 0);
  std::ifstream installed(std::string(samples) + "/HUNTERS.SPC");
  std::string version, genes;
  int metabolism = 0;
  std::getline(installed, version);
  std::getline(installed, genes);
  ASSERT_TRUE(installed >> metabolism);

  std::string script;
  for (int page = 0; page < kIntroPageCount; page++) {
    script += "wait 8000\nkey Enter\n";
  }
  // The lab notes, a moment of the run, Space to stop it, the pages after it.
  script += "wait 3000\nkey Enter\nwait 1000\nkey Space\nwait 500\nkey Enter\nwait 500\n";
  ASSERT_EQ(runProgram(script + kQuit), 0);
  EXPECT_STREQ(simulation.name, "DEMO");
  EXPECT_STRNE(simulation.labNotes[0], "Two species meet.");
  EXPECT_STREQ(speciesTable[0].speciesName, "HUNTERS");
  EXPECT_EQ(speciesTable[0].metabolism, metabolism);
  EXPECT_GT(environment.time, 0u);
}

TEST_F(IntroTest, ClosingTheWindowDuringTheDemonstrationAsksInsteadOfRunningOn) {
  writeDemo();
  std::string script;
  for (int page = 0; page < kIntroPageCount; page++) {
    script += "wait 8000\nkey Enter\n";
  }
  // The close request closes the lab notes; the demonstration's run does not start, the question comes.
  script += "wait 3000\nclose\nwait 1000\nshot asked.png\nkey y\nwait 1000\n";
  ASSERT_EQ(runProgram(script), 0);
  EXPECT_EQ(shotPixel("asked.png", 101, 19), kRed);
  EXPECT_EQ(environment.time, 0u);
  EXPECT_STREQ(simulation.name, "DEMO");
}

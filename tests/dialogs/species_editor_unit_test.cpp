// The species editor's once-per-run overview help in demo mode, and the drawing of the file list rows.
#include <cstring>

#include "dialogs/file_list_view.h"
#include "dialogs/main_screen_hooks.h"
#include "dialogs/species_editor.h"
#include "persist/file_list.h"
#include "screen_fixture.h"
#include "sim/world.h"

namespace {

int demoMode = 0;  // the demo mode handed to the editor as the main screen hands its own

class SpeciesEditorUnitTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    MainScreenHooks screen = {};
    screen.demoMode = &demoMode;
    setMainScreenHooks(screen);
  }
  void TearDown() override {
    resetMainScreenHooks();
    demoMode = 0;
    editorOverviewShown = 0;
    inspectorOverviewShown = 0;
    clearStateProbe();
    ScreenTest::TearDown();
  }

  // Opens the panel with the script running alongside; 1 when a blue help panel covered (86, 300) at
  // any pass of a modal loop.
  int openAndWatch(Species& record, const char* script) {
    int sawHelp = 0;
    setStateProbe([&sawHelp] {
      if (pixelAt(86, 300) == 1) {
        sawHelp = 1;
      }
    });
    runScript(script);
    openSpeciesEditor(record, 0);
    clearStateProbe();
    return sawHelp;
  }
};

}  // namespace

TEST_F(SpeciesEditorUnitTest, DemoModeShowsEachOverviewOnlyOnTheFirstOpening) {
  demoMode = 1;
  EXPECT_EQ(openAndWatch(speciesTable[0], "wait 300\nkey Enter\nwait 300\nkey Esc\n"), 1);
  EXPECT_EQ(editorOverviewShown, 1);
  EXPECT_EQ(openAndWatch(speciesTable[0], "wait 300\nkey Esc\n"), 0);
  // The Chromoscan has its own flag.
  EXPECT_EQ(inspectorOverviewShown, 0);
  EXPECT_EQ(openAndWatch(inspectRecord, "wait 300\nkey Enter\nwait 300\nkey Esc\n"), 1);
  EXPECT_EQ(inspectorOverviewShown, 1);
  EXPECT_EQ(openAndWatch(inspectRecord, "wait 300\nkey Esc\n"), 0);
}

TEST_F(SpeciesEditorUnitTest, WithoutDemoModeNoOverviewIsShown) {
  EXPECT_EQ(openAndWatch(speciesTable[0], "wait 300\nkey Esc\n"), 0);
  EXPECT_EQ(openAndWatch(inspectRecord, "wait 300\nkey Enter\n"), 0);
  EXPECT_EQ(editorOverviewShown, 0);
}

TEST_F(SpeciesEditorUnitTest, FileListRowsFromTheTopRowSelectedInPlainBlack) {
  std::memset(fileNames, 0, sizeof fileNames);
  std::strcpy(fileNames[0], "ANTS");
  std::strcpy(fileNames[1], "DEMO");
  std::strcpy(fileNames[2], "ZEBRA");
  fileCount = 3;
  fileListTop = 1;
  fileListSelected = 2;
  gfxSetFillColor(7);
  gfxBar(0, 0, 200, 200);
  drawFileList(20, 50, 10);
  // Row 0 is DEMO in the shadow look (white above-left of black), row 1 ZEBRA in plain black: no white.
  int whiteInRow0 = 0;
  int whiteInRow1 = 0;
  int blackInRow1 = 0;
  for (int x = 18; x < 70; x++) {
    for (int y = 41; y <= 50; y++) {
      whiteInRow0 += pixelAt(x, y) == 15 ? 1 : 0;
      whiteInRow1 += pixelAt(x, y + 10) == 15 ? 1 : 0;
      blackInRow1 += pixelAt(x, y + 10) == 0 ? 1 : 0;
    }
  }
  EXPECT_GT(whiteInRow0, 0);
  EXPECT_EQ(whiteInRow1, 0);
  EXPECT_GT(blackInRow1, 0);
  // Nothing drawn past the last entry, nor for ANTS above the top row.
  EXPECT_EQ(regionIs(0, 61, 200, 200, 7), 1);
  EXPECT_EQ(regionIs(0, 0, 200, 40, 7), 1);
}

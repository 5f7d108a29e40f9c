// Species Colors: the palette, the swatch, assigning by the species buttons, and the closing rules.
#include "dialogs/species_colours.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "panel_doubles.h"
#include "screen_fixture.h"
#include "sim/world.h"

namespace {

// A shot of the screen into the folder ZOA_DIALOG_SHOTS names, for looking at; nothing without it.
std::string shotLine(const char* name) {
  const char* dir = std::getenv("ZOA_DIALOG_SHOTS");
  return dir != nullptr ? "shot " + std::string(dir) + "/" + name + "\n" : std::string();
}

std::string clickAt(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 100\n";
}
const std::string kDone = clickAt(280, 288);
std::string clickStrip(int k) {
  return clickAt(330, 125 + 10 * k);
}
std::string clickSpecies(int slot) {
  return clickAt(590, 39 + 27 * slot);
}

class SpeciesColoursTest : public ScreenTest {
 protected:
  double closedAt = 0;

  void SetUp() override {
    ScreenTest::SetUp();
    resetPanelDoubles();
    setSimulationDefaults();
    speciesColours[0] = 12;
    speciesColours[1] = 9;
  }

  void run(const std::string& script) {
    runScript("wait 100\n" + script);
    openSpeciesColours();
    closedAt = nowMs();
  }
};

TEST_F(SpeciesColoursTest, PaletteStripsAndTheirSharedRows) {
  EXPECT_EQ(std::memcmp(colourPalette, "\x01\x03\x04\x05\x06\x07\x08\x09\x0a\x0b\x0c\x0d\x0e\x0f", 14), 0);
  struct Case {
    int x, y, entry;
  };
  const Case cases[] = {{330, 121, 0},  {330, 129, 0},  {330, 130, -1}, {330, 131, 1},
                        {281, 255, 13}, {379, 259, 13}, {330, 260, -1}, {280, 125, -1},
                        {380, 125, -1}, {330, 120, -1}, {330, 119, -1}, {395, 125, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(paletteEntryAt(c.x, c.y), c.entry) << c.x << "," << c.y;
  }
}

TEST_F(SpeciesColoursTest, DrawsThePaletteAndABlueSwatchEveryTime) {
  run("wait 100\n" + shotLine("species_colours.png") + clickStrip(9) + "wait 100\n" + kDone);
  EXPECT_TRUE(regionIs(180, 120, 279, 260, 11));  // the last choice, light cyan
  // Opened again: blue, whatever was chosen before.
  run("wait 100\n" + kDone);
  EXPECT_TRUE(regionIs(180, 120, 279, 260, 1));
  EXPECT_TRUE(regionIs(160, 110, 179, 270, 0));
  for (int k = 0; k < kPaletteSize; k++) {
    SCOPED_TRACE(k);
    const int top = 120 + 10 * k;
    EXPECT_TRUE(regionIs(280, top, 380, top + 9, colourPalette[k]));
    EXPECT_TRUE(regionIs(390, top + 2, 391, top + 8, colourPalette[k]));
    EXPECT_TRUE(regionIs(400, top + 4, 401, top + 5, colourPalette[k]));
    EXPECT_EQ(pixelAt(410, top + 5), colourPalette[k]);
    EXPECT_EQ(pixelAt(411, top + 5), 0);
  }
  EXPECT_EQ(pixelAt(330, 270), 0);
}

TEST_F(SpeciesColoursTest, SpeciesButtonsTakeTheChosenColour) {
  std::strcpy(simulation.speciesSlots[0], "YSPEC0");
  std::strcpy(simulation.speciesSlots[1], "NSPEC1");
  // Species 0 without a choice gets blue; then light magenta (entry 11) for both; a boundary click
  // between two strips changes nothing.
  run(clickSpecies(0) + "wait 100\n" + shotLine("after_first.png") + clickStrip(11) + clickAt(330, 140) +
      clickSpecies(1) + "wait 100\n" + shotLine("assigned.png") + kDone);
  EXPECT_EQ(speciesColours[1], 13);
  EXPECT_EQ(speciesButtonDraws, 2);

  run(clickStrip(11) + clickSpecies(0) + kDone);
  EXPECT_EQ(speciesColours[0], 13);
  EXPECT_EQ(speciesColours[1], 13);
  // The active species' bar shows its colour; the inactive one gets none.
  EXPECT_EQ(pixelAt(559, 25), 13);
  EXPECT_EQ(pixelAt(559, 52), 0);
}

TEST_F(SpeciesColoursTest, FirstAssignmentWithoutAChoiceIsBlue) {
  run(clickSpecies(1) + kDone);
  EXPECT_EQ(speciesColours[1], 1);
  EXPECT_EQ(speciesColours[0], 12);
}

TEST_F(SpeciesColoursTest, ClosesOnDoneAndTheMenuBarOnlyThenRedrawsTheEnvironment) {
  struct Case {
    const char* what;
    std::string close;
  };
  const Case cases[] = {{"DONE", kDone}, {"menu bar", clickAt(100, 5)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetPanelDoubles();
    // Esc and Enter, the menu bar's right end (the name area) and the frame do nothing.
    run("key Esc\nkey Enter\nwait 100\n" + clickAt(560, 5) + clickAt(100, 200) + "wait 500\n" + c.close);
    EXPECT_GT(closedAt, 800);
    EXPECT_EQ(redrawsAsked, (std::vector<int>{0}));
  }
}

}  // namespace

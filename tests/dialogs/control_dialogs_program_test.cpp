// Whole-program runs of the control panels and the colours dialog: limits raised with held arrows from
// the Life menu, colours given from the World menu and the animals redrawn in them.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "persist/simulation_file.h"
#include "sim/world.h"
#include "tests/shell/program_fixture.h"
#include "tests/widgets/png_read.h"

namespace {

const char kQuit[] = "key Esc\nwait 700\nkey y\nwait 1000\n";
// A run of the command-line simulation for a second and a half, then stopped.
const char kStopRun[] = "wait 1500\nkey Space\nwait 300\n";

// Item `item` (1-based) of the menu whose title is at x: a click drops it, the second click chooses.
std::string menuItem(int x, int item) {
  const std::string at = std::to_string(x) + " " + std::to_string(3 + 15 * item);
  return "click " + std::to_string(x) + " 5\nwait 100\nmove " + at + "\nwait 100\nclick " + at +
         "\nwait 500\n";
}

std::string hold(int x, int y, int ms) {
  return "move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\nwait " + std::to_string(ms) +
         "\nup left\nwait 100\n";
}

class ControlDialogsProgramTest : public ProgramTest {
 protected:
  // LOW.ZOA: small limits, Random off, a fixed seed.
  void writeLowSimulation() {
    setSimulationDefaults();
    std::snprintf(simulation.name, kNameSize, "LOW");
    simulation.settings.randomOn = 0;
    simulation.settings.randomSeed = 77;
    simulation.settings.initialPop = 40;
    simulation.settings.plantMaxPop = 20;
    simulation.settings.maxTotalPop = 90;
    ASSERT_EQ(saveSimulation(simulation), 0);
    setSimulationDefaults();
  }

  std::vector<uint8_t> shot(const std::string& name) {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    std::string why;
    EXPECT_EQ(readRgbPng(dir + "/" + name, &width, &height, &rgb, &why), 0) << why;
    // ZOA_DIALOG_SHOTS=DIR keeps the shots for looking at.
    const char* keep = std::getenv("ZOA_DIALOG_SHOTS");
    if (keep != nullptr) {
      std::string command = "cp '" + dir + "/" + name + "' '" + keep + "/'";
      EXPECT_EQ(std::system(command.c_str()), 0);
    }
    return rgb;
  }

  static bool is(const std::vector<uint8_t>& rgb, int x, int y, Rgb colour) {
    const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
    return rgb.size() >= at + 3 && Rgb{rgb[at], rgb[at + 1], rgb[at + 2]} == colour;
  }
};

TEST_F(ControlDialogsProgramTest, HeldArrowsRaisePlantMaxPopAndMaxTotalPop) {
  writeLowSimulation();
  const std::string script = std::string(kStopRun) + menuItem(154, 1) + "wait 200\nshot plant.png\n" +
                             hold(332, 103 + 12, 4000) + "shot plant_raised.png\nclick 217 245\nwait 500\n" +
                             menuItem(154, 2) + hold(332, 103 + 12, 2500) + "shot animal.png\n" +
                             "click 217 245\nwait 500\n" + menuItem(80, 1) + "wait 200\nshot system.png\n" +
                             "click 281 205\nwait 100\nclick 217 275\nwait 500\n" + kQuit;
  ASSERT_EQ(runProgram(script, "low"), 0);
  EXPECT_EQ(simulation.settings.plantMaxPop, 100);  // stuck at the limit
  EXPECT_GT(simulation.settings.maxTotalPop, 150);  // raised quickly while held
  EXPECT_LE(simulation.settings.maxTotalPop, 500);
  EXPECT_EQ(programSpeed, 1);  // MAX became MED
  // The panels were on the screen with their arrows: the up arrow's face at row 1, the frame's corner.
  for (const char* name : {"plant.png", "plant_raised.png", "animal.png", "system.png"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> rgb = shot(name);
    EXPECT_TRUE(is(rgb, 60, 25, paletteRgb(7)));
  }
}

TEST_F(ControlDialogsProgramTest, ColoursAreGivenByTheSpeciesButtonsAndTheAnimalsRedrawn) {
  writeLowSimulation();
  // White (palette entry 13) to species 0, yellow (12) to species 1; the pointer then leaves the world.
  const std::string script = std::string(kStopRun) + "move 600 300\nwait 100\nshot before.png\n" +
                             menuItem(80, 2) + "wait 200\nshot colours.png\n" + "click 330 255\nwait 100\n" +
                             "click 590 39\nwait 100\nclick 330 245\nwait 100\nclick 590 66\nwait 100\n" +
                             "shot assigned.png\nclick 280 288\nwait 300\nmove 600 300\nwait 100\n" +
                             "shot after.png\n" + kQuit;
  ASSERT_EQ(runProgram(script, "low"), 0);
  EXPECT_EQ(speciesColours[0], 15);
  EXPECT_EQ(speciesColours[1], 14);

  std::vector<uint8_t> before = shot("before.png");
  std::vector<uint8_t> assigned = shot("assigned.png");
  std::vector<uint8_t> after = shot("after.png");
  shot("colours.png");
  // The colour bars beside the buttons changed while the dialog was open.
  EXPECT_TRUE(is(assigned, 559, 25, paletteRgb(15)));
  EXPECT_TRUE(is(assigned, 559, 52, paletteRgb(14)));
  // Every animal pixel of the stopped run, red and light cyan before, is white and yellow afterwards.
  const Rgb olds[2] = {paletteRgb(4), paletteRgb(11)};
  const Rgb news[2] = {paletteRgb(15), paletteRgb(14)};
  for (int s = 0; s < 2; s++) {
    SCOPED_TRACE(s);
    int was = 0;
    int became = 0;
    for (int y = 14; y <= 333; y++) {
      for (int x = 8; x <= 551; x++) {
        if (is(before, x, y, olds[s])) {
          was++;
          became += is(after, x, y, news[s]) ? 1 : 0;
        }
      }
    }
    EXPECT_GT(was, 40);
    EXPECT_GE(became * 100, was * 95);  // a walking mascot may cover a few
  }
}

}  // namespace

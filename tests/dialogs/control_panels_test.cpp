// Control panels: the choice buttons' cycles and captions, held arrows, limits, closing rules and the
// context help, on the headless machine with scripted input.
#include "dialogs/control_panels.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "panel_doubles.h"
#include "screen_fixture.h"
#include "sim/world.h"
#include "widgets/button.h"

namespace {

// A shot of the screen into the folder ZOA_DIALOG_SHOTS names, for looking at; nothing without it.
std::string shotLine(const char* name) {
  const char* dir = std::getenv("ZOA_DIALOG_SHOTS");
  return dir != nullptr ? "shot " + std::string(dir) + "/" + name + "\n" : std::string();
}

int rowMiddle(int row) {
  return 73 + 30 * row + 12;
}

std::string clickAt(int x, int y) {
  return "click " + std::to_string(x) + " " + std::to_string(y) + "\nwait 100\n";
}
std::string clickChoice(int row) {
  return clickAt(281, rowMiddle(row));
}
std::string clickDone(const ControlPanel& panel) {
  return clickAt(217, panel.doneY + 10);
}

// The value of a choice row's setting, and setting it.
int choice(int setting) {
  switch (setting) {
    case kMusicSwitch:
      return musicOn;
    case kEffectsSwitch:
      return effectsOn;
    case kProgramSpeed:
      return programSpeed;
    case kExplodingDeath:
      return explodingDeath;
    case kRandomOn:
      return simulation.settings.randomOn;
    default:
      return simulation.settings.plantPattern;
  }
}

void setChoice(int setting, int value) {
  switch (setting) {
    case kMusicSwitch:
      musicOn = value;
      break;
    case kEffectsSwitch:
      effectsOn = value;
      break;
    case kProgramSpeed:
      programSpeed = value;
      break;
    case kExplodingDeath:
      explodingDeath = value;
      break;
    case kRandomOn:
      simulation.settings.randomOn = static_cast<int16_t>(value);
      break;
    default:
      simulation.settings.plantPattern = static_cast<int16_t>(value);
      break;
  }
}

class ControlPanelTest : public ScreenTest {
 protected:
  double closedAt = 0;

  void SetUp() override {
    ScreenTest::SetUp();
    resetPanelDoubles();
    setSimulationDefaults();
    musicOn = 0;
    effectsOn = 0;
    programSpeed = 0;
    explodingDeath = 1;
  }

  // Runs the panel against the script; remembers when it returned.
  void run(const ControlPanel& panel, const std::string& script) {
    runScript("wait 100\n" + script);
    runControlPanel(panel);
    closedAt = nowMs();
  }

  // 1 when the choice button of `row` shows `caption` raised, as a button of that caption drawn alone.
  bool choiceShows(int row, const char* caption) {
    gfxSetActivePage(1);
    Button reference;
    reference.setUp(240, 73 + 30 * row + 2, caption, 0);
    reference.drawRaised();
    gfxSetActivePage(0);
    const int left = 240, top = 75 + 30 * row;
    return pictureOf(left, top, left + reference.width - 1, top + reference.height - 1, 0) ==
           pictureOf(left, top, left + reference.width - 1, top + reference.height - 1, 1);
  }
};

TEST_F(ControlPanelTest, ChoiceButtonsCycleThroughTheirCaptions) {
  struct Case {
    const ControlPanel* panel;
    int row;
    int sound;    // soundStatus
    int initial;  // the setting before the panel opens
    int clicks;
    int expected;
    const char* caption;
  };
  const Case cases[] = {
      {&plantControlPanel, 4, 0, 0, 1, 1, " 1 GROUP "},
      {&plantControlPanel, 4, 0, 0, 3, 0, " RANDOM  "},
      {&plantControlPanel, 4, 0, 2, 1, 0, " RANDOM  "},
      {&plantControlPanel, 4, 0, 2, 0, 2, " 2 GROUPS"},
      {&plantControlPanel, 4, 0, 6, 0, 6, "BIG CROSS"},  // a loaded file's pattern shows as it is
      {&plantControlPanel, 4, 0, 5, 1, 0, " RANDOM  "},
      {&plantControlPanel, 4, 0, 3, 1, 1, " 1 GROUP "},
      {&plantControlPanel, 4, 0, 40, 0, 40, "         "},  // a damaged file: a blank button
      {&plantControlPanel, 4, 0, 40, 1, 2, " 2 GROUPS"},
      {&systemControlPanel, 0, 0, 0, 1, 1, "  O N  "},
      {&systemControlPanel, 0, 0, 1, 1, 0, " O F F "},
      {&systemControlPanel, 2, 0, 0, 1, 0, " O F F "},  // no sound device: music stays off
      {&systemControlPanel, 2, 0, 0, 2, 0, " O F F "},
      {&systemControlPanel, 2, 1, 0, 1, 1, "  O N  "},
      {&systemControlPanel, 3, -1, 0, 1, 0, " O F F "},
      {&systemControlPanel, 3, 1, 1, 1, 0, " O F F "},
      {&systemControlPanel, 4, 0, 0, 1, 1, "  M E D  "},
      {&systemControlPanel, 4, 0, 0, 2, 2, " S L O W "},
      {&systemControlPanel, 4, 0, 0, 3, 0, "  M A X  "},
      {&systemControlPanel, 5, 0, 1, 1, 0, " O F F "},
  };
  for (const Case& c : cases) {
    const ControlRow& row = c.panel->rows[c.row];
    SCOPED_TRACE(std::string(row.label) + " from " + std::to_string(c.initial) + ", clicks " +
                 std::to_string(c.clicks));
    soundStatus = static_cast<int16_t>(c.sound);
    setChoice(row.setting, c.initial);
    std::string script;
    for (int i = 0; i < c.clicks; i++) {
      script += clickChoice(c.row);
    }
    run(*c.panel, script + clickDone(*c.panel));
    const int value = choice(row.setting);
    EXPECT_EQ(value, c.expected);
    EXPECT_TRUE(choiceShows(c.row, c.caption));
  }
}

TEST_F(ControlPanelTest, HeldArrowsStepFasterAndStopAtTheLimits) {
  // Plant Max. Pop. (row 1, 0..100) held up from 10: after about 0.16 s the steps repeat, soon quickly.
  simulation.settings.plantMaxPop = 10;
  run(plantControlPanel, "move 332 " + std::to_string(rowMiddle(1)) + "\ndown left\nwait 1000\nup left\n" +
                             "wait 100\n" + clickDone(plantControlPanel));
  const int afterOneSecond = simulation.settings.plantMaxPop;
  EXPECT_GT(afterOneSecond, 25);  // 3 steps in the first half second, then about 30 a second
  EXPECT_LT(afterOneSecond, 100);

  simulation.settings.plantMaxPop = 10;
  run(plantControlPanel, "move 332 " + std::to_string(rowMiddle(1)) + "\ndown left\nwait 4000\nup left\n" +
                             "wait 100\n" + clickDone(plantControlPanel));
  EXPECT_EQ(simulation.settings.plantMaxPop, 100);

  // Max. Total Pop. (row 1, 1..500) held down sticks at 1; one click on its up arrow makes 2.
  simulation.settings.maxTotalPop = 20;
  run(animalControlPanel, "move 307 " + std::to_string(rowMiddle(1)) + "\ndown left\nwait 3000\nup left\n" +
                              "wait 100\n" + clickAt(332, rowMiddle(1)) + clickDone(animalControlPanel));
  EXPECT_EQ(simulation.settings.maxTotalPop, 2);

  // Plant Sprout Rate: one click each way; the other settings stay.
  WorldSettings before = simulation.settings;
  run(plantControlPanel, clickAt(332, rowMiddle(0)) + clickAt(332, rowMiddle(0)) +
                             clickAt(307, rowMiddle(3)) + clickDone(plantControlPanel));
  EXPECT_EQ(simulation.settings.plantSproutRate, before.plantSproutRate + 2);
  EXPECT_EQ(simulation.settings.plantFoodEnergy, before.plantFoodEnergy - 1);
  EXPECT_EQ(simulation.settings.plantLifeSpan, before.plantLifeSpan);
}

TEST_F(ControlPanelTest, ClosesOnDoneEscEnterAndClicksOutsideOnly) {
  struct Case {
    const char* what;
    std::string close;  // the input that should close the panel, given at 500 ms
  };
  const Case cases[] = {
      {"DONE", clickDone(systemControlPanel)},
      {"Esc", "key Esc\n"},
      {"Enter", "key Enter\n"},
      {"menu bar", clickAt(300, 5)},
      {"species column", clickAt(600, 200)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WorldSettings before = simulation.settings;
    // Keys other than Esc and Enter, and clicks on the panel's empty places, are ignored.
    run(systemControlPanel,
        "key x\nkey Space\nwait 100\n" + clickAt(100, 300) + clickAt(200, 60) + "wait 500\n" + c.close);
    EXPECT_GT(closedAt, 700);
    EXPECT_EQ(std::memcmp(&before, &simulation.settings, sizeof before), 0);
    EXPECT_EQ(programSpeed, 0);
  }
}

TEST_F(ControlPanelTest, HelpFollowsRightClicksOncePerRowAndThePointerInDemoMode) {
  // A left click on a row shows nothing. Right clicks: row 1, row 1 again (no repeat), outside the rows'
  // columns, row 3, row 1.
  run(animalControlPanel,
      clickAt(200, rowMiddle(1)) + std::string("click 200 ") + std::to_string(rowMiddle(1)) +
          " right\nwait 100\n" + "click 40 " + std::to_string(rowMiddle(3)) + " right\nwait 100\nclick 380 " +
          std::to_string(rowMiddle(3)) + " right\nwait 100\nclick 200 " + std::to_string(rowMiddle(3)) +
          " right\nwait 100\nclick 200 " + std::to_string(rowMiddle(1)) + " right\nwait 100\nkey Esc\n");
  EXPECT_EQ(helpTopicsShown, (std::vector<int>{17, 19, 17}));

  // Demo mode: the pointer alone; each row entered once, above the rows nothing.
  resetPanelDoubles();
  demoMode = 1;
  moveMouse(200, 40);
  run(systemControlPanel,
      "move 200 40\nwait 100\nmove 200 80\nwait 100\nmove 210 90\nwait 100\n"
      "move 200 110\nwait 100\nmove 200 250\nwait 100\nmove 200 220\nwait 100\nkey Esc\n");
  EXPECT_EQ(helpTopicsShown, (std::vector<int>{2, 3, 7, 6}));
  demoMode = 0;
}

TEST_F(ControlPanelTest, PanelsShowTheirSettingsAndRenderToPictures) {
  simulation.settings.plantPattern = 2;
  const ControlPanel* panels[] = {&plantControlPanel, &animalControlPanel, &systemControlPanel};
  const char* names[] = {"plant_controls.png", "animal_controls.png", "system_controls.png"};
  for (int i = 0; i < 3; i++) {
    run(*panels[i], "wait 100\n" + shotLine(names[i]) + "key Esc\n");
    EXPECT_EQ(pixelAt(50, 15), 15);                           // the frame's light top-left corner
    EXPECT_EQ(pixelAt(370, 15 + panels[i]->frameHeight), 8);  // its dark bottom-right corner
  }
  // The last panel drawn is System Controls: its Program Speed button says MAX.
  EXPECT_TRUE(choiceShows(4, "  M A X  "));
}

}  // namespace

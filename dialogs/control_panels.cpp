// The control panels: their row tables, drawing, and the event loop with value fields, choices and help.
#include "dialogs/control_panels.h"

#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "dialogs/value_field.h"
#include "platform/keyboard.h"
#include "sim/world.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"

namespace {

// Marks that no help has been shown yet, so the first row the pointer reaches always shows its
// help.
constexpr int kNoRow = -1;

// For a choice row the maximum is the last reachable choice, because nextChoice wraps modulo
// maximum + 1. Plant Pattern (0..2) therefore cycles through only the first three of the seven
// pattern captions.
const ControlRow kPlantRows[] = {
    {"Plant Sprout Rate", kPlantSproutRate, 0, 100, 1, 1, '%'},
    {"Plant Max. Pop.", kPlantMaxPop, 0, 100, 1, 1, 0},
    {"Plant Life Span", kPlantLifeSpan, 1, 9999, 1, 1, 0},
    {"Plant Food Energy", kPlantFoodEnergy, 0, 9999, 1, 1, 0},
    {"Plant Pattern", kPlantPattern, 0, 2, 1, 1, kChoiceRow},
};

const ControlRow kAnimalRows[] = {
    {"Species Initial Pop.", kInitialPop, 0, 500, 1, 1, 0},
    {"Max. Total Pop.", kMaxTotalPop, 1, 500, 1, 1, 0},
    {"Animal Food Energy", kAnimalFoodEnergy, 0, 9999, 1, 1, 0},
    {"Initial Energy", kInitialEnergy, 1, 9999, 1, 1, 0},
    {"Spawning Energy Cost", kSpawnCost, 0, 9999, 1, 1, 0},
};

const ControlRow kSystemRows[] = {
    {"Random", kRandomOn, 0, 1, 1, 1, kChoiceRow},
    {"Random Seed", kRandomSeed, 0, 9999, 1, 1, 0},
    {"Music [keybd M]", kMusicSwitch, 0, 1, 1, 1, kChoiceRow},
    {"Sound FX [keybd S]", kEffectsSwitch, 0, 1, 1, 1, kChoiceRow},
    {"Program Speed", kProgramSpeed, 0, 2, 1, 1, kChoiceRow},
    {"Exploding Death", kExplodingDeath, 0, 1, 1, 1, kChoiceRow},
};

// The captions of a table share one width (9, 7 and 9 characters). This keeps a choice button the
// same size as its value changes, and choiceCaption's blank fallbacks match those widths.
const char* const kPatternCaptions[7] = {" RANDOM  ", " 1 GROUP ", " 2 GROUPS", " 4 GROUPS",
                                         "16 GROUPS", "  BIG X  ", "BIG CROSS"};
const char* const kSwitchCaptions[2] = {" O F F ", "  O N  "};
const char* const kSpeedCaptions[3] = {"  M A X  ", "  M E D  ", " S L O W "};

// The arrow pairs of the rows, made once and kept for the whole run like the main screen's widgets.
Button upArrows[kControlRowLimit];
// Indexed by row number, so row i of every panel shares one pair; placeArrows sets a pair up on
// first use and later only moves it.
Button downArrows[kControlRowLimit];

// Maps a setting id to its field in simulation.settings. Any id not listed falls to randomSeed,
// including the four switch ids, so those must go through choiceValue and setChoiceValue instead.
int16_t& valueSetting(int setting) {
  WorldSettings& s = simulation.settings;
  switch (setting) {
    case kPlantSproutRate:
      return s.plantSproutRate;
    case kPlantMaxPop:
      return s.plantMaxPop;
    case kPlantLifeSpan:
      return s.plantLifeSpan;
    case kPlantFoodEnergy:
      return s.plantFoodEnergy;
    case kPlantPattern:
      return s.plantPattern;
    case kInitialPop:
      return s.initialPop;
    case kMaxTotalPop:
      return s.maxTotalPop;
    case kAnimalFoodEnergy:
      return s.animalFoodEnergy;
    case kInitialEnergy:
      return s.initialEnergy;
    case kSpawnCost:
      return s.spawnCost;
    case kRandomOn:
      return s.randomOn;
    default:
      return s.randomSeed;
  }
}

// The four switches live in globals outside simulation.settings. Other choice rows (Plant Pattern,
// Random) are read through valueSetting.
int choiceValue(int setting) {
  switch (setting) {
    case kMusicSwitch:
      return musicOn;
    case kEffectsSwitch:
      return effectsOn;
    case kProgramSpeed:
      return programSpeed;
    case kExplodingDeath:
      return explodingDeath;
    default:
      return valueSetting(setting);
  }
}

void setChoiceValue(int setting, int value) {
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
    default:
      // The value is narrowed to the int16_t field.
      valueSetting(setting) = static_cast<int16_t>(value);
      break;
  }
}

// Rows are 30 pixels apart from y = 73: row 0 at 73, row 5 at 223. runControlPanel uses the same
// 73 and 30 to find the row under the pointer, so both places must change together.
int rowTop(int row) {
  return 73 + 30 * row;
}

// The empty loop can end only if leftButtonDown reads the current button state on each call.
void waitForLeftUp() {
  while (mouse.leftButtonDown()) {
  }
}

// Everything of a panel that is open: its frame, the box panel, the choice buttons and DONE.
struct OpenPanel {
  const ControlPanel* panel;
  FramedPanel frame;
  Panel box;
  // Indexed by row, but only the entries of choice rows are set up; leftClick tests an entry only
  // when its row's kind is kChoiceRow.
  Button choices[kControlRowLimit];
  Button done;
};

void placeArrows(int row) {
  const char* const names[2] = {"UPARROW.BTN", "DNARROW.BTN"};
  Button* arrows[2] = {&upArrows[row], &downArrows[row]};
  // The up arrow sits at x 320 and the down arrow at x 295, both at the row's top.
  const int xs[2] = {320, 295};
  for (int i = 0; i < 2; i++) {
    if (arrows[i]->ready == 0) {
      arrows[i]->setUp(xs[i], rowTop(row), names[i], 1);
    } else {
      arrows[i]->moveTo(xs[i], rowTop(row));
    }
  }
}

void showRowValue(OpenPanel& open, const ControlRow& row, int index) {
  int16_t& setting = valueSetting(row.setting);
  // The field sits at x 240, two pixels below the row top, 50 × 20. leftClick passes the same
  // rectangle to spinValue, so stepped values redraw in place.
  showValue(setting, open.box, 240, rowTop(index) + 2, 50, 20, setting, row.multiplier, row.kind);
}

void drawPanel(OpenPanel& open) {
  const ControlPanel& panel = *open.panel;
  mouse.hide();
  open.frame.setUp(50, 15, 320, panel.frameHeight, 0);
  open.frame.draw(7);
  open.box.setUp(100, 35, 220, 20, 0, 0);
  open.box.draw(7);
  shadowTextCenter(panel.titleX, 50, panel.title);
  for (int i = 0; i < panel.rowCount; i++) {
    const ControlRow& row = panel.rows[i];
    // Arrows are placed for every row, choice rows included, but drawn only for number rows.
    // leftClick skips choice rows, so those undrawn arrows never react.
    placeArrows(i);
    shadowTextRight(235, rowTop(i) + 16, row.label);
    if (row.kind != kChoiceRow) {
      showRowValue(open, row, i);
      upArrows[i].drawRaised();
      downArrows[i].drawRaised();
    }
  }
  // Choice buttons are set up in a second pass, after every label and number row has been drawn.
  for (int i = 0; i < panel.rowCount; i++) {
    const ControlRow& row = panel.rows[i];
    if (row.kind == kChoiceRow) {
      open.choices[i].setUp(240, rowTop(i) + 2, choiceCaption(row.setting, choiceValue(row.setting)), 0);
      open.choices[i].drawRaised();
    }
  }
  open.done.setUp(180, panel.doneY, "  DONE  ", 0);
  open.done.drawRaised();
  mouse.show();
}

// A click on a choice button: the next choice, shown pressed until the button is released.
void stepChoice(Button& button, const ControlRow& row) {
  // The new value is stored before the button is set up again, so the caption drawn matches the
  // setting.
  int value = nextChoice(row, choiceValue(row.setting));
  setChoiceValue(row.setting, value);
  button.setUp(button.x, button.y, choiceCaption(row.setting, value), 0);
  button.drawPressed();
  waitForLeftUp();
  button.drawRaised();
}

// One pass with the left button down; 1 when the panel closes.
int leftClick(OpenPanel& open, int x, int y) {
  const ControlPanel& panel = *open.panel;
  for (int i = 0; i < panel.rowCount; i++) {
    if (panel.rows[i].kind == kChoiceRow && open.choices[i].containsPointer()) {
      stepChoice(open.choices[i], panel.rows[i]);
    }
  }
  for (int i = 0; i < panel.rowCount; i++) {
    const ControlRow& row = panel.rows[i];
    if (row.kind == kChoiceRow) {
      continue;
    }
    Button* arrows[2] = {&upArrows[i], &downArrows[i]};
    const int steps[2] = {row.step, -row.step};
    for (int a = 0; a < 2; a++) {
      if (arrows[a]->containsPointer()) {
        // The step is +row.step for the up arrow and -row.step for the down arrow, within the
        // row's minimum and maximum.
        spinValue(valueSetting(row.setting), arrows[a], open.box, 240, rowTop(i) + 2, 50, 20, row.minimum,
                  row.maximum, steps[a], row.multiplier, row.kind);
      }
    }
  }
  if (open.done.containsPointer()) {
    open.done.drawPressed();
    waitForLeftUp();
    open.done.drawRaised();
    return 1;
  }
  return y < 14 || x > 551 ? 1 : 0;
}

}  // namespace

// rowCount must equal the length of its rows table (5, 5 and 6 here). Help for row r is shown as
// helpBase + r, so plant rows ask for 9..13.
const ControlPanel plantControlPanel = {"Plant Controls", 220, 5, kPlantRows, 255, 235, 9};
const ControlPanel animalControlPanel = {"Animal Controls", 210, 5, kAnimalRows, 255, 235, 16};
const ControlPanel systemControlPanel = {"System Controls", 210, 6, kSystemRows, 285, 265, 2};

// A value without a caption (a damaged file's) shows a blank button of the usual size rather than reading
// past the table; a click on it steps the value back into range.
const char* choiceCaption(int setting, int value) {
  switch (setting) {
    case kPlantPattern:
      return value >= 0 && value < 7 ? kPatternCaptions[value] : "         ";
    case kProgramSpeed:
      return value >= 0 && value < 3 ? kSpeedCaptions[value] : "         ";
    default:
      return value >= 0 && value < 2 ? kSwitchCaptions[value] : "       ";
  }
}

// Worked cases: value 1 with maximum 1 gives 2 % 2 = 0. Value 5 on Plant Pattern (maximum 2) gives
// 6 % 3 = 0. Value -3 gives -2 % 3 = -2 in C++, which is then raised to 0.
int nextChoice(const ControlRow& row, int value) {
  // A value beyond the button's range (a loaded file may hold one) steps the same way, back into it; a
  // negative one from a damaged file starts at the first choice.
  int next = (value + 1) % (row.maximum + 1);
  if (next < 0) {
    next = 0;
  }
  if ((row.setting == kMusicSwitch || row.setting == kEffectsSwitch) && *mainScreen().soundStatus <= 0) {
    next = 0;  // no sound device: the switches stay off
  }
  return next;
}

void runControlPanel(const ControlPanel& panel) {
  OpenPanel open;
  open.panel = &panel;
  drawPanel(open);
  int lastHelpRow = kNoRow;
  int closed = 0;
  while (closed == 0) {
    if (keyWaiting()) {
      int key = keyRead();
      // Escape (27) or Enter (13) closes the panel. Any other key is read and discarded, and
      // flushKeyboard drops whatever else is buffered.
      if (key == 27 || key == 13) {
        closed = 1;
      }
      flushKeyboard();
    }
    int x = mouse.pointerX();
    int y = mouse.pointerY();
    if (closed == 0 && mouse.leftButtonDown()) {
      closed = leftClick(open, x, y);
    }
    if (closed == 0 && (mouse.rightButtonDown() || *mainScreen().demoMode != 0) && y >= 73 && x > 50 &&
        x < 370) {
      // The row under the pointer: y = 140 gives (140 - 73) / 30 = 2. lastHelpRow keeps the same
      // row's help from being shown again on every pass.
      int row = (y - 73) / 30;
      if (row < panel.rowCount && row != lastHelpRow) {
        lastHelpRow = row;
        mainScreen().showControlHelp(panel.helpBase + row);
      }
    }
  }
}

void openPlantControls() {
  runControlPanel(plantControlPanel);
}

void openAnimalControls() {
  runControlPanel(animalControlPanel);
}

void openSystemControls() {
  runControlPanel(systemControlPanel);
}

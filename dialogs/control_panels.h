// The Plant, Animal and System Controls panels: rows of value fields and choice buttons over the world.
#pragma once

#include <cstdint>

constexpr int kControlRowLimit = 7;  // arrow pairs made for the panels; pair k serves row k

// What a row edits.
enum ControlSetting {
  kPlantSproutRate,
  kPlantMaxPop,
  kPlantLifeSpan,
  kPlantFoodEnergy,
  kPlantPattern,
  kInitialPop,
  kMaxTotalPop,
  kAnimalFoodEnergy,
  kInitialEnergy,
  kSpawnCost,
  kRandomOn,
  kRandomSeed,
  kMusicSwitch,
  kEffectsSwitch,
  kProgramSpeed,
  kExplodingDeath
};

constexpr int kChoiceRow = 'T';  // the kind of a row drawn as a text button instead of a value field

// One row of a panel, in display order.
struct ControlRow {
  const char* label;
  int setting;  // a ControlSetting
  int16_t minimum;
  int16_t maximum;
  int16_t step;
  int16_t multiplier;
  int kind;  // '%', 0 for a bare number, or kChoiceRow
};

// One panel: its title and where the title is centred, its rows, the height of its frame, where DONE
// stands and the first control help topic (row k shows topic helpBase + k).
struct ControlPanel {
  const char* title;
  int titleX;
  int rowCount;
  const ControlRow* rows;
  int frameHeight;
  int doneY;
  int helpBase;
};

extern const ControlPanel plantControlPanel;
extern const ControlPanel animalControlPanel;
extern const ControlPanel systemControlPanel;

// The caption a choice row's button shows for the setting's present value.
const char* choiceCaption(int setting, int value);
// The value a click on a choice row's button gives the setting.
int nextChoice(const ControlRow& row, int value);

// Runs a panel until DONE, Esc, Enter or a click on the menu bar or the species column closes it. The
// settings change as the user clicks; the caller redraws the main screen afterwards.
void runControlPanel(const ControlPanel& panel);

void openPlantControls();
void openAnimalControls();
void openSystemControls();

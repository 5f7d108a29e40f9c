// The main screen as the control panels and the colours dialog see it, without the main screen.
#include "panel_doubles.h"

#include <cstdint>

#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "sim/world.h"
#include "widgets/button.h"

std::vector<int> helpTopicsShown;
std::vector<int> redrawsAsked;
int speciesButtonDraws = 0;

int16_t soundStatus = 0;
int demoMode = 0;
Button speciesButtons[kSpeciesButtonCount];

namespace {

void showControlHelp(int topic) {
  helpTopicsShown.push_back(topic);
}

void redrawMainScreen(int full) {
  redrawsAsked.push_back(full);
}

// Draws like the main screen: the colour bar of each active slot, then both buttons raised.
void drawSpeciesButtons() {
  speciesButtonDraws++;
  for (int slot = 0; slot < kActiveSlots; slot++) {
    if (slotActive(slot)) {
      fillBar(559, 25 + 27 * slot, 639, 51 + 27 * slot, speciesColours[slot]);
    }
  }
  for (int slot = 0; slot < kActiveSlots; slot++) {
    speciesButtons[slot].drawRaised();
  }
}

}  // namespace

void resetPanelDoubles() {
  helpTopicsShown.clear();
  redrawsAsked.clear();
  speciesButtonDraws = 0;
  soundStatus = 0;
  demoMode = 0;
  speciesButtons[0].setUp(563, 29, "  SPEC0 ", 0);
  speciesButtons[1].setUp(563, 56, "  SPEC1 ", 0);
  MainScreenHooks screen = {};
  screen.demoMode = &demoMode;
  screen.soundStatus = &soundStatus;
  screen.speciesButtons = speciesButtons;
  screen.redrawMainScreen = redrawMainScreen;
  screen.drawSpeciesButtons = drawSpeciesButtons;
  screen.showControlHelp = showControlHelp;
  resetMainScreenHooks();
  setMainScreenHooks(screen);
}

// The main screen as the dialogs reach it, and the stand-ins used until the shell hands it over.
#include "dialogs/main_screen_hooks.h"

namespace {

// Zero means demo mode is off, so no once-per-run overview help shows until the shell installs its
// own flag.
int noDemoMode = 0;
// Pointer shape 4, one of the shapes normalPointer may hold.
int handPointer = 4;
// Zero is not above 0, so the dialogs treat sound as unable to play.
const int16_t noSound = 0;
// Blank widgets sized to the header's counts, so indexing menuTitles, speciesButtons or
// alleleButtons up to those counts always reaches an object.
MenuTitle spareMenuTitles[kMenuCount];
Button spareSpeciesButtons[kSpeciesButtonCount];
Button spareAlleleButtons[kAlleleCount];
Button spareUpArrow;
Button spareDownArrow;
Sprite spareScopeIcon;
Sprite spareDnaIcon;
AnimatedSprite spareBlorb;
AnimatedSprite spareQuilla;

// Two overloads: the int one fits redrawMainScreen and showControlHelp, the plain one fits
// drawNameArea and drawSpeciesButtons.
void drawNothing(int) {}
void drawNothing() {}
// Returns 0 for every question, which askQuestion's callers read as "no".
int answerNo(const char*) {
  return 0;
}

// Aggregate initialisation by position: the order must follow the members of MainScreenHooks.
// Swapping two members of the same type, such as the two Button pointers, would still compile.
constexpr MainScreenHooks standIns = {
    &noDemoMode,   &handPointer,    &noSound,        spareMenuTitles, spareSpeciesButtons, spareAlleleButtons,
    &spareUpArrow, &spareDownArrow, &spareScopeIcon, &spareDnaIcon,   &spareBlorb,         &spareQuilla,
    drawNothing,   drawNothing,     drawNothing,     answerNo,        drawNothing};

// Starts as a copy of standIns, so mainScreen() gives usable members even before
// setMainScreenHooks runs.
MainScreenHooks installed = standIns;

// `value` unless it is null.
template <typename T>
T orStandIn(T value, T standIn) {
  // Serves object pointers and function pointers alike, since both compare with nullptr.
  return value != nullptr ? value : standIn;
}

}  // namespace

// Each member is chosen on its own, so the shell may hand over only some. A null member goes back
// to standIns rather than keeping what an earlier call installed. For example, a second call with
// demoMode null returns demoMode to noDemoMode.
void setMainScreenHooks(const MainScreenHooks& hooks) {
  installed.demoMode = orStandIn(hooks.demoMode, standIns.demoMode);
  installed.normalPointer = orStandIn(hooks.normalPointer, standIns.normalPointer);
  installed.soundStatus = orStandIn(hooks.soundStatus, standIns.soundStatus);
  installed.menuTitles = orStandIn(hooks.menuTitles, standIns.menuTitles);
  installed.speciesButtons = orStandIn(hooks.speciesButtons, standIns.speciesButtons);
  installed.alleleButtons = orStandIn(hooks.alleleButtons, standIns.alleleButtons);
  installed.upArrowButton = orStandIn(hooks.upArrowButton, standIns.upArrowButton);
  installed.downArrowButton = orStandIn(hooks.downArrowButton, standIns.downArrowButton);
  installed.scopeIcon = orStandIn(hooks.scopeIcon, standIns.scopeIcon);
  installed.dnaIcon = orStandIn(hooks.dnaIcon, standIns.dnaIcon);
  installed.blorbSprite = orStandIn(hooks.blorbSprite, standIns.blorbSprite);
  installed.quillaSprite = orStandIn(hooks.quillaSprite, standIns.quillaSprite);
  installed.redrawMainScreen = orStandIn(hooks.redrawMainScreen, standIns.redrawMainScreen);
  installed.drawNameArea = orStandIn(hooks.drawNameArea, standIns.drawNameArea);
  installed.drawSpeciesButtons = orStandIn(hooks.drawSpeciesButtons, standIns.drawSpeciesButtons);
  installed.askQuestion = orStandIn(hooks.askQuestion, standIns.askQuestion);
  installed.showControlHelp = orStandIn(hooks.showControlHelp, standIns.showControlHelp);
}

void resetMainScreenHooks() {
  installed = standIns;
}

// A reference to installed, so callers holding it see later set and reset calls.
const MainScreenHooks& mainScreen() {
  return installed;
}

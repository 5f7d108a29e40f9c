// What the dialogs use of the main screen. The main screen (shell/) owns these widgets and this state and
// hands them over once at start-up, as it hands the engine its services; the dialogs library needs no
// header of the shell's own. Until something is handed over, the dialogs use stand-ins of their own:
// blank widgets, demo mode off, no sound, drawing calls that do nothing and questions answered "no".
#pragma once

#include <cstdint>

#include "sim/world.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/sprite.h"

constexpr int kMenuCount = 5;            // the titles of the menu bar
constexpr int kSpeciesButtonCount = 12;  // one button per species slot in the right column

struct MainScreenHooks {
  int* demoMode;       // set by the introduction: the once-per-run help and help that follows the pointer
  int* normalPointer;  // pointer shape outside the environment: 4, 5 or 10
  const int16_t* soundStatus;  // above 0 when the sound device can play music and effects
  MenuTitle* menuTitles;       // kMenuCount titles; a click on one closes a dialog
  Button* speciesButtons;      // kSpeciesButtonCount buttons
  Button* alleleButtons;       // kAlleleCount icon buttons, one per allele
  Button* upArrowButton;
  Button* downArrowButton;
  Sprite* scopeIcon;             // the Chromoscan's icon
  Sprite* dnaIcon;               // the species editor's icon
  AnimatedSprite* blorbSprite;   // the first mascot
  AnimatedSprite* quillaSprite;  // the second mascot

  void (*redrawMainScreen)(int full);    // full 0: the environment only; 1: the whole frame as well
  void (*drawNameArea)();                // the name area and the right column's labels
  void (*drawSpeciesButtons)();          // the colour bars of the active species and their buttons
  int (*askQuestion)(const char* text);  // the yes/no message box: 1 for "Y" or "y"
  void (*showControlHelp)(int topic);    // the help box of a control panel row
};

// Installs what the main screen hands over; a null member keeps the dialogs' own stand-in.
void setMainScreenHooks(const MainScreenHooks& hooks);
// Puts every member back to the stand-ins.
void resetMainScreenHooks();
// What is installed; no member is null.
const MainScreenHooks& mainScreen();

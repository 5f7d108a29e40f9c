// The main screen: its state, its widgets, set-up, the idle loop with its keys, clicks and menus.
#pragma once

#include <cstdint>

#include "dialogs/main_screen_hooks.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/sprite.h"

constexpr int kTuneCount = 5;
constexpr int kMidiBufferSize = 11600;

extern int introDone;  // 0: the next pass of the idle loop runs the introduction
extern int demoMode;   // set by the introduction; the dialogs read it
extern uint8_t* midiBuffer;                     // kMidiBufferSize bytes while the main screen runs
extern const char* const tuneNames[kTuneCount];  // LASTCALL.MID first
extern int musicIndex;                          // the tune last started by a run, 0..4
extern int lastKey;                             // the last key read by the idle loop or a dialog
// zoatrix --resume FILE: the world file runMainScreen puts in place at the start (nullptr: none).
extern const char* resumeWorldPath;

extern MenuTitle menuTitles[kMenuCount];
extern PullDownMenu pullDownMenus[kMenuCount];
extern Button speciesButtons[kSpeciesButtonCount];
extern Button alleleButtons[kAlleleCount];
extern Button upArrowButton;
extern Button downArrowButton;
extern AnimatedSprite blorbSprite;
extern AnimatedSprite quillaSprite;
extern Sprite scopeIcon;
extern Sprite dnaIcon;
extern Sprite noticeImage;
extern Sprite logoImage;

// Builds the main screen, loads and runs the simulation `name` when one is given (nullptr: none), and
// runs the idle loop. 0 after File/Quit or a confirmed Escape; -1 after a fatal start-up failure.
int runMainScreen(const char* name);

// Reads tune `index` of tuneNames into midiBuffer and plays it when any bytes were read.
void playTune(int index);
// The "m" key of the idle loop and the run: musicOn toggles, the tune stops or goes on.
void toggleMusic();

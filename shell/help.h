// Help pages, the hints pager and the control help boxes: blue framed panels of text over the environment.
//
// Library zoa_help (shell/help/): the main screen's library zoa_shell links it, and shell/CMakeLists.txt
// adds the folder with add_subdirectory(help).
#pragma once

#include "widgets/sprite.h"

constexpr int kHelpLineLimit = 10;

// A titled page of text: title, the number of lines (empty lines included), the lines.
struct HelpText {
  const char* title;
  int lineCount;
  const char* lines[kHelpLineLimit];
};

constexpr int kHelpTopicCount = 15;    // help pages 0..14 (8 is not used: no title, no lines)
constexpr int kHintCount = 11;         // hints 0..10, ten lines each
constexpr int kControlHelpCount = 25;  // control help boxes by the control panels' row numbers
constexpr int kControlHelpLines = 8;
extern const HelpText helpTopics[kHelpTopicCount];
extern const HelpText hintPages[kHintCount];
extern const HelpText controlHelpTopics[kControlHelpCount];  // unused numbers have no title

// The hint the pager shows first: 0 at start-up, kept between openings.
extern int hintIndex;

// Help page `topic` (0..14), modal. fromMascot 1: opened by clicking the walking mascot (topic 12 for the
// first mascot, 13 for the second), which then stands inside the page and moves its frames until it closes.
// A left click on "File", "World", "Life" or "Run" closes the page without waiting for the release, so the
// main screen opens that menu in the same click. Unknown topics do nothing.
void showHelpPage(int topic, int fromMascot);
// The hints pager (PREV, NEXT, DONE), modal; opens at hintIndex.
void showHints();
// Draws the help box of a control panel row and returns once no mouse button is held; the box stays on the
// screen until something is drawn over it. Unknown topics do nothing.
void showControlHelp(int topic);

// ---- what the help pages use of the main screen (defined by the main screen, shell/) ----------------------
void redrawMainScreen(int full);     // full 0: the environment only
extern int normalPointer;            // pointer shape outside the environment: 4, 5 or 10
extern int lastKey;                  // the last key read by the idle loop
extern AnimatedSprite blorbSprite;   // the first mascot
extern AnimatedSprite quillaSprite;  // the second mascot

// The introduction: a question page, eighteen tutorial pages and the little scenes played between them.
#pragma once

#include <cstdint>

#include "shell/help.h"

constexpr int kIntroScriptLength = 173;
constexpr int kIntroPageCount = 19;

// One step of a scene: the 16 x 16 cell (column, row), its colour and the command.
struct IntroEntry {
  int8_t column;
  int8_t row;
  int8_t colour;
  uint8_t command;  // 0 draw, 1 step, 2 death, 3 spawn, 4 face, 5 passing face, 6 gene grid,
                    // 7 clear the grid, 8 metabolism text, 9 spawn threshold text, 255 end of scene
};

constexpr uint8_t kEndOfScene = 255;

// The scenes, one for each page in page order (the pages without a scene have an empty one).
extern const IntroEntry introScript[kIntroScriptLength];
// The pages: title and lines, centred in the blue frame.
extern const HelpText introPages[kIntroPageCount];
// The allele shown for friends a and foes b at introGenes[a + 3 * b].
extern const int introGenes[9];

// Carries out one scene command (anything unknown does nothing).
void playIntroEntry(const IntroEntry& entry);

// Modal: the pages and their scenes. Leaves demoMode 1 when the last page was passed, 0 when the user
// declined or broke off (the environment is then redrawn).
void runIntroduction();

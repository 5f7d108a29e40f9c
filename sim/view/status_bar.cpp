// The status bar under the environment: time, population and plants on white.
#include <cstdio>

#include "platform/graphics.h"
#include "sim/view/render.h"
#include "sim/world.h"

// Paints the whole bar white before any text so that a shorter number leaves no old digits behind.
// Black labels and counters are bottom-justified on y 349, and each counter starts at its own x
// (68, 260, 372) just after its label.
void drawStatusBar() {
  gfxSetFillColor(15);
  gfxBar(0, 339, 416, 349);
  gfxSetColor(0);
  gfxSetTextJustify(kLeftText, kBottomText);
  gfxOutTextXY(24, 349, "Time:             Population:       Plants:");
  char number[16];
  std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(environment.time));
  gfxOutTextXY(68, 349, number);
  std::snprintf(number, sizeof number, "%d", environment.population);
  gfxOutTextXY(260, 349, number);
  std::snprintf(number, sizeof number, "%d", environment.plantCount);
  gfxOutTextXY(372, 349, number);
}

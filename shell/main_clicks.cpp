// Clicks on the main screen: species buttons, right-click help, the environment and the bottom strips.
#include "shell/main_clicks.h"

#include "dialogs/plant_popup.h"
#include "shell/help.h"
#include "shell/main_screen.h"
#include "shell/mascots.h"
#include "shell/pending_dialogs.h"
#include "shell/screen_display.h"
#include "shell/startup.h"
#include "sim/world.h"
#include "widgets/mouse.h"

namespace {

// Bounds are inclusive on all four sides; returns 1 or 0 so callers can use it as an int flag.
int pointerWithin(int left, int top, int right, int bottom) {
  int x = mouse.pointerX();
  int y = mouse.pointerY();
  return left <= x && x <= right && top <= y && y <= bottom ? 1 : 0;
}

// Keeps neighbour probes inside the world when the click lands on its edge.
int clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Offsets of the nine probes: the spot, its four neighbours, then its four diagonals.
const int kProbeDx[9] = {0, 1, 0, -1, 0, 1, -1, -1, 1};
// Paired index by index with kProbeDx, so the order of the nine entries is the search priority:
// the first probe that finds an object wins.
const int kProbeDy[9] = {0, 0, -1, 0, 1, -1, -1, 1, 1};

void environmentClick() {
  int x = mouse.pointerX();
  int y = mouse.pointerY();
  int worldX = 0;
  int worldY = 0;
  int kind = probeEnvironment(x, y, &worldX, &worldY);
  if (kind >= 0) {
    mouse.setShape(normalPointer);
    if (kind == kPlantIndex) {
      showPlantPopup(worldX, worldY);
      redrawMainScreen(0);
    } else {
      openSpeciesEditor(inspectRecord, kind);
      redrawMainScreen(1);
    }
    return;
  }
  // The mascot's hit box is 33 x 33 pixels from (mascotX, mascotY), both ends included.
  if (mascotIndex != -1 && mascotX <= x && x <= mascotX + 32 && mascotY <= y && y <= mascotY + 32) {
    showHelpPage(12 + mascotIndex, 1);
  } else if (environment.time == 0 && !mouse.leftButtonDown()) {
    showHelpPage(6, 0);
  }
}

}  // namespace

int pointerInEnvironment() { return pointerWithin(8, 14, 551, 333); }

int probeEnvironment(int x, int y, int* worldX, int* worldY) {
  // Each world pixel is a 2 x 2 block; the shift halves as the arithmetic shift does.
  int wx = (x - 8) >> 1;
  // Example: screen (8, 14) and (9, 15) both give world (0, 0); screen x 7 gives -1, which the
  // probes' clamp turns into column 0.
  int wy = (y - 14) >> 1;
  for (int probe = 0; probe < 9; probe++) {
    int px = clamp(wx + kProbeDx[probe], 0, kWorldWidth - 1);
    int py = clamp(wy + kProbeDy[probe], 0, kWorldHeight - 1);
    int kind = inspectObjectAt(px, py, inspectRecord);
    if (kind >= 0) {
      *worldX = px;
      *worldY = py;
      return kind;
    }
  }
  return -1;
}

void pollSpeciesButtons() {
  for (int slot = 0; slot < kActiveSlots; slot++) {
    // The button is checked per slot, and only the first slot under a pressed pointer opens the
    // editor before returning.
    if (mouse.leftButtonDown() && speciesButtons[slot].containsPointer()) {
      speciesButtons[slot].drawPressed();
      speciesButtons[slot].drawRaised();
      playEffect(openEffect, 255);
      openSpeciesEditor(speciesTable[slot], slot);
      playEffect(closeEffect, 255);
      setSpeciesCaptions();
      redrawMainScreen(1);
      return;
    }
  }
}

void pollRightClickHelp() {
  for (int m = 0; m < kMenuCount; m++) {
    if (mouse.rightButtonDown() && menuTitles[m].containsPointer()) {
      showHelpPage(1 + m, 0);
    }
  }
  // The species area at the top right, 559..639 by 0..79.
  if (mouse.rightButtonDown() && pointerWithin(559, 0, 639, 79)) {
    showHelpPage(7, 0);
  }
}

void pollScreenClicks() {
  if (!mouse.leftButtonDown() && !mouse.rightButtonDown()) {
    return;
  }
  // These regions do not overlap the environment, so each test runs independently and at most one
  // area reacts.
  if (pointerInEnvironment()) {
    environmentClick();
  }
  if (pointerWithin(0, 340, 416, 349)) {
    showHelpPage(9, 0);
  }
  if (pointerWithin(422, 340, 551, 349)) {
    showHelpPage(10, 0);
  }
  if (pointerWithin(417, 0, 551, 11)) {
    showHelpPage(11, 0);
  }
}

// The main screen's frame: borders, menu bar, name area with the pointer choice, species buttons, logo strip.
#include "shell/screen_display.h"

#include <cstring>

#include "dialogs/panel_text.h"
#include "shell/main_screen.h"
#include "shell/mascots.h"
#include "sim/view/render.h"
#include "sim/world.h"
#include "widgets/mouse.h"

int normalPointer = kHandPointer;

namespace {

// Words that, anywhere in a simulation's name, give the rude hand.
const char* const kRudeWords[] = {"FUCK", "SHIT", "CUNT", "PISS",  "DICK", "PENIS", "COCK",
                                  "BUTT", "ASSHOLE", "BITCH", "SUCK", "FART", "TWAT"};
// Words that give the irregular figure; tested last, so they win.
const char* const kOddWords[] = {"ZORP", "GLIMTOX"};

void drawFrame() {
  fillBar(0, 11, 639, 13, 8);    // separator under the menu bar
  fillBar(0, 14, 7, 340, 8);     // left border
  fillBar(0, 334, 639, 349, 8);  // bottom strip
  fillBar(552, 0, 639, 349, 8);  // right column
  fillBar(0, 0, 420, 10, 15);    // menu bar
  for (MenuTitle& title : menuTitles) {
    title.drawNormal();
  }
}

}  // namespace

int pointerForName(const char* name) {
  int shape = kHandPointer;
  for (const char* word : kRudeWords) {
    if (std::strstr(name, word) != nullptr) {
      shape = kMiddleHandPointer;
    }
  }
  for (const char* word : kOddWords) {
    if (std::strstr(name, word) != nullptr) {
      shape = kFigurePointer;
    }
  }
  return shape;
}

void redrawMainScreen(int full) {
  // A parked sprite draws afresh at its next step instead of erasing what the redraw has wiped.
  if (mascotIndex == 0) {
    blorbSprite.park();
  } else if (mascotIndex == 1) {
    quillaSprite.park();
  }
  mouse.hideForDrawing();
  clearEnvironmentArea();
  drawEnvironment();
  endDirectDrawing();
  mouse.restoreAfterDrawing();
  if (full == 1) {
    drawFrame();
    drawNameArea();
    drawLogoStrip();
    mouse.hideForDrawing();
    drawStatusBar();
    mouse.restoreAfterDrawing();
    drawSpeciesButtons();
  }
}

void drawNameArea() {
  fillBar(420, 0, 551, 10, 0);
  if (simulation.name[0] != 0) {
    whiteTextLeft(430, 10, "file:");
    whiteTextLeft(480, 10, simulation.name);
  }
  whiteTextLeft(569, 9, "Species");
  whiteTextLeft(567, 22, "Buttons:");
  normalPointer = pointerForName(simulation.name);
  mouse.setShape(normalPointer);
}

void drawSpeciesButtons() {
  for (int slot = 0; slot < kActiveSlots; slot++) {
    if (slotActive(slot)) {
      fillBar(559, 25 + 27 * slot, 639, 51 + 27 * slot, speciesColours[slot]);
    }
  }
  for (int slot = 0; slot < kActiveSlots; slot++) {
    speciesButtons[slot].drawRaised();
  }
}

void drawLogoStrip() {
  fillBar(417, 338, 551, 349, 8);
  noticeImage.draw();
  logoImage.draw();
}

void makeSpeciesCaption(const char* speciesName, char* caption) {
  int length = static_cast<int>(strnlen(speciesName, kNameSize - 1));
  int at = 0;
  if (length < 3) {
    caption[at++] = ' ';
  }
  if (length < 5) {
    caption[at++] = ' ';
  }
  if (length < 7) {
    caption[at++] = ' ';
  }
  for (int i = 0; i < length && at < 8; i++) {
    caption[at++] = speciesName[i];
  }
  while (at < 8) {
    caption[at++] = ' ';
  }
  caption[8] = 0;
  if (std::strcmp(caption, "        ") == 0) {
    std::strcpy(caption, "  ----  ");
  }
}

void setSpeciesCaptions() {
  for (int slot = 0; slot < kSpeciesButtonCount; slot++) {
    char caption[kNameSize];
    makeSpeciesCaption(speciesTable[slot].speciesName, caption);
    speciesButtons[slot].setUp(563, 29 + 27 * slot, caption, 0);
  }
}

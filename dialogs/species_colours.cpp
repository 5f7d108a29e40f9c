// The Species Colors dialog: drawing, choosing a colour, and giving it to a species by its button.
#include "dialogs/species_colours.h"

#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "sim/world.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"

const uint8_t colourPalette[kPaletteSize] = {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

void waitForLeftUp() {
  while (mouse.leftButtonDown()) {
  }
}

// The swatch spans x 180..279, ending one pixel left of where the strips start at x 280.
void drawSwatch(int entry) {
  fillBar(180, 120, 279, 260, colourPalette[entry]);
}

void drawDialog(FramedPanel& frame, Panel& titleBox, Button& done) {
  mouse.hide();
  frame.setUp(12, 18, 536, 292, 0);
  frame.draw(7);
  titleBox.setUp(200, 37, 160, 20, 0, 0);
  titleBox.draw(7);
  shadowTextCenter(280, 52, "Species Colors");
  shadowTextCenter(280, 80, "Use the LEFT mouse button to choose a color.");
  shadowTextCenter(280, 95, "Then click on a species button to assign the color.");
  done.setUp(245, 278, "  DONE  ", 0);
  done.drawRaised();
  // Blacks out the area behind the swatch and the strips before they are drawn.
  fillBar(160, 110, 430, 270, 0);
  drawSwatch(0);
  for (int k = 0; k < kPaletteSize; k++) {
    const int colour = colourPalette[k];
    // Strip k covers rows 120 + 10k through 130 + 10k inclusive, so neighbouring strips share one
    // row. For example, strip 0 ends and strip 1 begins at row 130.
    const int top = 120 + 10 * k;
    fillBar(280, top, 380, top + 10, colour);
    fillBar(390, top + 2, 391, top + 8, colour);
    fillBar(400, top + 4, 401, top + 5, colour);
    fillBar(410, top + 5, 410, top + 5, colour);
  }
  mouse.show();
}

}  // namespace

int paletteEntryAt(int x, int y) {
  for (int k = 0; k < kPaletteSize; k++) {
    // Strict bounds: row 130 passes neither y < 130 for strip 0 nor y > 130 for strip 1, and x
    // must lie in 281..379.
    if (x > 280 && x < 380 && y > 120 + 10 * k && y < 130 + 10 * k) {
      return k;
    }
  }
  return -1;
}

void openSpeciesColours() {
  FramedPanel frame;
  Panel titleBox;
  Button done;
  drawDialog(frame, titleBox, done);
  int selected = 0;
  int closed = 0;
  while (closed == 0) {
    // Only the left button is polled, so right clicks and keys do nothing here.
    if (!mouse.leftButtonDown()) {
      continue;
    }
    const int x = mouse.pointerX();
    const int y = mouse.pointerY();
    // DONE is tested before the palette and the species buttons, so a press on it only closes the
    // dialog.
    if (done.containsPointer()) {
      done.drawPressed();
      waitForLeftUp();
      done.drawRaised();
      closed = 1;
      continue;
    }
    const int entry = paletteEntryAt(x, y);
    if (entry >= 0) {
      selected = entry;
      drawSwatch(selected);
      waitForLeftUp();
    }
    // Only the first kActiveSlots buttons respond. They take the selected entry, which is entry 0
    // (colour 1) if no strip was clicked.
    for (int slot = 0; slot < kActiveSlots; slot++) {
      if (mainScreen().speciesButtons[slot].containsPointer()) {
        mainScreen().speciesButtons[slot].drawPressed();
        waitForLeftUp();
        speciesColours[slot] = colourPalette[selected];
        mainScreen().drawSpeciesButtons();
      }
    }
    // A press on the menu bar closes the dialog without waiting for the release.
    if (y < 14 && x < 551) {
      closed = 1;
    }
  }
  // The dialog reads no keys: those typed while it was open go, rather than act on the main screen.
  flushKeyboard();
  // Argument 0 redraws only the environment.
  mainScreen().redrawMainScreen(0);
}

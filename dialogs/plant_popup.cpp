// The plant popup and its table of plant names.
#include "dialogs/plant_popup.h"

#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"

const char* const plantNames[kPlantNameCount] = {
    "rutabaga.",       "kumquat.",         "philodendron.", "prickly ash.", "chickpea.",      "kiwi.",
    "dingleberry.",    "brussels sprout.", "rosebud.",      "goober.",      "mashed potato.", "turnip.",
    "6 lb. garlic!",   "hemp plant.",      "poppy.",        "mushroom.",    "poison ivy.",    "baobab tree.",
    "limp asparagus.", "jimson weed.",     "peyote.",       "lichen.",      "tomato.",        "tonka bean.",
    "bladderwort.",    "skunk cabbage.",   "scurvy grass.", "lemon.",       "moonflower.",    "gum tree.",
    "peony.",          "sensitive plant."};

// In C++, % keeps the sign of x + y. A sum of -3 gives -3, which becomes 29 after adding 32, so
// any position maps into 0..31.
const char* plantNameAt(int x, int y) {
  int index = (x + y) % kPlantNameCount;
  if (index < 0) {
    index += kPlantNameCount;
  }
  return plantNames[index];
}

namespace {

int anyButtonDown() {
  mouse.readState();
  // Any set bit among the two low button bits counts as pressed.
  return (mouse.buttons & 3) != 0;
}

}  // namespace

void showPlantPopup(int x, int y) {
  FramedPanel frame;
  // The frame spans x 230..430, so the text centred on x 330 sits in the middle of the frame.
  frame.setUp(230, 100, 200, 90, 0);
  frame.draw(0);
  Button done;
  done.setUp(300, 155, " DONE ", 0);
  done.drawRaised();
  shadowTextCenter(330, 125, "That is a");
  shadowTextCenter(330, 140, plantNameAt(x, y));
  // Waits for the click that opened the popup to be released first; without this it would dismiss
  // at once.
  while (anyButtonDown()) {
  }
  while (!anyButtonDown() && !keyWaiting()) {
  }
  done.drawPressed();
  while (anyButtonDown()) {
  }
  // Drops the dismissing key and any others typed, so none reaches the caller.
  flushKeyboard();
}

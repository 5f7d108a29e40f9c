// The plant popup and its table of plant names.
#include "dialogs/plant_popup.h"

const char* const plantNames[kPlantNameCount] = {
    "rutabaga.",    "kumquat.",       "philodendron.",  "prickly ash.", "chickpea.",      "kiwi.",
    "dingleberry.", "brussels sprout.", "rosebud.",     "goober.",      "mashed potato.", "turnip.",
    "6 lb. garlic!", "hemp plant.",   "poppy.",         "mushroom.",    "poison ivy.",    "baobab tree.",
    "limp asparagus.", "jimson weed.", "peyote.",       "lichen.",      "tomato.",        "tonka bean.",
    "bladderwort.", "skunk cabbage.", "scurvy grass.",  "lemon.",       "moonflower.",    "gum tree.",
    "peony.",       "sensitive plant."};

const char* plantNameAt(int x, int y) {
  int index = (x + y) % kPlantNameCount;
  if (index < 0) {
    index += kPlantNameCount;
  }
  return plantNames[index];
}

void showPlantPopup(int x, int y) { (void)plantNameAt(x, y); }

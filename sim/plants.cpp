// Sprouting of new plants: ten attempts a tick in the chosen plant pattern.
#include "sim/engine.h"
#include "sim/scan_index.h"

static void choosePlantPosition(int pattern, int* x, int* y) {
  if (pattern == 1) {
    *x = 136 + nextRandom(31) - 15;
    *y = 80 + nextRandom(31) - 15;
    return;
  }
  if (pattern == 2) {
    *x = 68 + nextRandom(31) - 15;
    *y = 80 + nextRandom(31) - 15;
    if (nextRandom(100) > 50) {
      *x += 136;
    }
    return;
  }
  // Pattern 0, and any other value a hand-edited file may hold: anywhere in the world.
  *x = nextRandom(WORLD_WIDTH);
  *y = nextRandom(WORLD_HEIGHT);
}

void sproutPlants() {
  const WorldSettings& s = simulation.settings;
  for (int attempt = 0; attempt < 10; attempt++) {
    const int r = nextRandom(100);
    if (!(r < s.plantSproutRate) || !(environment.plantCount < s.plantMaxPop) ||
        environment.freeList == nullptr) {
      continue;
    }
    Plant* plant = takeFreeRecord();
    int x = 0;
    int y = 0;
    choosePlantPosition(s.plantPattern, &x, &y);
    plant->x = static_cast<int16_t>(x);
    plant->y = static_cast<int16_t>(y);
    plant->energy = s.plantLifeSpan;
    plant->speciesIndex = PLANT_INDEX;
    plant->speed = 0;
    plant->nextSpeed = 0;
    plant->heading = 0;
    plant->nextHeading = 0;
    plant->energyFraction = 0;
    plant->stepFraction = 0;
    plant->metabolism = 0;
    plant->processed = 0;
    linkRecord(plant);
    noteSprouted(plant);
    environment.plantCount++;
  }
}

// Sprouting of new plants: ten attempts a tick in the chosen plant pattern.
#include "sim/fast/engine.h"
#include "sim/fast/scan_index.h"

// A draw as nextRandom(n) makes it, from a copy of the generator's state held in a local.
static inline int drawFrom(uint16_t& state, uint16_t n) {
  state = advanceRandomState(state);
  return static_cast<int>((static_cast<uint32_t>(state) * n) >> 16);
}

// Every position it gives is on the torus.
static void choosePlantPosition(uint16_t& state, int pattern, int* x, int* y) {
  if (pattern == 1) {
    *x = 136 + drawFrom(state, 31) - 15;
    *y = 80 + drawFrom(state, 31) - 15;
    return;
  }
  if (pattern == 2) {
    *x = 68 + drawFrom(state, 31) - 15;
    *y = 80 + drawFrom(state, 31) - 15;
    if (drawFrom(state, 100) > 50) {
      *x += 136;
    }
    return;
  }
  // Pattern 0, and any other value a hand-edited file may hold: anywhere in the world.
  *x = drawFrom(state, WORLD_WIDTH);
  *y = drawFrom(state, WORLD_HEIGHT);
}

void sproutPlants() {
  const WorldSettings& s = simulation.settings;
  // The notes of the scan order take each plant's cell, as long as they describe the cells.
  const bool noting = keepScanNotesForSprouts();
  uint16_t state = rngState;
  for (int attempt = 0; attempt < 10; attempt++) {
    const int r = drawFrom(state, 100);
    if (!(r < s.plantSproutRate) || !(environment.plantCount < s.plantMaxPop) ||
        environment.freeList == nullptr) {
      continue;
    }
    Plant* plant = takeFreeRecord();
    int x = 0;
    int y = 0;
    choosePlantPosition(state, s.plantPattern, &x, &y);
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
    // At the head of its cell's list.
    WorldObject*& head = environment.cells[y / CELL_SIZE][x / CELL_SIZE];
    plant->next = head;
    head = plant;
    if (noting) {
      noteSproutedAt(y / CELL_SIZE, x / CELL_SIZE);
    }
    environment.plantCount++;
  }
  rngState = state;
}

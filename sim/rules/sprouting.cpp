// Sprouting of new plants: ten attempts a tick, in the chosen plant pattern.
#include "sim/rules/rules.h"

constexpr int kSproutAttempts = 10;
// The groups of the patterns: squares of kGroupSize pixels around their centres.
constexpr int kGroupSize = 31;
constexpr int kOneGroupX = 136;
constexpr int kTwoGroupsLeftX = 68;
constexpr int kTwoGroupsShift = 136;  // the right-hand group lies this far right of the left-hand one
constexpr int kGroupY = 80;

// The position of a new plant; every position it gives is on the torus.
static void choosePlantPosition(int pattern, int* x, int* y) {
  if (pattern == 1) {
    *x = kOneGroupX + nextRandom(kGroupSize) - kGroupSize / 2;
    *y = kGroupY + nextRandom(kGroupSize) - kGroupSize / 2;
    return;
  }
  if (pattern == 2) {
    // The right-hand group when a draw out of 100 is above 50 (49 times in 100).
    *x = kTwoGroupsLeftX + nextRandom(kGroupSize) - kGroupSize / 2;
    *y = kGroupY + nextRandom(kGroupSize) - kGroupSize / 2;
    if (nextRandom(100) > 50) {
      *x += kTwoGroupsShift;
    }
    return;
  }
  // Pattern 0, and any other value a hand-edited file may hold: anywhere in the world.
  *x = nextRandom(kWorldWidth);
  *y = nextRandom(kWorldHeight);
}

void plainSproutPlants(void (*sprouted)(const Plant* plant)) {
  const WorldSettings& s = simulation.settings;
  for (int attempt = 0; attempt < kSproutAttempts; attempt++) {
    // Every attempt draws out of 100, whatever follows; it sprouts when the draw is below the sprout rate,
    // the plants are fewer than their limit and a spare record is left.
    const int r = nextRandom(100);
    if (!(r < s.plantSproutRate) || !(environment.plantCount < s.plantMaxPop) ||
        environment.freeList == nullptr) {
      continue;
    }
    Plant* plant = environment.freeList;
    environment.freeList = plant->next;
    int x = 0;
    int y = 0;
    choosePlantPosition(s.plantPattern, &x, &y);
    plant->x = static_cast<int16_t>(x);
    plant->y = static_cast<int16_t>(y);
    plant->energy = s.plantLifeSpan;  // its life, in turns
    plant->speciesIndex = kPlantIndex;
    plant->speed = 0;
    plant->nextSpeed = 0;
    plant->heading = 0;
    plant->nextHeading = 0;
    plant->energyFraction = 0;
    plant->stepFraction = 0;
    plant->metabolism = 0;
    plant->processed = 0;
    WorldObject*& head = environment.cells[y / kCellSize][x / kCellSize];
    plant->next = head;
    head = plant;
    environment.plantCount++;
    if (sprouted != nullptr) {
      sprouted(plant);
    }
  }
}

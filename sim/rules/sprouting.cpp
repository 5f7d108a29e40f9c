// Sprouting of new plants: ten attempts a tick, in the chosen plant pattern.
#include "sim/rules/rules.h"

constexpr int SPROUT_ATTEMPTS = 10;
// The groups of the patterns: squares of GROUP_SIZE pixels around their centres.
constexpr int GROUP_SIZE = 31;
constexpr int ONE_GROUP_X = 136;
constexpr int TWO_GROUPS_LEFT_X = 68;
constexpr int TWO_GROUPS_SHIFT = 136;  // the right-hand group lies this far right of the left-hand one
constexpr int GROUP_Y = 80;

// The position of a new plant; every position it gives is on the torus.
static void choosePlantPosition(int pattern, int* x, int* y) {
  if (pattern == 1) {
    *x = ONE_GROUP_X + nextRandom(GROUP_SIZE) - GROUP_SIZE / 2;
    *y = GROUP_Y + nextRandom(GROUP_SIZE) - GROUP_SIZE / 2;
    return;
  }
  if (pattern == 2) {
    // The right-hand group when a draw out of 100 is above 50 (49 times in 100).
    *x = TWO_GROUPS_LEFT_X + nextRandom(GROUP_SIZE) - GROUP_SIZE / 2;
    *y = GROUP_Y + nextRandom(GROUP_SIZE) - GROUP_SIZE / 2;
    if (nextRandom(100) > 50) {
      *x += TWO_GROUPS_SHIFT;
    }
    return;
  }
  // Pattern 0, and any other value a hand-edited file may hold: anywhere in the world.
  *x = nextRandom(WORLD_WIDTH);
  *y = nextRandom(WORLD_HEIGHT);
}

void plainSproutPlants(void (*sprouted)(const Plant* plant)) {
  const WorldSettings& s = simulation.settings;
  for (int attempt = 0; attempt < SPROUT_ATTEMPTS; attempt++) {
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
    plant->speciesIndex = PLANT_INDEX;
    plant->speed = 0;
    plant->nextSpeed = 0;
    plant->heading = 0;
    plant->nextHeading = 0;
    plant->energyFraction = 0;
    plant->stepFraction = 0;
    plant->metabolism = 0;
    plant->processed = 0;
    WorldObject*& head = environment.cells[y / CELL_SIZE][x / CELL_SIZE];
    plant->next = head;
    head = plant;
    environment.plantCount++;
    if (sprouted != nullptr) {
      sprouted(plant);
    }
  }
}

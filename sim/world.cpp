// Globals of the world model, their defaults, emptying the environment and looking up an object.
#include "sim/world.h"
#include "sim/fast/engine.h"

#include <cstring>

// Indexed by heading 0..7, clockwise from north. Heading 2 gives (1, 0), one pixel east. Heading 0
// gives (0, -1), because y grows downwards.
const int8_t headingDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int8_t headingDy[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

Simulation simulation;
Environment environment;
Species speciesTable[kSpeciesSlots];
Species inspectRecord;
Species undoRecord;
int16_t inspectEnergy = 0;
int16_t inspectHeading = 0;
// Palette entries 0..15: index 0..11 per species slot, index 12 for plants. drawEnvironment masks
// each entry with & 15 before plotting.
uint8_t speciesColours[kCensusKinds] = {4, 11, 14, 5, 9, 6, 13, 3, 1, 12, 10, 15, 2};

int musicOn = 0;
int effectsOn = 0;
int programSpeed = 0;
int explodingDeath = 1;
int autoStop = 0;

int neighbourCount[kCensusKinds];
WorldObject* neighbours[kCensusKinds][kCensusLimit];

// Every gene becomes CRUISE, so an animal of a default species cruises in all nine foe/friend
// situations. Only the first name byte is cleared, which makes the name empty.
void setSpeciesDefaults(Species& species) {
  for (int k = 0; k < kGeneCount; k++) {
    species.actionGenes[k] = CRUISE;
  }
  species.metabolism = 50;
  species.spawnThreshold = 150;
  species.geneMutationRate = 10;
  species.metabolismMutationRate = 10;
  species.thresholdMutationRate = 10;
  species.reservedValue = 100;
  species.speciesName[0] = '\0';
}

void setSimulationDefaults() {
  std::memset(simulation.name, 0, sizeof simulation.name);
  for (int i = 0; i < kSpeciesSlots; i++) {
    // Each slot is zeroed, then its flag character is set: 'Y' for slots below kActiveSlots (0 and
    // 1), 'N' for the rest. The name part stays empty.
    std::memset(simulation.speciesSlots[i], 0, kSlotSize);
    simulation.speciesSlots[i][0] = i < kActiveSlots ? 'Y' : 'N';
  }
  WorldSettings& s = simulation.settings;
  s.plantFoodEnergy = 100;
  s.plantSproutRate = 50;
  s.plantMaxPop = 100;
  s.plantLifeSpan = 100;
  s.lengthOfYear = 500;
  s.seasonSeverity = 0;
  s.plantPattern = 0;
  s.initialPop = 100;
  s.maxTotalPop = 500;
  s.animalFoodEnergy = 1000;
  s.initialEnergy = 1000;
  s.spawnCost = 1000;
  s.teamSize = 3;
  s.highRes = 0;
  s.actionRadius = 8;
  s.randomOn = 1;
  s.randomSeed = 1234;
  s.barrierPattern = 0;
  s.reservedSetting = 0;
  std::memset(simulation.labNotes, 0, sizeof simulation.labNotes);
}

int slotActive(int slot) {
  // An index outside 0..11 answers 0 instead of reading past speciesSlots.
  if (slot < 0 || slot >= kSpeciesSlots) {
    return 0;
  }
  return simulation.speciesSlots[slot][0] == 'Y' ? 1 : 0;
}

void clearEnvironment() {
  forgetScanOrder();
  Environment& env = environment;
  // Explosion markers go back to the free list before the cells are emptied, so after this call
  // every record is on the free list.
  while (env.explosions != nullptr) {
    WorldObject* marker = env.explosions;
    env.explosions = marker->next;
    marker->next = env.freeList;
    env.freeList = marker;
  }
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      // Each record is taken off the head of its cell list and its kind's counter is lowered. An
      // index of 2..11 has a speciesCount entry; any other non-plant index lowers only population.
      // The record is then pushed onto the free list head. With consistent counters, plantCount,
      // population and speciesCount all end at 0.
      while (env.cells[row][column] != nullptr) {
        WorldObject* object = env.cells[row][column];
        env.cells[row][column] = object->next;
        if (object->speciesIndex == kPlantIndex) {
          env.plantCount--;
        } else {
          env.population--;
          if (object->speciesIndex < kSpeciesSlots) {
            env.speciesCount[object->speciesIndex]--;
          }
        }
        object->next = env.freeList;
        env.freeList = object;
      }
    }
  }
}

void resetEnvironment() {
  clearEnvironment();
  // Unlike clearEnvironment alone, this also restarts the "Time:" counter.
  environment.time = 0;
}

int inspectObjectAt(int x, int y, Species& record) {
  if (x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight) {
    return -1;
  }
  // Only one cell list is searched, because objects are filed in cell (y / 8, x / 8). For example,
  // (100, 37) looks in row 4, column 12. The first object at exactly (x, y) wins.
  for (WorldObject* object = environment.cells[y / kCellSize][x / kCellSize]; object != nullptr;
       object = object->next) {
    if (object->x != x || object->y != y) {
      continue;
    }
    if (object->speciesIndex == kPlantIndex) {
      return kPlantIndex;
    }
    // The individual supplies the genes, metabolism and threshold; its slot's species record
    // supplies the mutation rates and the name. The modulo keeps the table index below 12.
    // record.reservedValue is left as it was.
    const Species& slot = speciesTable[object->speciesIndex % kSpeciesSlots];
    for (int k = 0; k < kGeneCount; k++) {
      record.actionGenes[k] = object->genes[k];
    }
    record.metabolism = object->metabolism;
    record.spawnThreshold = object->spawnThreshold;
    record.geneMutationRate = slot.geneMutationRate;
    record.metabolismMutationRate = slot.metabolismMutationRate;
    record.thresholdMutationRate = slot.thresholdMutationRate;
    std::memcpy(record.speciesName, slot.speciesName, kNameSize);
    // Forces a terminating zero even when the slot's name fills all nine bytes.
    record.speciesName[kNameSize - 1] = '\0';
    // These two globals change only when an animal is found, not for a plant or an empty position.
    inspectEnergy = object->energy;
    inspectHeading = object->heading;
    return object->speciesIndex;
  }
  return -1;
}

// The pool of world-object records, and the placement of the initial population at Begin.
#include <new>

#include "sim/fast/engine.h"
#include "sim/services.h"

// Keeps the free list of world-object records, sized to the sum of the animal and plant limits,
// and places the starting animals. Each change of poolSize is followed by reserveCensusIndex or
// releaseCensusIndex, so the census index follows the pool's size. allocatePool replaces any pool
// it finds. growPool frees only the records it added itself when one allocation fails.
static const char* const kGrowFailed = "Not enough memory!  Try unloading some TSRs.";

static WorldObject* newRecord() {
  void* memory = allocateRecord(sizeof(WorldObject));
  if (memory == nullptr) {
    return nullptr;
  }
  return new (memory) WorldObject{};
}

// Example: limits 300 and 200 ask for 500 records; -5 and 3 sum to -2 and ask for none.
static int poolTarget() {
  const int target = simulation.settings.maxTotalPop + simulation.settings.plantMaxPop;
  // Limits of 0 or below (from a damaged file) ask for no records at all.
  return target > 0 ? target : 0;
}

void allocatePool() {
  if (environment.poolSize > 0) {
    releasePool();
  }
  // poolSize is set before the records exist; on failure releasePool sets it back to 0.
  environment.poolSize = poolTarget();
  for (int i = 0; i < environment.poolSize; i++) {
    WorldObject* record = newRecord();
    if (record == nullptr) {
      showMessage("Not enough memory in heap!");
      releasePool();
      return;
    }
    record->next = environment.freeList;
    environment.freeList = record;
  }
  reserveCensusIndex(environment.poolSize);
}

int growPool(int n) {
  if (n <= 0) {
    return 0;
  }
  // Each record is charged 32 bytes with 10000 kept spare: n 100 needs at least 13200 free.
  if (freeMemory() - 32L * n < 10000) {
    showMessage(kGrowFailed);
    return -1;
  }
  // The old head marks where this call's records end, so a failure pops only them.
  WorldObject* const oldHead = environment.freeList;
  for (int i = 0; i < n; i++) {
    WorldObject* record = newRecord();
    if (record == nullptr) {
      showMessage(kGrowFailed);
      while (environment.freeList != oldHead) {
        WorldObject* added = environment.freeList;
        environment.freeList = added->next;
        freeRecord(added);
      }
      return -1;
    }
    record->next = environment.freeList;
    environment.freeList = record;
  }
  environment.poolSize += n;
  reserveCensusIndex(environment.poolSize);
  return 0;
}

void releasePool() {
  clearEnvironment();
  while (environment.freeList != nullptr) {
    WorldObject* record = environment.freeList;
    environment.freeList = record->next;
    freeRecord(record);
  }
  environment.poolSize = 0;
  releaseCensusIndex();
}

int placeInitialPopulation() {
  clearEnvironment();
  const WorldSettings& s = simulation.settings;
  int activeSlots = 0;
  for (int slot = 0; slot < kActiveSlots; slot++) {
    activeSlots += slotActive(slot);
  }
  // Example: two active slots of 150 against a maximum of 250 ask for 300 and are refused.
  if (activeSlots * s.initialPop > s.maxTotalPop) {
    showMessage("Initial population exceeds max!");
    return -1;
  }
  for (int slot = 0; slot < kActiveSlots; slot++) {
    if (!slotActive(slot)) {
      continue;
    }
    const Species& species = speciesTable[slot];
    for (int i = 0; i < s.initialPop; i++) {
      Animal* animal = takeFreeRecord();
      if (animal == nullptr) {
        showMessage("Not enough heap space!");
        // The world is cleared again, so a failed placement does not leave the animals placed so
        // far in it.
        clearEnvironment();
        return -1;
      }
      animal->x = static_cast<int16_t>(nextRandom(kWorldWidth));
      animal->y = static_cast<int16_t>(nextRandom(kWorldHeight));
      linkIntoCell(animal);
      environment.population++;
      environment.speciesCount[slot]++;
      // An animal carries the low 8 bits of its species' genes.
      animal->metabolism = static_cast<uint8_t>(species.metabolism);
      animal->spawnThreshold = static_cast<uint8_t>(species.spawnThreshold);
      for (int k = 0; k < kGeneCount; k++) {
        animal->genes[k] = static_cast<uint8_t>(species.actionGenes[k]);
      }
      animal->speciesIndex = static_cast<uint8_t>(slot);
      animal->processed = 0;
      animal->heading = animal->nextHeading = static_cast<uint8_t>(nextRandom(8));
      animal->speed = animal->nextSpeed = animal->metabolism;
      animal->energyFraction = 0;
      animal->stepFraction = 0;
      animal->energy = s.initialEnergy;
    }
  }
  return 0;
}

// The run loop without a screen: Begin's start of a simulation and one loop iteration.
#include "sim/run.h"

#include "sim/fast/engine.h"

int startSimulation(uint32_t clockTicks) {
  resetEnvironment();
  seedSimulation(clockTicks);
  return placeInitialPopulation();
}

// Pruning runs last, after the movement pass has added and aged this tick's markers.
void advanceTick() {
  environment.time++;
  interactionPass();
  movementPass();
  sproutPlants();
  pruneExplosionMarkers();
}

// disposeOfDead pushes markers at the head, so the first kMarkerLimit from there are the newest.
// With a limit of 3 and five markers, link stops at the third's next and the last two go back to
// the free list.
void pruneExplosionMarkers() {
  WorldObject** link = &environment.explosions;
  int kept = 0;
  while (*link != nullptr && kept < kMarkerLimit) {
    link = &(*link)->next;
    kept++;
  }
  while (*link != nullptr) {
    WorldObject* marker = *link;
    *link = marker->next;
    marker->next = environment.freeList;
    environment.freeList = marker;
  }
}

int freeRecordCount() {
  int count = 0;
  for (const WorldObject* record = environment.freeList; record != nullptr; record = record->next) {
    count++;
  }
  return count;
}

int explosionMarkerCount() {
  int count = 0;
  for (const WorldObject* marker = environment.explosions; marker != nullptr; marker = marker->next) {
    count++;
  }
  return count;
}

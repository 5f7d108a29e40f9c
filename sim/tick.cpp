// The passes of a tick by the engine chosen, and the links into the cells made outside the passes.
#include "sim/fast/engine.h"
#include "sim/rules/rules.h"

static int engineChosen = kFastEngine;

void useEngine(int engine) {
  engineChosen = engine == kPlainEngine ? kPlainEngine : kFastEngine;
  forgetScanOrder();
}

int engineInUse() {
  return engineChosen;
}

// A pass of the plain engine changes the cells behind the fast engine's notes, which it drops first.

void interactionPass() {
  // The fast pass refuses a world its index cannot hold (an animal of a slot beyond the two active ones, an
  // action radius outside 0..8, more records than the index has room for).
  if (engineChosen == kFastEngine && indexedInteractionPass() == 0) {
    return;
  }
  forgetScanOrder();
  plainInteractionPass();
}

void movementPass() {
  // The fast pass follows the scan order of a fast interaction pass over the cells as they still are.
  if (engineChosen == kFastEngine && fastMovementPass() == 0) {
    return;
  }
  forgetScanOrder();
  plainMovementPass();
}

void sproutPlants() {
  if (engineChosen == kFastEngine) {
    fastSproutPlants();
    return;
  }
  forgetScanOrder();
  plainSproutPlants(nullptr);
}

WorldObject* takeFreeRecord() {
  WorldObject* record = environment.freeList;
  if (record != nullptr) {
    environment.freeList = record->next;
    record->next = nullptr;
  }
  return record;
}

void linkIntoCell(WorldObject* object) {
  // The cells change outside the passes: the fast engine's scan order no longer describes them.
  forgetScanOrder();
  WorldObject*& head = environment.cells[object->y / kCellSize][object->x / kCellSize];
  object->next = head;
  head = object;
}

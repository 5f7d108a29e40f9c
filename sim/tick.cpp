// The two passes over the environment: census and turns, then deaths, movement and spawning.
#include "sim/engine.h"

WorldObject* takeFreeRecord() {
  WorldObject* record = environment.freeList;
  if (record != nullptr) {
    environment.freeList = record->next;
    record->next = nullptr;
  }
  return record;
}

void linkIntoCell(WorldObject* object) {
  WorldObject*& head = environment.cells[object->y / CELL_SIZE][object->x / CELL_SIZE];
  object->next = head;
  head = object;
}

void interactionPass() {
  // No record changes its cell during this pass, so an index built at its start holds for all of it.
  if (indexedInteractionPass() == 0) {
    return;
  }
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      for (WorldObject* object = environment.cells[row][column]; object != nullptr; object = object->next) {
        takeCensus(object);
        objectTurn(object);
      }
    }
  }
}

void movementPass() {
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      WorldObject** previousLink = &environment.cells[row][column];
      WorldObject* object = *previousLink;
      while (object != nullptr) {
        WorldObject* successor = object->next;
        if (object->processed) {
          previousLink = &object->next;
          object = successor;
          continue;
        }
        object->processed = 1;
        if (object->energy <= 0) {
          *previousLink = successor;
          disposeOfDead(object);
          object = successor;
          continue;
        }
        int newX = object->x;
        int newY = object->y;
        movementStep(object, &newX, &newY);
        object->x = static_cast<int16_t>(newX);
        object->y = static_cast<int16_t>(newY);
        // Positions are on the torus, never negative: the cell is an unsigned division.
        if (static_cast<unsigned>(newY) / CELL_SIZE == static_cast<unsigned>(row) &&
            static_cast<unsigned>(newX) / CELL_SIZE == static_cast<unsigned>(column)) {
          previousLink = &object->next;
        } else {
          *previousLink = successor;
          linkIntoCell(object);
        }
        // spawnChild's first test, asked here: most records are not rich enough and need no call.
        WorldObject* child = 10 * object->spawnThreshold < object->energy ? spawnChild(object) : nullptr;
        if (child != nullptr) {
          if (child->y / CELL_SIZE == row && child->x / CELL_SIZE == column) {
            child->next = *previousLink;
            *previousLink = child;
            previousLink = &child->next;
          } else {
            linkIntoCell(child);
          }
        }
        object = successor;
      }
    }
  }
  ageExplosionMarkers();
}

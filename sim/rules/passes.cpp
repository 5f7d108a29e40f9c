// The two passes of a tick over the cell lists, in scan order: rows 0..19, columns 0..33, each cell's list
// from its head.
#include "sim/rules/rules.h"

void plainInteractionPass() {
  // No record changes its cell in this pass: every object sees the positions the pass started with.
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (WorldObject* object = environment.cells[row][column]; object != nullptr; object = object->next) {
        takeCensus(object);
        objectTurn(object);
      }
    }
  }
}

// Puts a record at the head of the list of the cell of its position.
static void pushIntoItsCell(WorldObject* object) {
  WorldObject*& head = environment.cells[object->y / kCellSize][object->x / kCellSize];
  object->next = head;
  head = object;
}

static bool inCell(const WorldObject* object, int row, int column) {
  return object->y / kCellSize == row && object->x / kCellSize == column;
}

// Each cell's list is walked with the link that leads to the record at hand (at first the cell's head). A
// record already handled in this pass (moved here from a cell walked before, or born in this pass) is passed
// over. A dead record is unlinked and disposed of. A living one takes its movement step: when it leaves the
// cell it is unlinked and pushed at the head of its new cell's list. Then it may spawn: a child in the walked
// cell goes in right after the link (in its parent's place when the parent left), a child elsewhere at the
// head of its cell's list. The walk goes on with the successor the record had when the walk reached it.
void plainMovementPass() {
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      WorldObject** link = &environment.cells[row][column];
      WorldObject* object = *link;
      while (object != nullptr) {
        WorldObject* const successor = object->next;
        if (object->processed) {
          link = &object->next;
          object = successor;
          continue;
        }
        object->processed = 1;
        if (object->energy <= 0) {
          *link = successor;
          disposeOfDead(object);
          object = successor;
          continue;
        }
        int newX = object->x;
        int newY = object->y;
        movementStep(object, &newX, &newY);
        object->x = static_cast<int16_t>(newX);
        object->y = static_cast<int16_t>(newY);
        if (inCell(object, row, column)) {
          link = &object->next;
        } else {
          *link = successor;
          pushIntoItsCell(object);
        }
        WorldObject* const child = spawnChild(object);
        if (child != nullptr) {
          if (inCell(child, row, column)) {
            child->next = *link;
            *link = child;
            link = &child->next;
          } else {
            pushIntoItsCell(child);
          }
        }
        object = successor;
      }
    }
  }
  ageExplosionMarkers();
}

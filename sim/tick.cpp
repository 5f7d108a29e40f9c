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

static void movementPassOverLists() {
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
}

// Spawning test of a moved record, asked here: most records are not rich enough and need no call.
static inline WorldObject* childOf(WorldObject* object) {
  return 10 * object->spawnThreshold < object->energy ? spawnChild(object) : nullptr;
}

// The pass in the order the interaction pass found the records, each cell list rebuilt as it goes. Walking
// the lists would meet the same records in the same order: a record moved or born into a later cell is
// pushed at its head and marked processed, so the walk of that cell skips it, and the records the walk
// handles are exactly those the cell held before the pass. So a cell ends up as the records pushed into it
// (newest first) followed by those of its own that stayed, each newborn of its own right after its parent.
// firstPushed[cell] is the link that joins the two parts of a cell not yet walked: the next field of the
// first record pushed into it, or null while none was.
static void movementPassOverScanOrder(WorldObject* const* order, const ScanPlace* places, int count) {
  static WorldObject** firstPushed[CELL_ROWS * CELL_COLUMNS];
  for (WorldObject**& link : firstPushed) {
    link = nullptr;
  }
  int walked = -1;    // the cell being walked (row * CELL_COLUMNS + column)
  int walkedAt = -1;  // its place in the census index
  unsigned row = 0;   // its row and column
  unsigned column = 0;
  WorldObject** tail = nullptr;  // the link its next staying record goes into
  // Pushes a record at the head of the list of cell (toRow, toColumn).
  auto push = [&walked](WorldObject* object, unsigned toRow, unsigned toColumn) {
    WorldObject*& head = environment.cells[toRow][toColumn];
    object->next = head;
    head = object;
    const int cell = static_cast<int>(toRow * CELL_COLUMNS + toColumn);
    if (cell > walked && firstPushed[cell] == nullptr) {
      firstPushed[cell] = &object->next;
    }
  };
  for (int i = 0; i < count; i++) {
    WorldObject* object = order[i];
    // The objects of a cell follow each other, with one place: the cell is worked out once.
    if (places[i].at != walkedAt) {
      walkedAt = places[i].at;
      // Positions are on the torus, never negative: cells are unsigned divisions.
      row = static_cast<unsigned>(object->y) / CELL_SIZE;
      column = static_cast<unsigned>(object->x) / CELL_SIZE;
      if (tail != nullptr) {
        *tail = nullptr;
      }
      walked = static_cast<int>(row * CELL_COLUMNS + column);
      tail = firstPushed[walked] != nullptr ? firstPushed[walked] : &environment.cells[row][column];
    }
    object->processed = 1;
    if (object->energy <= 0) {
      disposeOfDead(object);
      continue;
    }
    int newX = object->x;
    int newY = object->y;
    movementStep(object, &newX, &newY);
    object->x = static_cast<int16_t>(newX);
    object->y = static_cast<int16_t>(newY);
    const unsigned newRow = static_cast<unsigned>(newY) / CELL_SIZE;
    const unsigned newColumn = static_cast<unsigned>(newX) / CELL_SIZE;
    if (newRow == row && newColumn == column) {
      *tail = object;
      tail = &object->next;
    } else {
      push(object, newRow, newColumn);
    }
    WorldObject* child = childOf(object);
    if (child != nullptr) {
      const unsigned childRow = static_cast<unsigned>(child->y) / CELL_SIZE;
      const unsigned childColumn = static_cast<unsigned>(child->x) / CELL_SIZE;
      if (childRow == row && childColumn == column) {
        *tail = child;
        tail = &child->next;
      } else {
        push(child, childRow, childColumn);
      }
    }
  }
  if (tail != nullptr) {
    *tail = nullptr;
  }
}

void movementPass() {
  int count = 0;
  const ScanPlace* places = nullptr;
  WorldObject* const* order = scanOrderOfLastPass(&count, &places);
  forgetScanOrder();
  if (order != nullptr) {
    movementPassOverScanOrder(order, places, count);
  } else {
    movementPassOverLists();
  }
  ageExplosionMarkers();
}

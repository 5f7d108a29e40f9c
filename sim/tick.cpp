// The two passes over the environment: census and turns, then deaths, movement and spawning.
#include <bit>

#include "sim/engine.h"
#include "sim/scan_index.h"

WorldObject* takeFreeRecord() {
  WorldObject* record = environment.freeList;
  if (record != nullptr) {
    environment.freeList = record->next;
    record->next = nullptr;
  }
  return record;
}

// Links a record at the head of its cell's list, for the passes and sprouting (which keep their own notes).
void linkRecord(WorldObject* object) {
  WorldObject*& head = environment.cells[object->y / CELL_SIZE][object->x / CELL_SIZE];
  object->next = head;
  head = object;
}

void linkIntoCell(WorldObject* object) {
  forgetScanOrder();
  linkRecord(object);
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
          linkRecord(object);
        }
        WorldObject* child = mayBeSpawning(object) ? spawnChild(object) : nullptr;
        if (child != nullptr) {
          if (child->y / CELL_SIZE == row && child->x / CELL_SIZE == column) {
            child->next = *previousLink;
            *previousLink = child;
            previousLink = &child->next;
          } else {
            linkRecord(child);
          }
        }
        object = successor;
      }
    }
  }
}

// The pass in the order the interaction pass found the records, each cell list rebuilt as it goes. Walking
// the lists would meet the same records in the same order: a record moved or born into a later cell is
// pushed at its head and marked processed, so the walk of that cell skips it, and the records the walk
// handles are exactly those the cell held before the pass. So a cell ends up as the records pushed into it
// (newest first) followed by those of its own that stayed, each newborn of its own right after its parent.
// The walk writes each cell's own part as its list; the pushes are chained apart and put in front at the end.
static void movementPassOverScanOrder() {
  ScanIndex& s = scanIndex;
  beginScanNotes();
  WorldObject* const* const order = s.order;
  const CellRun* run = s.runs;
  // The cell lists as one array, cell number = row * CELL_COLUMNS + column.
  WorldObject** const heads = &environment.cells[0][0];
  const int count = s.count;
  // One loop over the objects; the cell changes where a run begins.
  int boundary = 0;
  // Where the walked cell's own part ends; before the first cell, a spare place.
  WorldObject* spare = nullptr;
  WorldObject** tail = &spare;
  for (int i = 0; i < count; i++) {
    if (i == boundary) {
      *tail = nullptr;
      tail = &heads[cellNumbers.of[run->at]];
      boundary = (++run)->begin;
    }
    WorldObject* const object = order[i];
    object->processed = 1;
    if (object->energy <= 0) {
      disposeOfDead(object);
      continue;
    }
    const unsigned oldX = static_cast<unsigned>(object->x);
    const unsigned oldY = static_cast<unsigned>(object->y);
    int newX = static_cast<int>(oldX);
    int newY = static_cast<int>(oldY);
    movementStep(object, &newX, &newY);
    object->x = static_cast<int16_t>(newX);
    object->y = static_cast<int16_t>(newY);
    // Positions are on the torus, never negative: a position is in the walked cell when it differs from one
    // in it in the low three bits only.
    const unsigned x = static_cast<unsigned>(newX);
    const unsigned y = static_cast<unsigned>(newY);
    if (__builtin_expect(((x ^ oldX) | (y ^ oldY)) < CELL_SIZE, 1)) {
      *tail = object;
      tail = &object->next;
    } else {
      pushIntoCell(s, object, y / CELL_SIZE, x / CELL_SIZE);
    }
    if (mayBeSpawning(object)) {
      WorldObject* child = spawnChild(object);
      if (child != nullptr) {
        const unsigned childX = static_cast<unsigned>(child->x);
        const unsigned childY = static_cast<unsigned>(child->y);
        if (((childX ^ oldX) | (childY ^ oldY)) < CELL_SIZE) {
          *tail = child;
          tail = &child->next;
        } else {
          pushIntoCell(s, child, childY / CELL_SIZE, childX / CELL_SIZE);
        }
      }
    }
  }
  *tail = nullptr;
  for (unsigned row = 0; row < CELL_ROWS; row++) {
    for (uint64_t pushed = s.pushedCells[row]; pushed != 0; pushed &= pushed - 1) {
      const unsigned cell = row * CELL_COLUMNS + static_cast<unsigned>(std::countr_zero(pushed));
      *s.pushTail[cell] = heads[cell];
      heads[cell] = s.pushHead[cell];
    }
  }
  endScanNotes();
}

// Whether the scan order of the last interaction pass still describes the cells: nothing was taken from or
// returned to the pool, linked or counted since.
static bool scanOrderCurrent() {
  const ScanIndex& s = scanIndex;
  const Environment& env = environment;
  return s.orderValid && s.freeList == env.freeList && s.explosions == env.explosions && scanCountsMatch();
}

void movementPass() {
  if (scanOrderCurrent()) {
    movementPassOverScanOrder();
  } else {
    forgetScanOrder();
    movementPassOverLists();
  }
  ageExplosionMarkers();
}

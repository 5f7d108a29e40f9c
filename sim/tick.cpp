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

// A step that leaves the walked cell: the position is brought back onto the torus and the record pushed into
// its new cell. (A step is at most 15 pixels, so a position that leaves the cell's block of eight in x or y
// lands, wrapped or not, in another cell: the torus is more than two cells wide and high.)
static void pushMoved(ScanIndex& s, WorldObject* object, int newX, int newY) {
  const unsigned x = static_cast<unsigned>(wrapCoordinate(newX, WORLD_WIDTH));
  const unsigned y = static_cast<unsigned>(wrapCoordinate(newY, WORLD_HEIGHT));
  object->x = static_cast<int16_t>(x);
  object->y = static_cast<int16_t>(y);
  pushIntoCell(s, object, y / CELL_SIZE, x / CELL_SIZE);
}

// The spawning test of a record that may spawn; a child in the walked cell goes right after its parent (the
// new tail is returned), another is pushed into its cell.
static WorldObject** spawnAfter(ScanIndex& s, WorldObject* parent, WorldObject** tail, unsigned walkedCell) {
  WorldObject* const child = spawnChild(parent);
  if (child == nullptr) {
    return tail;
  }
  const unsigned row = static_cast<unsigned>(child->y) / CELL_SIZE;
  const unsigned column = static_cast<unsigned>(child->x) / CELL_SIZE;
  if (row * CELL_COLUMNS + column == walkedCell) {
    *tail = child;
    return &child->next;
  }
  pushIntoCell(s, child, row, column);
  return tail;
}

static void movementPassOverScanOrder() {
  ScanIndex& s = scanIndex;
  beginScanNotes();
  // The cell lists as one array, cell number = row * CELL_COLUMNS + column.
  WorldObject** const heads = &environment.cells[0][0];
  WorldObject* const* const order = s.order;
  const CellRun* run = s.runs;
  const CellRun* const lastRun = run + s.runCount;
  // A run is never empty.
  for (; run != lastRun; run++) {
    const unsigned walkedCell = cellNumbers.of[run->at];
    // Where the walked cell's own part ends.
    WorldObject** tail = &heads[walkedCell];
    WorldObject* const* next = order + run->begin;
    WorldObject* const* const end = order + run[1].begin;
    do {
      WorldObject* const object = *next;
      object->processed = 1;
      if (__builtin_expect(object->energy <= 0, 0)) {
        disposeOfDead(object);
        continue;
      }
      object->heading = object->nextHeading;
      object->speed = object->nextSpeed;
      const unsigned steps = object->stepFraction + object->speed;
      object->stepFraction = static_cast<uint8_t>(steps % 32u);
      const int pixels = static_cast<int>(steps / 32u);
      if (__builtin_expect(pixels != 0, 1)) {
        // Headings are 0..7 by construction; the mask keeps a damaged record inside the step table.
        const int heading = object->heading & 7;
        const int oldX = object->x;
        const int oldY = object->y;
        const int newX = oldX + pixels * headingDx[heading];
        const int newY = oldY + pixels * headingDy[heading];
        // The record starts in the walked cell, so the new position is on the torus and in that cell when it
        // differs from the old one in the low three bits only (a negative one differs in the sign bits).
        if (__builtin_expect(static_cast<unsigned>((newX ^ oldX) | (newY ^ oldY)) >= CELL_SIZE, 0)) {
          pushMoved(s, object, newX, newY);
          goto spawning;
        }
        object->x = static_cast<int16_t>(newX);
        object->y = static_cast<int16_t>(newY);
      }
      *tail = object;
      tail = &object->next;
    spawning:
      if (__builtin_expect(mayBeSpawning(object), 0)) {
        tail = spawnAfter(s, object, tail, walkedCell);
      }
    } while (++next != end);
    *tail = nullptr;
  }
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

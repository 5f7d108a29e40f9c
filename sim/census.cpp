// The census of a turn: the animals within the action radius of an object, read from the cell lists
// directly or from a per-tick index of the animals of every cell.
#include <new>

#include "sim/engine.h"

// One animal of the index. Positions and cell lists do not change during the interaction pass, so a
// copy taken at its start, in scan order, answers every census of the pass exactly as the lists would.
struct CensusEntry {
  WorldObject* object;
  int16_t x;
  int16_t y;
  uint8_t kind;
};

static CensusEntry* censusIndex = nullptr;
static WorldObject** scanOrder = nullptr;  // every object of the cells, in scan order
static int scanCount = 0;
static int censusCapacity = 0;
static int cellStart[CELL_ROWS * CELL_COLUMNS + 1];

void reserveCensusIndex(int capacity) {
  if (capacity <= censusCapacity) {
    return;
  }
  CensusEntry* bigger = new (std::nothrow) CensusEntry[capacity];
  WorldObject** order = new (std::nothrow) WorldObject*[capacity];
  if (bigger == nullptr || order == nullptr) {
    delete[] bigger;
    delete[] order;
    return;  // the census keeps reading the cell lists
  }
  releaseCensusIndex();
  censusIndex = bigger;
  scanOrder = order;
  censusCapacity = capacity;
}

void releaseCensusIndex() {
  delete[] censusIndex;
  delete[] scanOrder;
  censusIndex = nullptr;
  scanOrder = nullptr;
  scanCount = 0;
  censusCapacity = 0;
}

int buildCensusIndex() {
  scanCount = 0;
  if (environment.population + environment.plantCount > censusCapacity) {
    return -1;
  }
  int n = 0;
  int objects = 0;
  int cell = 0;
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      cellStart[cell++] = n;
      for (WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        if (objects >= censusCapacity) {
          return -1;
        }
        scanOrder[objects++] = o;
        if (o->speciesIndex == PLANT_INDEX) {
          continue;
        }
        // The index serves the two slots that take part in a run; anything else reads the lists.
        if (n >= censusCapacity || o->speciesIndex >= ACTIVE_SLOTS) {
          return -1;
        }
        censusIndex[n++] = CensusEntry{o, o->x, o->y, o->speciesIndex};
      }
    }
  }
  cellStart[cell] = n;
  scanCount = objects;
  return 0;
}

WorldObject* const* indexedScanOrder(int* count) {
  *count = scanCount;
  return scanOrder;
}

// Calls visit(row, column, shifted x, shifted y) for the nine cells around the object, in census order.
// A cell whose nearest pixel is already beyond the radius (a corner cell, mostly) holds nobody the census
// would record, so it is not walked at all.
template <typename Visit>
static inline void forNineCells(const WorldObject* object, int radius, Visit visit) {
  const int cx = object->x / CELL_SIZE;
  const int cy = object->y / CELL_SIZE;
  const int px = object->x % CELL_SIZE;
  const int py = object->y % CELL_SIZE;
  const int nearestDx[3] = {px + 1, 0, CELL_SIZE - px};
  const int nearestDy[3] = {py + 1, 0, CELL_SIZE - py};
  for (int dr = -1; dr <= 1; dr++) {
    int row = cy + dr;
    int oy = object->y;
    if (row < 0) {
      row = CELL_ROWS - 1;
      oy += WORLD_HEIGHT;
    } else if (row >= CELL_ROWS) {
      row = 0;
      oy -= WORLD_HEIGHT;
    }
    for (int dc = -1; dc <= 1; dc++) {
      if (nearestDx[dc + 1] + nearestDy[dr + 1] > radius) {
        continue;
      }
      int column = cx + dc;
      int ox = object->x;
      if (column < 0) {
        column = CELL_COLUMNS - 1;
        ox += WORLD_WIDTH;
      } else if (column >= CELL_COLUMNS) {
        column = 0;
        ox -= WORLD_WIDTH;
      }
      visit(row, column, ox, oy);
    }
  }
}

// Appends w to its kind's list when it lies within the radius and the list has room. The distance test
// takes no branch: its outcome depends on positions, which the processor cannot guess. The slot after
// the last entry may be written with an animal that is not counted; only counted entries are ever read.
static inline void record(WorldObject* w, int kind, int dx, int dy, int radius) {
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  const int count = neighbourCount[kind];
  if (count < CENSUS_LIMIT) {
    const bool near = (dx <= CELL_SIZE) & (dy <= CELL_SIZE) & (dx + dy <= radius);
    neighbours[kind][count] = w;
    neighbourCount[kind] = count + near;
  }
}

// The index's census of one range for the two active slots, with both counts held in registers.
static inline void recordRange(int first, int last, int ox, int oy, int radius, int& count0, int& count1) {
  int c0 = count0;
  int c1 = count1;
  for (const CensusEntry* e = censusIndex + first; e != censusIndex + last; e++) {
    int dx = ox - e->x;
    int dy = oy - e->y;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    const bool near = (dx <= CELL_SIZE) & (dy <= CELL_SIZE) & (dx + dy <= radius);
    // Pick and put back the count of the entry's slot with masks: the slots alternate unpredictably.
    const int kind = e->kind;
    const int mask = -kind;
    int c = c0 ^ ((c0 ^ c1) & mask);
    if (c < CENSUS_LIMIT) {
      neighbours[kind][c] = e->object;
      c += near;
    }
    c0 ^= (c0 ^ c) & ~mask;
    c1 ^= (c1 ^ c) & mask;
  }
  count0 = c0;
  count1 = c1;
}

static void clearCounts() {
  for (int i = 0; i < CENSUS_KINDS; i++) {
    neighbourCount[i] = 0;
  }
}

void takeCensus(const WorldObject* object) {
  clearCounts();
  const int radius = simulation.settings.actionRadius;
  forNineCells(object, radius, [radius](int row, int column, int ox, int oy) {
    for (WorldObject* w = environment.cells[row][column]; w != nullptr; w = w->next) {
      if (w->speciesIndex != PLANT_INDEX) {
        record(w, w->speciesIndex, ox - w->x, oy - w->y, radius);
      }
    }
  });
}

void takeIndexedCensus(const WorldObject* object) {
  clearCounts();
  const int radius = simulation.settings.actionRadius;
  int count0 = 0;
  int count1 = 0;
  const int cx = object->x / CELL_SIZE;
  if (cx == 0 || cx == CELL_COLUMNS - 1) {
    // A column wraps: each cell is walked with its own shift.
    forNineCells(object, radius, [&](int row, int column, int ox, int oy) {
      const int cell = row * CELL_COLUMNS + column;
      recordRange(cellStart[cell], cellStart[cell + 1], ox, oy, radius, count0, count1);
    });
  } else {
    // The three cells of a row lie next to each other in the index, in census order: one walk per row.
    // Walking the corner cells as well changes nothing, since nobody in them passes the distance test.
    const int cy = object->y / CELL_SIZE;
    for (int dr = -1; dr <= 1; dr++) {
      int row = cy + dr;
      int oy = object->y;
      if (row < 0) {
        row = CELL_ROWS - 1;
        oy += WORLD_HEIGHT;
      } else if (row >= CELL_ROWS) {
        row = 0;
        oy -= WORLD_HEIGHT;
      }
      const int cell = row * CELL_COLUMNS + cx;
      recordRange(cellStart[cell - 1], cellStart[cell + 2], object->x, oy, radius, count0, count1);
    }
  }
  neighbourCount[0] = count0;
  neighbourCount[1] = count1;
}

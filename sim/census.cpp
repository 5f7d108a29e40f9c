// The census of a turn: the animals within the action radius of an object, read from the cell lists
// directly or from a per-tick index of the animals of every cell.
#include <bit>
#include <cstring>
#include <new>

#include "sim/engine.h"

// The index of the animals of every cell, taken at the start of the interaction pass. Positions and cell
// lists do not change during that pass, so a copy taken at its start, in scan order, answers every census
// of the pass exactly as the lists would. The animals of each active slot are kept apart, each slot's in
// scan order: a census appends an animal only to its own slot's list, so walking one slot's animals in scan
// order fills that list exactly as walking all of them would. Positions and records are separate arrays,
// so that the distance test reads positions only, several at a time.
constexpr int INDEX_KINDS = 4;  // slots 0 and 1, plants, any other slot (which the index cannot serve)
constexpr int CELL_COUNT = CELL_ROWS * CELL_COLUMNS;
static int16_t* indexX[INDEX_KINDS];
static int16_t* indexY[INDEX_KINDS];
static WorldObject** indexObject[INDEX_KINDS];
static WorldObject** scanOrder = nullptr;  // every object of the cells, in scan order
static int scanCount = 0;
static int censusCapacity = 0;
// cellStart[k][c]: the first entry of slot k in cell c (row * CELL_COLUMNS + column); one more at the end.
static int cellStart[ACTIVE_SLOTS][CELL_COUNT + 1];
// scanStart[c]: the first object of cell c in scanOrder; one more at the end.
static int scanStart[CELL_COUNT + 1];

// The index kind of every speciesIndex: the active slots, plants, and the rest.
static const struct KindTable {
  uint8_t kind[256];
  constexpr KindTable() : kind() {
    for (int i = 0; i < 256; i++) {
      kind[i] = static_cast<uint8_t>(i < ACTIVE_SLOTS ? i : (i == PLANT_INDEX ? 2 : 3));
    }
  }
} kindOf;

static void freeIndexArrays() {
  for (int k = 0; k < INDEX_KINDS; k++) {
    delete[] indexX[k];
    delete[] indexY[k];
    delete[] indexObject[k];
    indexX[k] = nullptr;
    indexY[k] = nullptr;
    indexObject[k] = nullptr;
  }
  delete[] scanOrder;
  scanOrder = nullptr;
}

void reserveCensusIndex(int capacity) {
  if (capacity <= censusCapacity) {
    return;
  }
  // The distance test reads NEAR_LANES entries at once: spare entries at the end keep a block starting
  // at any entry inside the arrays.
  const int room = capacity + NEAR_LANES;
  int16_t* x[INDEX_KINDS] = {};
  int16_t* y[INDEX_KINDS] = {};
  WorldObject** object[INDEX_KINDS] = {};
  bool failed = false;
  for (int k = 0; k < INDEX_KINDS; k++) {
    // Value-initialised: the spare entries are read (and then ignored) by the distance test.
    x[k] = new (std::nothrow) int16_t[room]();
    y[k] = new (std::nothrow) int16_t[room]();
    object[k] = new (std::nothrow) WorldObject*[room]();
    failed = failed || x[k] == nullptr || y[k] == nullptr || object[k] == nullptr;
  }
  WorldObject** order = new (std::nothrow) WorldObject*[capacity];
  if (failed || order == nullptr) {
    for (int k = 0; k < INDEX_KINDS; k++) {
      delete[] x[k];
      delete[] y[k];
      delete[] object[k];
    }
    delete[] order;
    return;  // the census keeps reading the cell lists
  }
  releaseCensusIndex();
  for (int k = 0; k < INDEX_KINDS; k++) {
    indexX[k] = x[k];
    indexY[k] = y[k];
    indexObject[k] = object[k];
  }
  scanOrder = order;
  censusCapacity = capacity;
}

void releaseCensusIndex() {
  freeIndexArrays();
  scanCount = 0;
  censusCapacity = 0;
}

int buildCensusIndex() {
  scanCount = 0;
  if (environment.population + environment.plantCount > censusCapacity) {
    return -1;
  }
  int n[INDEX_KINDS] = {0, 0, 0, 0};
  int objects = 0;
  WorldObject* const* heads = &environment.cells[0][0];
  for (int cell = 0; cell < CELL_COUNT; cell++) {
    cellStart[0][cell] = n[0];
    cellStart[1][cell] = n[1];
    scanStart[cell] = objects;
    for (WorldObject* o = heads[cell]; o != nullptr; o = o->next) {
      if (objects >= censusCapacity) {
        return -1;
      }
      scanOrder[objects++] = o;
      // Every object goes to the arrays of its kind without a branch; only the slots' are read back.
      const int kind = kindOf.kind[o->speciesIndex];
      const int at = n[kind];
      indexX[kind][at] = o->x;
      indexY[kind][at] = o->y;
      indexObject[kind][at] = o;
      n[kind] = at + 1;
    }
  }
  // The index serves the two slots that take part in a run; animals of any other slot read the lists.
  if (n[3] != 0) {
    return -1;
  }
  cellStart[0][CELL_COUNT] = n[0];
  cellStart[1][CELL_COUNT] = n[1];
  scanStart[CELL_COUNT] = objects;
  scanCount = objects;
  return 0;
}

unsigned nearMaskScalar(const int16_t* xs, const int16_t* ys, int ox, int oy, int radius) {
  unsigned mask = 0;
  for (int lane = 0; lane < NEAR_LANES; lane++) {
    int dx = ox - xs[lane];
    int dy = oy - ys[lane];
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? -dy : dy;
    const bool near = (dx <= CELL_SIZE) & (dy <= CELL_SIZE) & (dx + dy <= radius);
    mask |= static_cast<unsigned>(near) << lane;
  }
  return mask;
}

// The distance test of one census, prepared once for the object's x and the radius; probeMask tests a block
// of NEAR_LANES entries against it for the object's (shifted) y.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
// Eight 16-bit lanes, the width every x86-64 processor has.
typedef short Lanes __attribute__((vector_size(16)));
typedef char Bytes __attribute__((vector_size(16)));

struct Probe {
  Lanes x;
  Lanes limit;
  int wide;  // radius beyond 8: both differences must be tested as well
};

static inline Probe makeProbe(int ox, int radius) {
  // Differences and sums stay far inside 16 bits: positions are 0..271 and the object's shifted
  // position lies within one world width or height of them. A radius beyond 16 answers as 16 (both
  // differences are at most 8 then), one below 0 as -1 (nobody is near).
  const short limit = static_cast<short>((radius < -1 ? -1 : (radius > 16 ? 16 : radius)) + 1);
  Probe probe;
  probe.x = Lanes{} + static_cast<short>(ox);
  probe.limit = Lanes{} + limit;
  probe.wide = radius > CELL_SIZE;
  return probe;
}

static inline unsigned probeMask(const Probe& probe, int oy, const int16_t* xs, const int16_t* ys) {
  Lanes x;
  Lanes y;
  std::memcpy(&x, xs, sizeof x);
  std::memcpy(&y, ys, sizeof y);
  const Lanes dx0 = probe.x - x;
  const Lanes dy0 = static_cast<short>(oy) - y;
  // Absolute values as the larger of the difference and its negation.
  const Lanes dx = dx0 > -dx0 ? dx0 : -dx0;
  const Lanes dy = dy0 > -dy0 ? dy0 : -dy0;
  Lanes near = (dx + dy) < probe.limit;
  if (probe.wide) {
    // Within a radius of 8 or less the sum test implies both of these.
    near &= (dx <= CELL_SIZE) & (dy <= CELL_SIZE);
  }
  // Lanes of all ones or all zeros, packed to bytes; the byte signs make the mask.
  const Bytes packed = __builtin_ia32_packsswb128(near, near);
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(packed)) & 0xFFu;
}
#else
struct Probe {
  int x;
  int radius;
};

static inline Probe makeProbe(int ox, int radius) {
  return Probe{ox, radius};
}

static inline unsigned probeMask(const Probe& probe, int oy, const int16_t* xs, const int16_t* ys) {
  return nearMaskScalar(xs, ys, probe.x, oy, probe.radius);
}
#endif

unsigned nearMask(const int16_t* xs, const int16_t* ys, int ox, int oy, int radius) {
  return probeMask(makeProbe(ox, radius), oy, xs, ys);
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

// A stretch of one slot's index entries (whole cells, in census order) and the object's position as
// shifted for them.
struct Segment {
  int first;
  int last;
  int ox;
  int oy;
};

// The segments of the census of object for slot kind, in census order: one per row, the three cells of a
// row lying next to each other in the index, or one per cell where a column wraps. Walking a corner cell
// changes nothing: whoever in it passes the distance test is taken in the order the cell lists give.
static inline int censusSegments(const WorldObject* object, int kind, Segment* segments) {
  const int cx = object->x / CELL_SIZE;
  const int cy = object->y / CELL_SIZE;
  const int* start = cellStart[kind];
  int count = 0;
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
    if (cx > 0 && cx < CELL_COLUMNS - 1) {
      segments[count++] = Segment{start[cell - 1], start[cell + 2], object->x, oy};
      continue;
    }
    // A column wraps: each cell is walked with its own shift.
    for (int dc = -1; dc <= 1; dc++) {
      int column = cx + dc;
      int ox = object->x;
      if (column < 0) {
        column = CELL_COLUMNS - 1;
        ox += WORLD_WIDTH;
      } else if (column >= CELL_COLUMNS) {
        column = 0;
        ox -= WORLD_WIDTH;
      }
      const int c = row * CELL_COLUMNS + column;
      segments[count++] = Segment{start[c], start[c + 1], ox, oy};
    }
  }
  return count;
}

// The census of one slot: the animals of slot kind within the radius, in census order, into
// neighbours[kind], stopping once limit of them are found. Returns their number.
static inline int censusOfSlot(const WorldObject* object, int kind, int limit, int radius) {
  Segment segments[9];
  const int count = censusSegments(object, kind, segments);
  const int16_t* xs = indexX[kind];
  const int16_t* ys = indexY[kind];
  WorldObject* const* objects = indexObject[kind];
  WorldObject** out = neighbours[kind];
  int found = 0;
  for (int g = 0; g < count; g++) {
    const Segment& segment = segments[g];
    for (int base = segment.first; base < segment.last; base += NEAR_LANES) {
      unsigned near = probeMask(makeProbe(segment.ox, radius), segment.oy, xs + base, ys + base);
      if (segment.last - base < NEAR_LANES) {
        near &= (1u << (segment.last - base)) - 1u;
      }
      while (near != 0) {
        out[found++] = objects[base + std::countr_zero(near)];
        if (found >= limit) {
          return found;
        }
        near &= near - 1u;
      }
    }
  }
  return found;
}

void takeIndexedCensus(const WorldObject* object) {
  clearCounts();
  const int radius = simulation.settings.actionRadius;
  neighbourCount[0] = censusOfSlot(object, 0, CENSUS_LIMIT, radius);
  neighbourCount[1] = censusOfSlot(object, 1, CENSUS_LIMIT, radius);
}

// The rows of the census around each cell row: the index of the first cell of each of the rows above, at
// and below it (wrapped onto the grid), and the shift that brings the object's y next to that row.
static const struct CensusRows {
  int cell[CELL_ROWS][3];
  int shift[CELL_ROWS][3];
  constexpr CensusRows() : cell(), shift() {
    for (int cy = 0; cy < CELL_ROWS; cy++) {
      for (int dr = 0; dr < 3; dr++) {
        int row = cy + dr - 1;
        int by = 0;
        if (row < 0) {
          row = CELL_ROWS - 1;
          by = WORLD_HEIGHT;
        } else if (row >= CELL_ROWS) {
          row = 0;
          by = -WORLD_HEIGHT;
        }
        cell[cy][dr] = row * CELL_COLUMNS;
        shift[cy][dr] = by;
      }
    }
  }
} censusRows;

// The census of one slot over three rows of three cells each (entries first[r]..last[r]-1), the object's
// y shifted to oy[r]: as censusOfSlot, for an object whose column does not wrap.
static inline int censusOfThreeRows(int kind, int limit, const int* first, const int* last, const Probe& probe,
                                    const int* oy) {
  const int16_t* xs = indexX[kind];
  const int16_t* ys = indexY[kind];
  WorldObject* const* objects = indexObject[kind];
  WorldObject** out = neighbours[kind];
  int found = 0;
  const int n0 = last[0] - first[0];
  const int n1 = last[1] - first[1];
  const int n2 = last[2] - first[2];
  if ((n0 | n1 | n2) <= NEAR_LANES) {
    // Each row fits one block: the three masks make one word, whose bits are walked in census order.
    uint32_t near = probeMask(probe, oy[0], xs + first[0], ys + first[0]) & ((1u << n0) - 1u);
    near |= (probeMask(probe, oy[1], xs + first[1], ys + first[1]) & ((1u << n1) - 1u)) << NEAR_LANES;
    near |= (probeMask(probe, oy[2], xs + first[2], ys + first[2]) & ((1u << n2) - 1u)) << (2 * NEAR_LANES);
    while (near != 0 && found < limit) {
      const int bit = std::countr_zero(near);
      near &= near - 1u;
      out[found++] = objects[first[bit / NEAR_LANES] + bit % NEAR_LANES];
    }
    return found;
  }
  // A crowd: row by row, block by block.
  for (int r = 0; r < 3; r++) {
    for (int base = first[r]; base < last[r]; base += NEAR_LANES) {
      unsigned near = probeMask(probe, oy[r], xs + base, ys + base);
      if (last[r] - base < NEAR_LANES) {
        near &= (1u << (last[r] - base)) - 1u;
      }
      while (near != 0) {
        out[found++] = objects[base + std::countr_zero(near)];
        if (found >= limit) {
          return found;
        }
        near &= near - 1u;
      }
    }
  }
  return found;
}

void takeTurnCensus(const WorldObject* object) {
  const int radius = simulation.settings.actionRadius;
  const int s = object->speciesIndex;
  if (s >= ACTIVE_SLOTS) {
    // A plant weighs both slots in full.
    neighbourCount[0] = censusOfSlot(object, 0, CENSUS_LIMIT, radius);
    neighbourCount[1] = censusOfSlot(object, 1, CENSUS_LIMIT, radius);
    return;
  }
  // An animal's own slot counts up to three (itself and two friends): its active gene counts friends up
  // to two and JOIN follows one of the first three.
  neighbourCount[s] = censusOfSlot(object, s, OWN_SLOT_LIMIT, radius);
  neighbourCount[1 - s] = censusOfSlot(object, 1 - s, CENSUS_LIMIT, radius);
}

int indexedInteractionPass() {
  if (buildCensusIndex() != 0) {
    return -1;
  }
  const int radius = simulation.settings.actionRadius;
  for (int cy = 0; cy < CELL_ROWS; cy++) {
    for (int cx = 0; cx < CELL_COLUMNS; cx++) {
      const int cell = cy * CELL_COLUMNS + cx;
      int i = scanStart[cell];
      const int end = scanStart[cell + 1];
      if (i == end) {
        continue;
      }
      if (cx == 0 || cx == CELL_COLUMNS - 1) {
        // A column wraps: the census walks each cell with its own shift.
        for (; i < end; i++) {
          takeTurnCensus(scanOrder[i]);
          objectTurn(scanOrder[i]);
        }
        continue;
      }
      // Every object of the cell has the same three rows of three cells around it.
      int first[ACTIVE_SLOTS][3];
      int last[ACTIVE_SLOTS][3];
      int shift[3];
      for (int r = 0; r < 3; r++) {
        const int rowCell = censusRows.cell[cy][r] + cx;
        shift[r] = censusRows.shift[cy][r];
        for (int k = 0; k < ACTIVE_SLOTS; k++) {
          first[k][r] = cellStart[k][rowCell - 1];
          last[k][r] = cellStart[k][rowCell + 2];
        }
      }
      int someone[ACTIVE_SLOTS];
      for (int k = 0; k < ACTIVE_SLOTS; k++) {
        someone[k] = first[k][0] != last[k][0] || first[k][1] != last[k][1] || first[k][2] != last[k][2];
      }
      for (; i < end; i++) {
        WorldObject* object = scanOrder[i];
        const Probe probe = makeProbe(object->x, radius);
        const int oy[3] = {object->y + shift[0], object->y + shift[1], object->y + shift[2]};
        const int s = object->speciesIndex;
        if (s < ACTIVE_SLOTS) {
          // An animal's own slot counts up to three (itself and two friends): its active gene counts
          // friends up to two and JOIN follows one of the first three. Mostly nobody of the other slot is
          // around at all.
          const int o = 1 - s;
          neighbourCount[s] = censusOfThreeRows(s, OWN_SLOT_LIMIT, first[s], last[s], probe, oy);
          neighbourCount[o] = someone[o] ? censusOfThreeRows(o, CENSUS_LIMIT, first[o], last[o], probe, oy) : 0;
        } else {
          // A plant weighs both slots in full.
          neighbourCount[0] = someone[0] ? censusOfThreeRows(0, CENSUS_LIMIT, first[0], last[0], probe, oy) : 0;
          neighbourCount[1] = someone[1] ? censusOfThreeRows(1, CENSUS_LIMIT, first[1], last[1], probe, oy) : 0;
        }
        objectTurn(object);
      }
    }
  }
  return 0;
}

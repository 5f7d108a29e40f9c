// The census of a turn: the animals within the action radius of an object, read from the cell lists
// directly or from a per-tick index of the animals of every cell.
#include <bit>
#include <cstring>
#include <new>

#include "sim/engine.h"

// The index of the animals of every cell, taken at the start of the interaction pass. Positions and cell
// lists do not change during that pass, so a copy taken at its start, in scan order, answers every census
// of the pass exactly as the lists would. The index is kept as separate arrays (positions, slots, records)
// so that the distance test reads positions only, several at a time.
static int16_t* indexX = nullptr;
static int16_t* indexY = nullptr;
static uint8_t* indexKind = nullptr;
static WorldObject** indexObject = nullptr;
static WorldObject** scanOrder = nullptr;  // every object of the cells, in scan order
static int scanCount = 0;
static int censusCapacity = 0;
static int cellStart[CELL_ROWS * CELL_COLUMNS + 1];

static void freeIndexArrays() {
  delete[] indexX;
  delete[] indexY;
  delete[] indexKind;
  delete[] indexObject;
  delete[] scanOrder;
  indexX = nullptr;
  indexY = nullptr;
  indexKind = nullptr;
  indexObject = nullptr;
  scanOrder = nullptr;
}

void reserveCensusIndex(int capacity) {
  if (capacity <= censusCapacity) {
    return;
  }
  // The distance test reads NEAR_LANES entries at once: spare entries at the end keep a block starting
  // at any entry inside the arrays.
  const int room = capacity + NEAR_LANES;
  // Value-initialised: the spare entries are read (and then ignored) by the distance test.
  int16_t* x = new (std::nothrow) int16_t[room]();
  int16_t* y = new (std::nothrow) int16_t[room]();
  uint8_t* kind = new (std::nothrow) uint8_t[room]();
  WorldObject** object = new (std::nothrow) WorldObject*[room]();
  WorldObject** order = new (std::nothrow) WorldObject*[capacity];
  if (x == nullptr || y == nullptr || kind == nullptr || object == nullptr || order == nullptr) {
    delete[] x;
    delete[] y;
    delete[] kind;
    delete[] object;
    delete[] order;
    return;  // the census keeps reading the cell lists
  }
  releaseCensusIndex();
  indexX = x;
  indexY = y;
  indexKind = kind;
  indexObject = object;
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
        const int kind = o->speciesIndex;
        if (kind == PLANT_INDEX) {
          continue;
        }
        // The index serves the two slots that take part in a run; anything else reads the lists.
        if (kind >= ACTIVE_SLOTS) {
          return -1;
        }
        indexX[n] = o->x;
        indexY[n] = o->y;
        indexKind[n] = static_cast<uint8_t>(kind);
        indexObject[n] = o;
        n++;
      }
    }
  }
  cellStart[cell] = n;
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

#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
// Eight 16-bit lanes, the width every x86-64 processor has.
typedef short Lanes __attribute__((vector_size(16)));
typedef char Bytes __attribute__((vector_size(16)));

unsigned nearMask(const int16_t* xs, const int16_t* ys, int ox, int oy, int radius) {
  Lanes x;
  Lanes y;
  std::memcpy(&x, xs, sizeof x);
  std::memcpy(&y, ys, sizeof y);
  // Differences and sums stay far inside 16 bits: positions are 0..271 and the object's shifted
  // position lies within one world width or height of them. A radius beyond 16 answers as 16 (both
  // differences are at most 8 then), one below 0 as -1 (nobody is near).
  const short limit = static_cast<short>((radius < -1 ? -1 : (radius > 16 ? 16 : radius)) + 1);
  const Lanes dx0 = static_cast<short>(ox) - x;
  const Lanes dy0 = static_cast<short>(oy) - y;
  // Absolute values as the larger of the difference and its negation.
  const Lanes dx = dx0 > -dx0 ? dx0 : -dx0;
  const Lanes dy = dy0 > -dy0 ? dy0 : -dy0;
  Lanes near = (dx + dy) < limit;
  if (radius > CELL_SIZE) {
    // Within a radius of 8 or less the sum test implies both of these.
    near &= (dx <= CELL_SIZE) & (dy <= CELL_SIZE);
  }
  // Lanes of all ones or all zeros, packed to bytes; the byte signs make the mask.
  const Bytes packed = __builtin_ia32_packsswb128(near, near);
  return static_cast<unsigned>(__builtin_ia32_pmovmskb128(packed)) & 0xFFu;
}
#else
unsigned nearMask(const int16_t* xs, const int16_t* ys, int ox, int oy, int radius) {
  return nearMaskScalar(xs, ys, ox, oy, radius);
}
#endif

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

// The index's census of entries first..last-1 (whole cells, in census order) for the two active slots.
// The distance test takes a block of entries at once; the near ones are then recorded in order. Returns 1
// once both lists are full, when nothing further can change the census.
static inline int recordRange(int first, int last, int ox, int oy, int radius, int* counts) {
  for (int base = first; base < last; base += NEAR_LANES) {
    if (counts[0] >= CENSUS_LIMIT && counts[1] >= CENSUS_LIMIT) {
      return 1;
    }
    unsigned near = nearMask(indexX + base, indexY + base, ox, oy, radius);
    if (last - base < NEAR_LANES) {
      near &= (1u << (last - base)) - 1u;
    }
    while (near != 0) {
      const int i = base + std::countr_zero(near);
      near &= near - 1u;
      const int kind = indexKind[i];
      const int count = counts[kind];
      if (count < CENSUS_LIMIT) {
        neighbours[kind][count] = indexObject[i];
        counts[kind] = count + 1;
      }
    }
  }
  return 0;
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
  int counts[ACTIVE_SLOTS] = {0, 0};
  const int cx = object->x / CELL_SIZE;
  if (cx == 0 || cx == CELL_COLUMNS - 1) {
    // A column wraps: each cell is walked with its own shift.
    forNineCells(object, radius, [&](int row, int column, int ox, int oy) {
      const int cell = row * CELL_COLUMNS + column;
      recordRange(cellStart[cell], cellStart[cell + 1], ox, oy, radius, counts);
    });
  } else {
    // The three cells of a row lie next to each other in the index, in census order. Walking the corner
    // cells as well changes nothing, since nobody in them passes the distance test.
    const int cy = object->y / CELL_SIZE;
    int first[3];
    int length[3];
    int oy[3];
    int longest = 0;
    for (int dr = 0; dr < 3; dr++) {
      int row = cy + dr - 1;
      oy[dr] = object->y;
      if (row < 0) {
        row = CELL_ROWS - 1;
        oy[dr] += WORLD_HEIGHT;
      } else if (row >= CELL_ROWS) {
        row = 0;
        oy[dr] -= WORLD_HEIGHT;
      }
      const int cell = row * CELL_COLUMNS + cx;
      first[dr] = cellStart[cell - 1];
      length[dr] = cellStart[cell + 2] - first[dr];
      longest = length[dr] > longest ? length[dr] : longest;
    }
    if (longest > NEAR_LANES) {
      // A crowd: row by row, block by block.
      for (int dr = 0; dr < 3; dr++) {
        if (recordRange(first[dr], first[dr] + length[dr], object->x, oy[dr], radius, counts) != 0) {
          break;
        }
      }
    } else {
      // Each row fits one block: the three masks make one word, whose bits are walked in census order.
      // One walk instead of three saves the processor a mispredicted loop end for every row.
      uint32_t near = 0;
      for (int dr = 0; dr < 3; dr++) {
        const unsigned lanes = (1u << length[dr]) - 1u;  // length is 0..8
        near |= (nearMask(indexX + first[dr], indexY + first[dr], object->x, oy[dr], radius) & lanes) << (8 * dr);
      }
      while (near != 0) {
        const int bit = std::countr_zero(near);
        near &= near - 1u;
        const int i = first[bit >> 3] + (bit & 7);
        const int kind = indexKind[i];
        const int count = counts[kind];
        if (count < CENSUS_LIMIT) {
          neighbours[kind][count] = indexObject[i];
          counts[kind] = count + 1;
        }
      }
    }
  }
  neighbourCount[0] = counts[0];
  neighbourCount[1] = counts[1];
}

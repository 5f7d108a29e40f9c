// The census of a turn: the animals within the action radius of an object, read from the cell lists
// directly or from a per-tick index of the animals of every cell.
#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "sim/engine.h"

// The index of the animals of every cell, taken at the start of the interaction pass. Positions and cell
// lists do not change during that pass, so a copy taken at its start, in scan order, answers every census
// of the pass exactly as the lists would.
//
// The animals of each active slot are kept apart, each slot's in scan order: a census appends an animal
// only to its own slot's list, so walking one slot's animals in scan order fills that list exactly as
// walking all of them would. The grid of cells is laid out with a border of copies: a copy of the last column
// in front of each row and of the first column behind it, positions shifted by the world's width, and a copy
// of the last row above the grid and of the first row below it, shifted by the world's height. The nine
// cells around any cell are then three stretches of the index, in census order, already shifted as the
// census shifts them.
//
// Positions are kept turned by 45 degrees, u = x + y and v = x - y: the distance |dx| + |dy| is the larger
// of |du| and |dv|, so the diamond of the radius becomes a square and the test two range checks. For a
// radius of 0..8 that is the whole rule (both differences are at most the radius then); any other radius,
// possible only in a damaged file, makes the census read the lists.
constexpr int INDEX_COLUMNS = CELL_COLUMNS + 2;  // the row's cells and the two copies
constexpr int INDEX_ROWS = CELL_ROWS + 2;        // the rows and the two copies
// Each row of the index ends in BLOCK entries far from everything: a block of the distance test that
// runs past the three cells of a row reads cells at least nine pixels away in x, then these, so it never
// finds anybody there and needs no trimming. The row's table of starts has one more place for them.
constexpr int INDEX_STRIDE = INDEX_COLUMNS + 1;
constexpr int INDEX_CELLS = INDEX_ROWS * INDEX_STRIDE;
constexpr int16_t FAR_AWAY = -30000;
// The distance test takes BLOCK entries at once; an entry is its u and v side by side.
constexpr int BLOCK = 4;
static int16_t* indexUV[ACTIVE_SLOTS];
static WorldObject** indexObject[ACTIVE_SLOTS];
static WorldObject** scanOrder = nullptr;  // every object of the cells, in scan order
// Where each object of scanOrder stands, worked out while the index is built: its bordered-grid entry and its
// turned position with the radius added (as the census takes it).
static ScanPlace* scanPlace = nullptr;
static int censusCapacity = 0;  // objects the index takes; a slot's arrays take four times as many
static int indexRoom = 0;       // entries of a slot's arrays, the spare block at the end excluded
// cellStart[k][(row + 1) * INDEX_STRIDE + column + 1]: the first entry of slot k in the cell (row, column)
// of the bordered grid, row -1..20 and column -1..34, then of the row's far entries; one more at the end.
static int cellStart[ACTIVE_SLOTS][INDEX_CELLS + 1];
static int scanCount = 0;  // objects in scanOrder
// What the interaction pass left behind, to tell whether its scan order still describes the cells: no record
// can join or leave the cells without moving the head of the free list or changing a count.
struct ScanStamp {
  bool valid;
  const WorldObject* freeList;
  const WorldObject* explosions;
  int population;
  int plantCount;
  int poolSize;
};
static ScanStamp scanStamp = {};

static void freeIndexArrays() {
  for (int k = 0; k < ACTIVE_SLOTS; k++) {
    delete[] indexUV[k];
    delete[] indexObject[k];
    indexUV[k] = nullptr;
    indexObject[k] = nullptr;
  }
  delete[] scanOrder;
  scanOrder = nullptr;
  delete[] scanPlace;
  scanPlace = nullptr;
}

void reserveCensusIndex(int capacity) {
  if (capacity <= censusCapacity) {
    return;
  }
  // An animal in a corner cell has three copies; the distance test reads BLOCK entries at once, and
  // spare entries at the end keep a block starting at any entry inside the arrays.
  const int room = 4 * capacity + INDEX_ROWS * BLOCK + BLOCK;
  int16_t* uv[ACTIVE_SLOTS] = {};
  WorldObject** object[ACTIVE_SLOTS] = {};
  bool failed = false;
  for (int k = 0; k < ACTIVE_SLOTS; k++) {
    // Value-initialised: the spare entries are read (and then ignored) by the distance test.
    uv[k] = new (std::nothrow) int16_t[2 * room]();
    object[k] = new (std::nothrow) WorldObject*[room]();
    failed = failed || uv[k] == nullptr || object[k] == nullptr;
  }
  WorldObject** order = new (std::nothrow) WorldObject*[capacity];
  ScanPlace* place = new (std::nothrow) ScanPlace[capacity];
  if (failed || order == nullptr || place == nullptr) {
    for (int k = 0; k < ACTIVE_SLOTS; k++) {
      delete[] uv[k];
      delete[] object[k];
    }
    delete[] order;
    delete[] place;
    return;  // the census keeps reading the cell lists
  }
  releaseCensusIndex();
  for (int k = 0; k < ACTIVE_SLOTS; k++) {
    indexUV[k] = uv[k];
    indexObject[k] = object[k];
  }
  scanOrder = order;
  scanPlace = place;
  censusCapacity = capacity;
  indexRoom = room - BLOCK;
}

void releaseCensusIndex() {
  forgetScanOrder();
  freeIndexArrays();
  censusCapacity = 0;
  indexRoom = 0;
}

// Appends the animals of one cell list to their slots' arrays, shifted by (dx, dy). -1 when a slot's
// arrays are full (a list longer than the pool: never in a sound world).
static inline int indexCopies(const WorldObject* head, int dx, int dy, int* n) {
  for (const WorldObject* o = head; o != nullptr; o = o->next) {
    const int k = o->speciesIndex;
    if (k >= ACTIVE_SLOTS) {
      continue;
    }
    const int at = n[k];
    if (at >= indexRoom) {
      return -1;
    }
    const int x = o->x + dx;
    const int y = o->y + dy;
    indexUV[k][2 * at] = static_cast<int16_t>(x + y);
    indexUV[k][2 * at + 1] = static_cast<int16_t>(x - y);
    indexObject[k][at] = const_cast<WorldObject*>(o);
    n[k] = at + 1;
  }
  return 0;
}

// Closes an index row (place INDEX_COLUMNS of indexRow) with its far entries. -1 when there is no room.
static inline int endIndexRow(int indexRow, int* n) {
  for (int k = 0; k < ACTIVE_SLOTS; k++) {
    cellStart[k][indexRow * INDEX_STRIDE + INDEX_COLUMNS] = n[k];
    if (n[k] + BLOCK > indexRoom) {
      return -1;
    }
    static const int16_t far[2 * BLOCK] = {FAR_AWAY, FAR_AWAY, FAR_AWAY, FAR_AWAY,
                                           FAR_AWAY, FAR_AWAY, FAR_AWAY, FAR_AWAY};
    std::memcpy(indexUV[k] + 2 * n[k], far, sizeof far);
    n[k] += BLOCK;
  }
  return 0;
}

// The copies of one row of cells (row of the grid, its positions shifted by dy), with the copies of its
// edge columns, into index row indexRow.
static int indexRowCopies(int row, int dy, int indexRow, int* n) {
  WorldObject* const* heads = environment.cells[row];
  for (int place = 0; place < INDEX_COLUMNS; place++) {
    const int at = indexRow * INDEX_STRIDE + place;
    cellStart[0][at] = n[0];
    cellStart[1][at] = n[1];
    const int column = place == 0 ? CELL_COLUMNS - 1 : (place == INDEX_COLUMNS - 1 ? 0 : place - 1);
    const int dx = place == 0 ? -WORLD_WIDTH : (place == INDEX_COLUMNS - 1 ? WORLD_WIDTH : 0);
    if (indexCopies(heads[column], dx, dy, n) != 0) {
      return -1;
    }
  }
  return endIndexRow(indexRow, n);
}

void forgetScanOrder() {
  scanStamp.valid = false;
}

WorldObject* const* scanOrderOfLastPass(int* count, const ScanPlace** places) {
  const Environment& env = environment;
  const ScanStamp& s = scanStamp;
  if (!s.valid || s.freeList != env.freeList || s.explosions != env.explosions ||
      s.population != env.population || s.plantCount != env.plantCount || s.poolSize != env.poolSize) {
    *count = 0;
    *places = nullptr;
    return nullptr;
  }
  *count = scanCount;
  *places = scanPlace;
  return scanOrder;
}

int buildCensusIndex() {
  forgetScanOrder();
  const int radius = simulation.settings.actionRadius;
  if (radius < 0 || radius > CELL_SIZE || environment.population + environment.plantCount > censusCapacity) {
    return -1;
  }
  int n[ACTIVE_SLOTS] = {0, 0};
  int objects = 0;
  if (indexRowCopies(CELL_ROWS - 1, -WORLD_HEIGHT, 0, n) != 0) {
    return -1;
  }
  for (int row = 0; row < CELL_ROWS; row++) {
    WorldObject* const* heads = environment.cells[row];
    int* start0 = &cellStart[0][(row + 1) * INDEX_STRIDE];
    int* start1 = &cellStart[1][(row + 1) * INDEX_STRIDE];
    start0[0] = n[0];
    start1[0] = n[1];
    if (indexCopies(heads[CELL_COLUMNS - 1], -WORLD_WIDTH, 0, n) != 0) {
      return -1;
    }
    for (int column = 0; column < CELL_COLUMNS; column++) {
      start0[column + 1] = n[0];
      start1[column + 1] = n[1];
      const int entry = (row + 1) * INDEX_STRIDE + column + 1;
      for (WorldObject* o = heads[column]; o != nullptr; o = o->next) {
        if (objects >= censusCapacity) {
          return -1;
        }
        const int u = o->x + o->y;
        const int v = o->x - o->y;
        scanOrder[objects] = o;
        scanPlace[objects] = {entry, {static_cast<int16_t>(u + radius), static_cast<int16_t>(v + radius)}};
        objects++;
        const int k = o->speciesIndex;
        if (k < ACTIVE_SLOTS) {
          const int at = n[k];
          indexUV[k][2 * at] = static_cast<int16_t>(u);
          indexUV[k][2 * at + 1] = static_cast<int16_t>(v);
          indexObject[k][at] = o;
          n[k] = at + 1;
        } else if (k != PLANT_INDEX) {
          // The index serves the two slots that take part in a run; animals of any other slot read the lists.
          return -1;
        }
      }
    }
    start0[INDEX_COLUMNS - 1] = n[0];
    start1[INDEX_COLUMNS - 1] = n[1];
    if (indexCopies(heads[0], WORLD_WIDTH, 0, n) != 0 || endIndexRow(row + 1, n) != 0) {
      return -1;
    }
  }
  if (indexRowCopies(0, WORLD_HEIGHT, INDEX_ROWS - 1, n) != 0) {
    return -1;
  }
  cellStart[0][INDEX_CELLS] = n[0];
  cellStart[1][INDEX_CELLS] = n[1];
  scanCount = objects;
  return 0;
}

unsigned squareMaskScalar(const int16_t* us, const int16_t* vs, int ou, int ov, int radius) {
  unsigned mask = 0;
  for (int lane = 0; lane < NEAR_LANES; lane++) {
    const int du = ou - us[lane];
    const int dv = ov - vs[lane];
    const bool near = (du >= -radius) & (du <= radius) & (dv >= -radius) & (dv <= radius);
    mask |= static_cast<unsigned>(near) << lane;
  }
  return mask;
}

// The distance test of a block: bit i set when entry i (u and v side by side) lies within the radius of the
// object. The object's turned position comes with the radius added to both coordinates, so that a
// difference in range is one unsigned comparison with twice the radius.
#if defined(__GNUC__) && defined(__x86_64__) && defined(__SSE2__)
// Eight 16-bit lanes, the width every x86-64 processor has: four entries.
typedef short Lanes __attribute__((vector_size(16)));
typedef int Pairs __attribute__((vector_size(16)));
typedef float PairSigns __attribute__((vector_size(16)));

static inline Lanes turnedLanes(int uPlusRadius, int vPlusRadius) {
  const short u = static_cast<short>(uPlusRadius);
  const short v = static_cast<short>(vPlusRadius);
  return Lanes{u, v, u, v, u, v, u, v};
}

// The same from a turned position stored as u and v side by side: one 32-bit load, four times over.
static inline Lanes placeLanes(const int16_t* uv) {
  int pair;
  std::memcpy(&pair, uv, sizeof pair);
  return reinterpret_cast<Lanes>(Pairs{pair, pair, pair, pair});
}

static inline unsigned blockMask(Lanes object, Lanes twiceRadius, const int16_t* entries) {
  Lanes block;
  std::memcpy(&block, entries, sizeof block);
  // Differences stay far inside 16 bits: turned positions, copies included, lie within -600..870.
  // A difference below -radius turns into a large unsigned value, which the saturating subtraction keeps.
  const Lanes beyond = __builtin_ia32_psubusw128(object - block, twiceRadius);
  // An entry is near when both its lanes are 0: its 32 bits all zero, then all ones; their signs make the
  // mask.
  const Pairs near = reinterpret_cast<Pairs>(beyond) == Pairs{};
  return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<PairSigns>(near)));
}
#else
struct Lanes {
  int u;
  int v;
};

static inline Lanes turnedLanes(int uPlusRadius, int vPlusRadius) {
  return Lanes{uPlusRadius, vPlusRadius};
}

static inline Lanes placeLanes(const int16_t* uv) {
  return Lanes{uv[0], uv[1]};
}

static inline unsigned blockMask(Lanes object, Lanes twiceRadius, const int16_t* entries) {
  unsigned mask = 0;
  for (int i = 0; i < BLOCK; i++) {
    const unsigned du = static_cast<uint16_t>(object.u - entries[2 * i]);
    const unsigned dv = static_cast<uint16_t>(object.v - entries[2 * i + 1]);
    mask |= static_cast<unsigned>(du <= static_cast<unsigned>(twiceRadius.u) &&
                                  dv <= static_cast<unsigned>(twiceRadius.v))
            << i;
  }
  return mask;
}
#endif

unsigned squareMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius) {
  int16_t entries[2 * NEAR_LANES];
  for (int i = 0; i < NEAR_LANES; i++) {
    entries[2 * i] = us[i];
    entries[2 * i + 1] = vs[i];
  }
  const Lanes object = turnedLanes(ou + radius, ov + radius);
  const Lanes twice = turnedLanes(2 * radius, 2 * radius);
  unsigned mask = 0;
  for (int b = 0; b < NEAR_LANES; b += BLOCK) {
    mask |= blockMask(object, twice, entries + 2 * b) << b;
  }
  return mask;
}

// The census of one slot around the cell whose bordered-grid entry is at: the animals within the radius of
// the turned position (u, v) (both plus the radius, as lanes), in census order, into neighbours[kind],
// stopping once limit of them are found. Returns their number.
static inline __attribute__((always_inline)) int censusAt(int kind, int at, int limit, Lanes object,
                                                          Lanes twiceRadius) {
  const int* start = cellStart[kind] + at;
  const int first[3] = {start[-INDEX_STRIDE - 1], start[-1], start[INDEX_STRIDE - 1]};
  const int count[3] = {start[-INDEX_STRIDE + 2] - first[0], start[2] - first[1],
                        start[INDEX_STRIDE + 2] - first[2]};
  const int16_t* entries = indexUV[kind];
  WorldObject* const* objects = indexObject[kind];
  WorldObject** out = neighbours[kind];
  int found = 0;
  if ((count[0] <= BLOCK) & (count[1] <= BLOCK) & (count[2] <= BLOCK)) {
    // Each row fits one block: the three masks make one word, whose bits are walked in census order.
    uint32_t near = blockMask(object, twiceRadius, entries + 2 * first[0]);
    near |= blockMask(object, twiceRadius, entries + 2 * first[1]) << BLOCK;
    near |= blockMask(object, twiceRadius, entries + 2 * first[2]) << (2 * BLOCK);
    WorldObject* const* rows[3] = {objects + first[0], objects + first[1], objects + first[2]};
    for (; near != 0; near &= near - 1u) {
      const int bit = std::countr_zero(near);
      out[found] = rows[bit / BLOCK][bit % BLOCK];
      if (++found == limit) {
        break;
      }
    }
    return found;
  }
  // A crowd: row by row, block by block.
  for (int r = 0; r < 3; r++) {
    const int last = first[r] + count[r];
    for (int base = first[r]; base < last; base += BLOCK) {
      unsigned near = blockMask(object, twiceRadius, entries + 2 * base);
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

// Set bits of a block's mask: a table, since a popcount instruction is not part of the baseline processor.
static constexpr uint8_t nearInBlock[1 << BLOCK] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};

// The number censusAt would find (the same blocks, counted instead of listed): the animals of the slot within
// the radius, at most limit.
static inline __attribute__((always_inline)) int countAt(int kind, int at, int limit, Lanes object,
                                                         Lanes twiceRadius) {
  const int* start = cellStart[kind] + at;
  const int first[3] = {start[-INDEX_STRIDE - 1], start[-1], start[INDEX_STRIDE - 1]};
  const int last[3] = {start[-INDEX_STRIDE + 2], start[2], start[INDEX_STRIDE + 2]};
  const int16_t* entries = indexUV[kind];
  if ((last[0] - first[0] <= BLOCK) & (last[1] - first[1] <= BLOCK) & (last[2] - first[2] <= BLOCK)) {
    const int found = nearInBlock[blockMask(object, twiceRadius, entries + 2 * first[0])] +
                      nearInBlock[blockMask(object, twiceRadius, entries + 2 * first[1])] +
                      nearInBlock[blockMask(object, twiceRadius, entries + 2 * first[2])];
    return found < limit ? found : limit;
  }
  // A count up to a limit does not depend on the order the rows are taken in: the object's own row, where
  // most of its neighbours are, comes first so that a crowd reaches the limit sooner.
  int found = 0;
  for (int r : {1, 0, 2}) {
    for (int base = first[r]; base < last[r]; base += BLOCK) {
      found += nearInBlock[blockMask(object, twiceRadius, entries + 2 * base)];
      if (found >= limit) {
        return limit;
      }
    }
  }
  return found;
}

// Whether any animal of the slot is in the nine cells around the bordered-grid entry at.
static inline int anyoneAt(int kind, int at) {
  const int* start = cellStart[kind] + at;
  return (start[-INDEX_STRIDE - 1] != start[-INDEX_STRIDE + 2]) | (start[-1] != start[2]) |
         (start[INDEX_STRIDE - 1] != start[INDEX_STRIDE + 2]);
}

static inline int gridEntry(const WorldObject* object) {
  // Positions are on the torus, never negative: unsigned divisions.
  return (static_cast<unsigned>(object->y) / CELL_SIZE + 1) * INDEX_STRIDE +
         static_cast<unsigned>(object->x) / CELL_SIZE + 1;
}

void takeIndexedCensus(const WorldObject* object) {
  clearCensusCounts();
  const int radius = simulation.settings.actionRadius;
  const int at = gridEntry(object);
  const Lanes turned = turnedLanes(object->x + object->y + radius, object->x - object->y + radius);
  for (int k = 0; k < ACTIVE_SLOTS; k++) {
    neighbourCount[k] = censusAt(k, at, CENSUS_LIMIT, turned, turnedLanes(2 * radius, 2 * radius));
  }
}

// A list a turn reads after the counts, kept out of line: few turns ask for one.
static __attribute__((noinline)) int fillListAt(int kind, int at, int limit, Lanes object,
                                                Lanes twiceRadius) {
  return censusAt(kind, at, limit, object, twiceRadius);
}

// The list a JOIN reads: the first OWN_SLOT_LIMIT animals of the slot that censusAt would list. When every
// row of the nine cells fits one block the three masks, taken as one word, are read off in census order
// right here; a crowd takes the general walk.
static inline __attribute__((always_inline)) void fillOwnList(int kind, int at, Lanes object,
                                                              Lanes twiceRadius) {
  const int* start = cellStart[kind] + at;
  const int first[3] = {start[-INDEX_STRIDE - 1], start[-1], start[INDEX_STRIDE - 1]};
  const int last[3] = {start[-INDEX_STRIDE + 2], start[2], start[INDEX_STRIDE + 2]};
  if (!((last[0] - first[0] <= BLOCK) & (last[1] - first[1] <= BLOCK) & (last[2] - first[2] <= BLOCK))) {
    fillListAt(kind, at, OWN_SLOT_LIMIT, object, twiceRadius);
    return;
  }
  const int16_t* entries = indexUV[kind];
  uint32_t near = blockMask(object, twiceRadius, entries + 2 * first[0]);
  near |= blockMask(object, twiceRadius, entries + 2 * first[1]) << BLOCK;
  near |= blockMask(object, twiceRadius, entries + 2 * first[2]) << (2 * BLOCK);
  WorldObject* const* objects = indexObject[kind];
  WorldObject** out = neighbours[kind];
  for (int found = 0; near != 0 && found < OWN_SLOT_LIMIT; near &= near - 1u) {
    const int bit = std::countr_zero(near);
    out[found++] = objects[first[bit / BLOCK] + bit % BLOCK];
  }
}

int indexedInteractionPass() {
  if (buildCensusIndex() != 0) {
    return -1;
  }
  const int radius = simulation.settings.actionRadius;
  const Lanes twiceRadius = turnedLanes(2 * radius, 2 * radius);
  const int count = scanCount;
  // A team needs at least one hunter, whatever the team size says. Foes are counted only as far as a turn
  // tells them apart: up to 2 for the active gene, and whether there are enough to hunt; a hunt then
  // counts them all as it lists them.
  const int teamSize = simulation.settings.teamSize;
  const int hunters = teamSize > 1 ? teamSize : 1;
  const int foeLimit = std::clamp(hunters, 3, CENSUS_LIMIT);
  // An animal's mutations are tested further only when one of its slot's rates is above the first draw.
  int highestRate[ACTIVE_SLOTS];
  for (int k = 0; k < ACTIVE_SLOTS; k++) {
    const Species& species = speciesTable[k];
    highestRate[k] =
        std::max({species.geneMutationRate, species.metabolismMutationRate, species.thresholdMutationRate});
  }
  for (int i = 0; i < count; i++) {
    WorldObject* object = scanOrder[i];
    const int at = scanPlace[i].at;
    const Lanes turned = placeLanes(scanPlace[i].uv);
    const int s = object->speciesIndex;
    // Counted only: the lists are filled when the turn reads one, which few turns do.
    if (s >= ACTIVE_SLOTS) {
      // A plant weighs both slots in full.
      neighbourCount[0] = anyoneAt(0, at) ? countAt(0, at, CENSUS_LIMIT, turned, twiceRadius) : 0;
      neighbourCount[1] = anyoneAt(1, at) ? countAt(1, at, CENSUS_LIMIT, turned, twiceRadius) : 0;
      objectTurn(object, [=](int kind) { fillListAt(kind, at, CENSUS_LIMIT, turned, twiceRadius); });
      continue;
    }
    // An animal's own slot counts up to three (itself and two friends): its active gene counts friends
    // up to two and JOIN follows one of the first three. Mostly nobody of the other slot is around.
    // Its turn is objectTurn's, with what the counts already tell: friends and foes are never negative and
    // the strongest other slot is the other active one.
    const int o = 1 - s;
    const int own = countAt(s, at, OWN_SLOT_LIMIT, turned, twiceRadius);
    const int foes = anyoneAt(o, at) ? countAt(o, at, foeLimit, turned, twiceRadius) : 0;
    const int friends = own > 0 ? own - 1 : 0;
    object->processed = 0;
    if (foes >= hunters) {
      const int all = fillListAt(o, at, CENSUS_LIMIT, turned, twiceRadius);
      huntAnimal(object, TurnCensus{own - 1, all, o});
      continue;
    }
    // Fewer foes than hunters: the count is exact.
    const TurnCensus census = {own - 1, foes, foes > 0 ? o : -1};
    payMetabolism(object);
    const int d = nextRandom(100);
    if (highestRate[s] > d) {
      mutationsAfterDraw(object, d);
    }
    const int allele = object->genes[(foes < 2 ? foes : 2) * 3 + friends];
    if (allele != CRUISE) {
      if (allele == JOIN) {
        fillOwnList(s, at, turned, twiceRadius);
      } else if (allele == SPLIT && foes > 0) {
        fillListAt(o, at, 2, turned, twiceRadius);  // SPLIT flees one of the first two
      }
      performAllele(object, allele, census);
    }
  }
  // Turns change no list: the scan order stays that of the cells until the movement pass.
  const Environment& env = environment;
  scanStamp = {true, env.freeList, env.explosions, env.population, env.plantCount, env.poolSize};
  return 0;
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

void clearCensusCounts() {
  for (int i = 0; i < CENSUS_KINDS; i++) {
    neighbourCount[i] = 0;
  }
}

void takeCensus(const WorldObject* object) {
  clearCensusCounts();
  const int radius = simulation.settings.actionRadius;
  forNineCells(object, radius, [radius](int row, int column, int ox, int oy) {
    for (WorldObject* w = environment.cells[row][column]; w != nullptr; w = w->next) {
      if (w->speciesIndex != PLANT_INDEX) {
        record(w, w->speciesIndex, ox - w->x, oy - w->y, radius);
      }
    }
  });
}

// The scan order and census index carried from tick to tick: room for them, the notes of the movement pass
// and of sprouting, and the writing of both from the notes.
#include "sim/fast/scan_index.h"

#include <bit>
#include <cstring>
#include <new>

#include "sim/fast/lanes.h"

#include "sim/fast/engine.h"

ScanIndex scanIndex;

static void freeArrays(ScanIndex& s) {
  delete[] s.entries[0];
  delete[] s.animals[0];
  for (int k = 0; k < kActiveSlots; k++) {
    s.entries[k] = nullptr;
    s.animals[k] = nullptr;
  }
  delete[] s.order;
  delete[] s.turned;
  delete[] s.census;
  delete[] s.kinNear;
  delete[] s.runs;
  s.order = nullptr;
  s.turned = nullptr;
  s.census = nullptr;
  s.kinNear = nullptr;
  s.runs = nullptr;
  s.capacity = 0;
  s.room = 0;
}

// Drops the notes and the scan order; the next pass takes the lists as they are.
void forgetScanOrder() {
  scanIndex.tracking = false;
  scanIndex.orderValid = false;
}

void reserveCensusIndex(int capacity) {
  ScanIndex& s = scanIndex;
  if (capacity <= s.capacity) {
    return;
  }
  // An animal in a corner cell has three copies, so a sound world needs four entries an animal; the walks of
  // the lists are bounded by the capacity, so that even lists that cross or loop cannot take more than six
  // (the objects, the copies of both edge columns, and the copies of two rows of those). Each row ends in far
  // entries, the distance test reads kFarEntries entries at once, and a spare block at the end keeps a block
  // starting at any entry inside.
  const int room = 6 * capacity + kIndexRows * kFarEntries + 2 * kFarEntries;
  ScanIndex fresh;
  // Value-initialised: the spare entries are read (and then ignored) by the distance test.
  fresh.entries[0] = new (std::nothrow) uint32_t[kActiveSlots * room]();
  fresh.animals[0] = new (std::nothrow) WorldObject*[kActiveSlots * room]();
  const bool failed = fresh.entries[0] == nullptr || fresh.animals[0] == nullptr;
  fresh.order = new (std::nothrow) WorldObject*[capacity];
  fresh.turned = new (std::nothrow) uint32_t[capacity];
  fresh.census = new (std::nothrow) uint8_t[capacity];
  fresh.kinNear = new (std::nothrow) uint32_t[capacity];
  fresh.runs = new (std::nothrow) CellRun[capacity + 1];
  if (failed || fresh.order == nullptr || fresh.turned == nullptr || fresh.census == nullptr ||
      fresh.kinNear == nullptr || fresh.runs == nullptr) {
    freeArrays(fresh);
    return;  // the census keeps reading the cell lists
  }
  freeArrays(s);
  for (int k = 0; k < kActiveSlots; k++) {
    s.entries[k] = fresh.entries[0];
    s.animals[k] = fresh.animals[0];
  }
  s.order = fresh.order;
  s.turned = fresh.turned;
  s.census = fresh.census;
  s.kinNear = fresh.kinNear;
  s.runs = fresh.runs;
  s.capacity = capacity;
  s.room = room;
  forgetScanOrder();
}

void releaseCensusIndex() {
  forgetScanOrder();
  freeArrays(scanIndex);
}

void beginScanNotes() {
  ScanIndex& s = scanIndex;
  // The filled cells are those the index was written from, the cells the pass walks: after it they hold
  // the records that stayed, and the cells the pass pushes records into are added to them.
  s.tracking = false;
  s.orderValid = false;
}

void endScanNotes() {
  ScanIndex& s = scanIndex;
  s.tracking = true;
  s.population = environment.population;
  s.plantCount = environment.plantCount;
  s.poolSize = environment.poolSize;
}

// Notes taken from the lists as they are.
static void notesFromLists() {
  ScanIndex& s = scanIndex;
  for (int row = 0; row < kCellRows; row++) {
    uint64_t bits = 0;
    for (int column = 0; column < kCellColumns; column++) {
      bits |= static_cast<uint64_t>(environment.cells[row][column] != nullptr) << column;
    }
    s.filledCells[row] = bits;
  }
}

// The next free entry of each slot, as a start pair: slot 0's in the low half, slot 1's in the high half.
static inline uint32_t slotPart(StartPair next, int k) {
  return static_cast<uint32_t>(next >> (32 * k));
}
constexpr StartPair kOneEntry[kActiveSlots] = {1, StartPair{1} << 32};

// Copies count entries (and their animals) from from to to, each moved by (du, dv) in turned coordinates. The
// halves of an entry wrap on their own, as packTurned wraps them, so a block of entries moves with one
// addition of 16-bit lanes. The last block may run up to three entries past the copy (with whatever follows
// the source, moved the same way): every copy is followed by far entries, which are written over them. The
// source lies before the copy, so no entry of it is written before it is read.
static void copyShifted(ScanIndex& s, uint32_t from, uint32_t to, uint32_t count, int du, int dv) {
  const uint32_t* source = s.entries[0] + from;
  uint32_t* target = s.entries[0] + to;
#if ZOA_X86_LANES
  const __m128i shift = _mm_set1_epi32(static_cast<int>(packTurned(du, dv)));
  for (uint32_t i = 0; i < count; i += 4) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_add_epi16(block, shift));
  }
#else
  for (uint32_t i = 0; i < count; i++) {
    const uint32_t e = source[i];
    target[i] = packTurned(static_cast<int16_t>(e) + du, static_cast<int16_t>(e >> 16) + dv);
  }
#endif
  // The animals two at a time, the last pair ending at the copy's last (it may write one animal again).
  WorldObject* const* sourceAnimals = s.animals[0] + from;
  WorldObject** targetAnimals = s.animals[0] + to;
  if (count < 2) {
    if (count != 0) {
      targetAnimals[0] = sourceAnimals[0];
    }
    return;
  }
  constexpr size_t pairBytes = 2 * sizeof(WorldObject*);
  for (uint32_t i = 0; i < count - 2; i += 2) {
    std::memcpy(targetAnimals + i, sourceAnimals + i, pairBytes);
  }
  std::memcpy(targetAnimals + count - 2, sourceAnimals + count - 2, pairBytes);
}

// Both slots' entries from first on (counts in count) copied at next, moved by (du, dv); returns the next
// entries past them.
static inline StartPair copyBoth(ScanIndex& s, StartPair first, StartPair count, int du, int dv,
                                 StartPair next) {
  // The cells at the world's edges are mostly empty.
  if (count != 0) {
    for (int k = 0; k < kActiveSlots; k++) {
      copyShifted(s, slotPart(first, k), slotPart(next, k), slotPart(count, k), du, dv);
    }
  }
  return next + count;
}

const uint32_t farBlock[kFarEntries] = {packTurned(kFarAway, kFarAway), packTurned(kFarAway, kFarAway),
                                        packTurned(kFarAway, kFarAway), packTurned(kFarAway, kFarAway),
                                        packTurned(kFarAway, kFarAway), packTurned(kFarAway, kFarAway),
                                        packTurned(kFarAway, kFarAway), packTurned(kFarAway, kFarAway)};

// Far entries at next for both slots; returns the next entries past them.
static inline StartPair appendFar(ScanIndex& s, StartPair next) {
  // The array is read once: for all the compiler knows, the first copy could write over the field.
  uint32_t* const entries = s.entries[0];
  std::memcpy(entries + slotPart(next, 0), farBlock, sizeof farBlock);
  std::memcpy(entries + slotPart(next, 1), farBlock, sizeof farBlock);
  return next + kFarEntries * (kOneEntry[0] + kOneEntry[1]);
}

// A copy of bordered index row from (its cells and copies) as index row to at next, moved by dy in y; returns
// the next entries past it.
static StartPair copyIndexRow(ScanIndex& s, int from, int to, int dy, StartPair next) {
  const StartPair* source = &s.cellStarts[from * kIndexStride];
  StartPair* target = &s.cellStarts[to * kIndexStride];
  const StartPair shift = next - source[0];
#if ZOA_X86_LANES
  static_assert(kIndexColumns % 2 == 0);
  const __m128i shifts = _mm_set1_epi64x(static_cast<long long>(shift));
  for (int place = 0; place < kIndexColumns; place += 2) {
    const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + place));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + place), _mm_add_epi64(pair, shifts));
  }
#else
  for (int place = 0; place < kIndexColumns; place++) {
    target[place] = source[place] + shift;
  }
#endif
  next = copyBoth(s, source[0], source[kIndexColumns] - source[0], dy, -dy, next);
  target[kIndexColumns] = next;
  return appendFar(s, next);
}

// Copies of the first column: both slots' entries from first on (counts in count) copied at next, moved right
// by the world's width; returns the next entries past them. A few entries a slot, the usual case, take one
// block of four each: the block may run past the copy (with whatever follows the source, moved the same way),
// and the far entries written after the copy go over that; the animals past the copy lie where far entries
// are, and nobody reads those.
static inline StartPair copyFirstColumn(ScanIndex& s, StartPair first, StartPair count, StartPair next) {
#if ZOA_X86_LANES
  constexpr StartPair fourEach = 4 | StartPair{4} << 32;
  if (((fourEach - count) & (StartPair{1} << 63 | StartPair{1} << 31)) == 0) {
    const __m128i shift = _mm_set1_epi32(static_cast<int>(packTurned(kWorldWidth, kWorldWidth)));
    uint32_t* const entries = s.entries[0];
    WorldObject** const animals = s.animals[0];
    for (int k = 0; k < kActiveSlots; k++) {
      const uint32_t from = slotPart(first, k);
      const uint32_t to = slotPart(next, k);
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + from));
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(animals + from));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(animals + from + 2));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(entries + to), _mm_add_epi16(block, shift));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(animals + to), low);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(animals + to + 2), high);
    }
    return next + count;
  }
#endif
  return copyBoth(s, first, count, kWorldWidth, kWorldWidth, next);
}

// Writes a start pair at places and the three after it: a gap of up to four places in one go (places past the
// gap are written again later).
static inline void fillFour(StartPair* places, StartPair value) {
  places[0] = value;
  places[1] = value;
  places[2] = value;
  places[3] = value;
}

// The number of the lowest set bit of bits, which is not 0.
static inline size_t lowestColumn(uint64_t bits) {
  return static_cast<size_t>(std::countr_zero(bits));
}

int buildScanIndex() {
  ScanIndex& s = scanIndex;
  s.orderValid = false;
  const int radius = simulation.settings.actionRadius;
  if (radius < 0 || radius > kCellSize || environment.population + environment.plantCount > s.capacity ||
      s.capacity < environment.poolSize) {
    s.tracking = false;
    return -1;
  }
  if (!(s.tracking && scanCountsMatch())) {
    notesFromLists();
  }
  s.tracking = false;
  // Main rows first, then the two copied rows at the end of the arrays (a census reads the three rows around
  // a cell through the table of starts, wherever they lie).
  s.turnedRadii = packTurned(radius, radius);
  uint32_t* const entries = s.entries[0];
  WorldObject** const animals = s.animals[0];
  WorldObject** const order = s.order;
  uint32_t* const turnedOf = s.turned;
  CellRun* run = s.runs;
  StartPair next = static_cast<StartPair>(s.room) << 32;  // slot 1's part of the arrays begins at room
  const int capacity = s.capacity;
  // The last object written, counted from the arrays' ends (-capacity is the first place): the walks end when
  // the next would be 0, past the end, so that a list longer than the pool is caught with one test.
  WorldObject** const orderEnd = order + capacity;
  uint32_t* const turnedEnd = turnedOf + capacity;
  intptr_t left = -static_cast<intptr_t>(capacity) - 1;
  // The copies of the last column that may still be written, all rows together.
  int copiesLeft = capacity;
  for (unsigned row = 0; row < kCellRows; row++) {
    const int indexRow = static_cast<int>(row) + 1;
    StartPair* const starts = &s.cellStarts[indexRow * kIndexStride];
    WorldObject* const* const heads = environment.cells[row];
    uint64_t filled = s.filledCells[row];
    // Place 0: the copy of the row's last column, shifted left by the world's width.
    starts[0] = next;
    for (const WorldObject* o = heads[kCellColumns - 1]; o != nullptr && --copiesLeft >= 0; o = o->next) {
      const unsigned k = o->speciesIndex;
      if (k < kActiveSlots) {
        const int x = o->x - kWorldWidth;
        const uint32_t n = k == 0 ? static_cast<uint32_t>(next) : static_cast<uint32_t>(next >> 32);
        entries[n] = packTurned(x + o->y, x - o->y);
        animals[n] = const_cast<WorldObject*>(o);
        next += k == 0 ? kOneEntry[0] : kOneEntry[1];
      }
    }
    // The first place whose start is not written yet is gapEnd - 3: a filled cell writes the four places from
    // there, the last of them gapEnd.
    size_t gapEnd = 4;
    const int rowAt = indexRow * kIndexStride + 1;
    while (filled != 0) {
      const size_t column = lowestColumn(filled);
      filled &= filled - 1;
      WorldObject* o = heads[column];
      if (o == nullptr) {
        // Every record of a walked cell left it: the notes keep only the cells that hold records.
        s.filledCells[row] &= ~(uint64_t{1} << column);
        continue;
      }
      fillFour(starts + gapEnd - 3, next);
      if (column >= gapEnd) {
        // A longer gap: four more places, then one at a time up to the cell's own, column + 1 (places past it
        // are written again later).
        fillFour(starts + gapEnd + 1, next);
        for (size_t c = gapEnd + 4; c <= column; c++) {
          starts[c + 1] = next;
        }
      }
      gapEnd = column + 5;
      *run++ = {rowAt + static_cast<int>(column), capacity + 1 + static_cast<int>(left)};
      do {
        if (++left == 0) {
          goto cannotServe;  // a list longer than the pool
        }
        // u is never negative here (nor 2^16 or more), so this is packTurned(u, v), and the radius goes into
        // both halves with one addition.
        const uint32_t e = static_cast<uint32_t>(o->x) * s.turnX + static_cast<uint32_t>(o->y) * s.turnY;
        orderEnd[left] = o;
        if (o->speciesIndex == 0) {
          const uint32_t n = static_cast<uint32_t>(next);
          entries[n] = e;
          animals[n] = o;
          next += kOneEntry[0];
        } else {
          if (o->speciesIndex == 1) {
            const uint32_t n = static_cast<uint32_t>(next >> 32);
            entries[n] = e;
            animals[n] = o;
            next += kOneEntry[1];
          } else if (o->speciesIndex != kPlantIndex) {
            // The index serves the two slots that take part in a run; animals of any other slot read the
            // lists.
            goto cannotServe;
          }
        }
        turnedEnd[left] = e + s.turnedRadii;
        o = o->next;
      } while (o != nullptr);
    }
    // The places from the gap on, up to kIndexColumns - 1, the copy of the first column. Up to three places
    // past it are written too, and again later: the start of the row's far entries and, at most, the first
    // two of the next index row.
    fillFour(starts + gapEnd - 3, next);
    for (size_t place = gapEnd + 1; place < kIndexColumns; place += 4) {
      fillFour(starts + place, next);
    }
    // The last place: a copy of the first column, shifted right by the world's width.
    const StartPair firstColumn = starts[2] - starts[1];
    if (firstColumn != 0) {
      next = copyFirstColumn(s, starts[1], firstColumn, next);
    }
    starts[kIndexColumns] = next;
    next = appendFar(s, next);
  }
  *run = {0, capacity + 1 + static_cast<int>(left)};
  // The copied rows are read by the census of the row they border alone: the copy of the last row above the
  // first, and of the first below the last.
  if (s.filledCells[0] != 0) {
    next = copyIndexRow(s, kCellRows, 0, -kWorldHeight, next);
  }
  if (s.filledCells[kCellRows - 1] != 0) {
    next = copyIndexRow(s, 1, kIndexRows - 1, kWorldHeight, next);
  }
  s.cellStarts[kIndexCells] = next;
  // A spare block past the end: the distance test may start a block at the last entry.
  appendFar(s, next);
  s.count = capacity + 1 + static_cast<int>(left);
  s.runCount = static_cast<int>(run - s.runs);
  return 0;
cannotServe:
  s.count = 0;
  s.runCount = 0;
  return -1;
}

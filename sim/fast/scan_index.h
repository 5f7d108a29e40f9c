// The objects of the cells in scan order and the census index over their positions, carried from the
// movement pass of one tick to the interaction pass of the next.
//
// The movement pass keeps note of the cells that hold records once it is done (and sprouting adds its cells).
// At the start of the next interaction pass the lists of those cells give the scan order and the index
// without a look at the empty ones. When anything else has changed the cells, the notes are dropped
// (forgetScanOrder) and the next pass looks at every cell.
#pragma once

#include <cstdint>

#include "sim/world.h"

// The census index is a grid of cells with a border of copies: a copy of the last column in front of each
// row and of the first column behind it, positions shifted by the world's width, and a copy of the last row
// above the grid and of the first row below it, shifted by the world's height. The nine cells around any cell
// are then three stretches of the index, in census order, already shifted as the census shifts them.
constexpr int kIndexColumns = kCellColumns + 2;  // the row's cells and the two copies
constexpr int kIndexRows = kCellRows + 2;        // the rows and the two copies
// Each row of the index ends in kFarEntries entries far from everything: a block of the distance test that
// runs past the three cells of a row reads cells at least nine pixels away in x, then these, so it never
// finds anybody there and needs no trimming. The row's table of starts has one more place for them.
constexpr int kFarEntries = 8;
constexpr int kIndexStride = kIndexColumns + 1;
constexpr int kIndexCells = kIndexRows * kIndexStride;
constexpr int16_t kFarAway = -30000;

// Positions are kept turned by 45 degrees, u = x + y and v = x - y: the distance |dx| + |dy| is the larger of
// |du| and |dv|, so the diamond of the radius becomes a square and the test two range checks. An entry holds
// u in its low 16 bits and v in its high 16 bits.
constexpr uint32_t packTurned(int u, int v) {
  return static_cast<uint32_t>(static_cast<uint16_t>(u)) | static_cast<uint32_t>(static_cast<uint16_t>(v))
                                                               << 16;
}

// A block of entries far from everything (positions kFarAway, kFarAway).
extern const uint32_t farBlock[kFarEntries];

// A cell that holds objects: its entry in the bordered grid and its first object in the scan order (its last
// is the one before the next run's first).
struct CellRun {
  int at;
  int begin;
};

// The cell number (row * kCellColumns + column) of each entry of the bordered grid that is a cell of the
// world.
struct CellNumbers {
  uint16_t of[kIndexCells];
};
constexpr CellNumbers makeCellNumbers() {
  CellNumbers numbers{};
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      numbers.of[(row + 1) * kIndexStride + column + 1] = static_cast<uint16_t>(row * kCellColumns + column);
    }
  }
  return numbers;
}
inline constexpr CellNumbers cellNumbers = makeCellNumbers();

// The starts of both active slots' entries in one cell of the bordered grid: slot 0 in the low 32 bits, slot
// 1 in the high 32 bits. Both halves grow along a row, so subtracting two of them gives both slots' counts.
typedef uint64_t StartPair;

struct ScanIndex {
  int capacity = 0;  // objects the arrays take
  // The scan order the last interaction pass worked on: each object, its turned position (the action radius
  // added to both halves, as the census takes it) and, for an animal, its census (its kin up to three in the
  // high bits, its foes up to 31 in the low five), cut into the runs of its cells; one more run at the end
  // marks where the last ends.
  WorldObject** order = nullptr;
  uint32_t* turned = nullptr;
  uint8_t* census = nullptr;
  uint32_t* kinNear = nullptr;  // an animal's near kin as census bits (see the census), 0 when not kept
  int count = 0;
  // The factors that turn a position: x * turnX + y * turnY is packTurned(x + y, x - y) while x + y is at
  // least 0 and below 2^16. They are read from memory rather than written as constants so that each is one
  // multiplication: a constant factor would be expanded into shifts, additions and copies, which take more
  // instructions and registers in the walk of the lists.
  uint32_t turnX = 0x10001;
  uint32_t turnY = 0xFFFF0001;
  // The action radius in both halves of a turned position, set by buildScanIndex. It is read from memory in
  // the walk of the lists for the same reason: a register for it would be taken from the walk of the cells.
  uint32_t turnedRadii = 0;
  CellRun* runs = nullptr;
  int runCount = 0;
  // The census index: per active slot, the animals of every cell of the bordered grid. cellStarts[(row + 1) *
  // kIndexStride + column + 1] holds the slots' first entries in the cell (row, column), row -1..20 and
  // column -1..34; place kIndexColumns of a row starts its far entries; one more at the end. Both slots share
  // one pair of arrays, slot 1's part from place room on; the starts count from the arrays' beginning, so
  // entries[k] + start is slot k's entry either way.
  uint32_t* entries[kActiveSlots] = {};
  WorldObject** animals[kActiveSlots] = {};
  int room = 0;  // entries a slot takes, its spare block at the end included
  StartPair cellStarts[kIndexCells + 1] = {};
  // The notes: the cells (bit = column) that hold records, or held them when the scan order was written.
  uint64_t filledCells[kCellRows] = {};
  bool tracking = false;    // the notes name every cell that holds records
  bool orderValid = false;  // the scan order describes the cells as they are
  // The counts when the notes or the order were last brought up to date: a record cannot join or leave the
  // cells without changing one of them.
  int population = 0;
  int plantCount = 0;
  int poolSize = 0;
  const WorldObject* freeList = nullptr;
  const WorldObject* explosions = nullptr;
};

extern ScanIndex scanIndex;

// Whether the counts still match those of the last update.
inline bool scanCountsMatch() {
  const ScanIndex& s = scanIndex;
  return s.population == environment.population && s.plantCount == environment.plantCount &&
         s.poolSize == environment.poolSize;
}

// Pushes a record into cell (row, column) in the movement pass: it goes in front of the cell's list. A cell
// that held no records joins the filled cells (the others are among them: a cell that held records when the
// scan order was written is, and so is one that had a push).
inline void pushIntoCell(WorldObject* object, unsigned row, unsigned column) {
  WorldObject** const head = &environment.cells[row][column];
  WorldObject* const first = *head;
  object->next = first;
  *head = object;
  if (first == nullptr) {
    scanIndex.filledCells[row] |= uint64_t{1} << column;
  }
}

// Writes the scan order and the census index from the lists of the noted cells, or of every cell when the
// notes do not describe the cells. -1 when the index cannot serve (no room, an animal of a slot beyond the
// two active ones, a radius outside 0..8): the pass then reads the lists.
int buildScanIndex();
// Starts the notes of a movement pass (the scan order is about to become stale).
void beginScanNotes();
// Ends them: the notes now describe the cells.
void endScanNotes();
// Sprouting after the movement pass: whether the notes still describe the cells (they are dropped when they
// do not), asked once before the plants of a tick sprout; then the cell of each plant sprouted (already linked
// at the head of its cell, on the torus).
inline bool keepScanNotesForSprouts() {
  ScanIndex& s = scanIndex;
  if (s.tracking && !scanCountsMatch()) {
    s.tracking = false;
  }
  return s.tracking;
}
inline void noteSproutedAt(unsigned row, unsigned column) {
  ScanIndex& s = scanIndex;
  s.filledCells[row] |= uint64_t{1} << column;
  s.plantCount++;
}

// The fast movement pass over the scan order of the interaction pass, one record at a time, and the fast
// engine's sprouting. Both agree with the plain ones (sim/rules/passes.cpp, sim/rules/sprouting.cpp).
#include <bit>
#include <cstddef>
#include <cstring>

#include "sim/fast/engine.h"
#include "sim/fast/move_blocks.h"
#include "sim/fast/scan_index.h"

// The pass in the order the interaction pass found the records, each cell list rebuilt as it goes. Walking
// the lists would meet the same records in the same order: a record moved or born into a later cell is
// pushed at its head and marked processed, so the walk of that cell skips it, and the records the walk
// handles are exactly those the cell held before the pass. So a cell ends up as the records pushed into it
// (newest first) followed by those of its own that stayed, each newborn of its own right after its parent.
// A push goes in front of its cell's list at once. The cell's own part of the list links its records in scan
// order, the last one's next field null, until the walk of the cell changes it: as long as every record stays
// and no newborn joins them the walk leaves the links as they are, and from the first record that leaves (or
// the first birth) on it links the rest anew.

// A record's x and y lie side by side: the pass reads and writes them as one 32-bit word, x in the half of
// the word that holds the first of the two in memory. The step of one pixel in each heading is kept packed
// the same way, so one multiplication and one addition step both coordinates. An addition that takes x below
// zero borrows from y; the halves then differ from the old position in more than the low three bits, as does
// a coordinate that leaves the torus, and such a step leaves the walked cell.
static_assert(offsetof(WorldObject, y) == offsetof(WorldObject, x) + 2);
constexpr unsigned kXShift = std::endian::native == std::endian::little ? 0 : 16;
constexpr unsigned kYShift = 16 - kXShift;
// The bits of a packed position above the three that tell the pixel within its cell.
constexpr uint32_t kCellBits = ~((uint32_t{kCellSize - 1} << kXShift) | (uint32_t{kCellSize - 1} << kYShift));

// The steps of the pass by a record's heading byte. The steps take every value of the byte: a damaged heading
// steps as its low three bits say.
struct MoveTables {
  uint32_t steps[256];
};
static MoveTables makeMoveTables() {
  MoveTables tables{};
  for (int value = 0; value < 256; value++) {
    const int heading = value & 7;
    tables.steps[value] = (static_cast<uint32_t>(headingDx[heading]) << kXShift) +
                          (static_cast<uint32_t>(headingDy[heading]) << kYShift);
  }
  return tables;
}
static const MoveTables moveTables = makeMoveTables();

inline uint32_t packedPosition(const WorldObject* object) {
  uint32_t position;
  std::memcpy(&position, reinterpret_cast<const unsigned char*>(object) + offsetof(WorldObject, x),
              sizeof position);
  return position;
}
inline void setPackedPosition(WorldObject* object, uint32_t position) {
  std::memcpy(reinterpret_cast<unsigned char*>(object) + offsetof(WorldObject, x), &position,
              sizeof position);
}

// A step that leaves the walked cell, from the packed sum of the old position and the step: the position is
// brought back onto the torus and the record pushed into its new cell. (A position that leaves the cell's
// block of eight pixels in x or y lands, wrapped or not, in another cell: a step is at most 15 pixels, and
// the torus is more than two cells wide and high.)
__attribute__((always_inline)) inline void pushMoved(WorldObject* object, uint32_t moved) {
  // Each coordinate's sum is within -15..286, so the word read as a signed number is the low sum plus 65536
  // times the high one (a low sum below zero borrowed from the high half): the low sum is the word's low
  // half, and the high one is the word rounded to the nearest multiple of 65536.
  const int low = static_cast<int16_t>(moved);
  const int high = (static_cast<int32_t>(moved) + 0x8000) >> 16;
  const int newX = kXShift == 0 ? low : high;
  const int newY = kXShift == 0 ? high : low;
  const unsigned x = static_cast<unsigned>(wrapCoordinate(newX, kWorldWidth));
  const unsigned y = static_cast<unsigned>(wrapCoordinate(newY, kWorldHeight));
  object->x = static_cast<int16_t>(x);
  object->y = static_cast<int16_t>(y);
  pushIntoCell(object, y / kCellSize, x / kCellSize);
}

// The spawning test of a record that may spawn, in the cell of run; a child in that cell goes right after its
// parent (the new tail is returned), another is pushed into its cell.
__attribute__((noinline)) static WorldObject** spawnAfter(WorldObject* parent, WorldObject** tail,
                                                          const CellRun* run) {
  WorldObject* const child = spawnChild(parent);
  if (child == nullptr) {
    return tail;
  }
  const unsigned row = static_cast<unsigned>(child->y) / kCellSize;
  const unsigned column = static_cast<unsigned>(child->x) / kCellSize;
  if (row * kCellColumns + column == cellNumbers.of[run->at]) {
    *tail = child;
    return &child->next;
  }
  pushIntoCell(child, row, column);
  return tail;
}

// The head of the list of each entry of the bordered grid of the scan order that is a cell of the world.
struct CellHeads {
  WorldObject** of[kIndexCells];
};
static constexpr CellHeads makeCellHeads() {
  CellHeads heads{};
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      heads.of[(row + 1) * kIndexStride + column + 1] = &environment.cells[row][column];
    }
  }
  return heads;
}
static constexpr CellHeads cellHeads = makeCellHeads();

// The movement step of a live record of the walked cell (movementStep): true when the record stays in the
// cell, false when it left (it is then pushed into its new cell).
// Speed and heading lie side by side as next speed and next heading do: one copy takes both.
static_assert(offsetof(WorldObject, heading) == offsetof(WorldObject, speed) + 1 &&
              offsetof(WorldObject, nextHeading) == offsetof(WorldObject, nextSpeed) + 1);
__attribute__((always_inline)) inline bool stepStaysInCell(WorldObject* object) {
  const uint8_t speed = object->nextSpeed;
  const uint8_t heading = object->nextHeading;
  std::memcpy(&object->speed, &object->nextSpeed, 2);
  const unsigned steps = object->stepFraction + speed;
  object->stepFraction = static_cast<uint8_t>(steps % 32u);
  const int pixels = static_cast<int>(steps / 32u);
  // (A step of no pixels writes the position back as it was.)
  const uint32_t position = packedPosition(object);
  const uint32_t moved = position + static_cast<uint32_t>(pixels) * moveTables.steps[heading];
  // The record starts in the walked cell, so it stays there when the position changed in the low three bits
  // of each coordinate only.
  if (((moved ^ position) & kCellBits) != 0) {
    pushMoved(object, moved);
    return false;
  }
  setPackedPosition(object, moved);
  return true;
}

// The link to a record of the walked cell that its list still holds: from the cell's head, past the pushes
// and the records before it.
static WorldObject** linkTo(const CellRun* run, const WorldObject* object) {
  WorldObject** link = cellHeads.of[run->at];
  while (*link != object) {
    link = &(*link)->next;
  }
  return link;
}

// The rest of a run, from next on (not its end), once the cell's list no longer holds the records as they
// were: those that stay are linked anew behind tail.
__attribute__((always_inline)) inline void walkRelinking(const CellRun* run, WorldObject* const* next,
                                                         WorldObject* const* const end, WorldObject** tail) {
  do {
    WorldObject* const object = *next;
    object->processed = 1;
    if (object->energy <= 0) {
      disposeOfDead(object);
      continue;
    }
    if (stepStaysInCell(object)) {
      *tail = object;
      tail = &object->next;
    }
    if (mayBeSpawning(object)) {
      tail = spawnAfter(object, tail, run);
    }
  } while (++next != end);
  *tail = nullptr;
}

static void movementPassOverScanOrder() {
  ScanIndex& s = scanIndex;
  beginScanNotes();
  const CellRun* run = s.runs;
  // Runs are never empty, and the one after the last begins at the end of the order.
  if (s.runCount > 0) {
    // Each run begins where the one before ends.
    WorldObject* const* next = s.order + run->begin;
    WorldObject* const* const last = s.order + s.count;
    do {
      WorldObject* const* const end = next + static_cast<unsigned>(run[1].begin - run->begin);
      // While every record stays, the list holds the run as it was.
      WorldObject** tail;
      do {
        WorldObject* const object = *next;
        object->processed = 1;
        if (object->energy <= 0) {
          tail = linkTo(run, object);
          disposeOfDead(object);
          goto relinking;
        }
        if (!stepStaysInCell(object)) {
          tail = linkTo(run, object);
          if (mayBeSpawning(object)) {
            tail = spawnAfter(object, tail, run);
          }
          goto relinking;
        }
        if (mayBeSpawning(object)) {
          tail = spawnAfter(object, &object->next, run);
          goto relinking;
        }
      } while (++next != end);
      goto nextRun;
    relinking:
      if (++next != end) {
        walkRelinking(run, next, end, tail);
        next = end;
      } else {
        *tail = nullptr;
      }
    nextRun:
      run++;
    } while (next != last);
  }
  endScanNotes();
}

static int wideMovesWanted = 1;

void useWideMovement(int on) {
  wideMovesWanted = on;
}

// Whether the scan order of the last interaction pass still describes the cells: nothing was taken from or
// returned to the pool, linked or counted since.
static bool scanOrderCurrent() {
  const ScanIndex& s = scanIndex;
  const Environment& env = environment;
  return s.orderValid && s.freeList == env.freeList && s.explosions == env.explosions && scanCountsMatch();
}

int fastMovementPass() {
  if (!scanOrderCurrent()) {
    return -1;
  }
  if (wideMovesWanted != 0 && scanIndex.count < kMarkedRecords && stepBlocksAvailable() != 0) {
    movementPassOverMarks();
  } else {
    movementPassOverScanOrder();
  }
  ageExplosionMarkers();
  return 0;
}

static void noteSprout(const Plant* plant) {
  noteSproutedAt(static_cast<unsigned>(plant->y) / kCellSize, static_cast<unsigned>(plant->x) / kCellSize);
}

void fastSproutPlants() {
  // The notes of the scan order take each plant's cell, as long as they describe the cells.
  plainSproutPlants(keepScanNotesForSprouts() ? noteSprout : nullptr);
}

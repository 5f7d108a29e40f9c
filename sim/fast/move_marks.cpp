// The movement pass after the blocks: the deaths, the pushes of the records that left their cells and the
// births, found from the marks of stepLiveRecords (sim/fast/move_blocks.cpp).
#include <bit>
#include <cstring>

#include "sim/fast/engine.h"
#include "sim/fast/move_blocks.h"
#include "sim/fast/scan_index.h"

// The movement pass (agrees with plainMovementPass) over the scan order after every live record has been
// stepped four at a time (stepLiveRecords). What is left: the deaths, the pushes of the records that left
// their cells, and the spawning tests of those rich enough to spawn while the world has room, in scan order.
// The lists are mended where they change: a record that dies or leaves is taken out of its cell's list where
// it is, and a newborn of the walked cell goes in right after its parent (in its place when the parent left).
// That gives each cell the list the walk of one record at a time (tick.cpp) builds: the pushes in front, then
// the records that stayed in scan order, each newborn after its parent. Whether the world has room changes
// only with a death or a birth, so the rich records are looked for only while it has.
static unsigned char moveMarks[kMarkedRecords / 4 + 8];
static uint32_t cellPairs[2 * kMarkedRecords];

// The cells' list heads by cell number (column + row * kCellColumns).
static inline WorldObject** cellHead(unsigned cell) {
  return &environment.cells[0][0] + cell;
}

// pushIntoCell by cell number, for a record whose position is in that cell.
__attribute__((always_inline)) inline void pushIntoCellNumbered(WorldObject* object, unsigned cell) {
  WorldObject** const head = cellHead(cell);
  WorldObject* const first = *head;
  object->next = first;
  *head = object;
  if (first == nullptr) {
    scanIndex.filledCells[static_cast<unsigned>(object->y) / kCellSize] |=
        uint64_t{1} << (static_cast<unsigned>(object->x) / kCellSize);
  }
}

// The spawning test of a record whose cell was cell, after its step: a newborn in that cell goes in at link
// (the link to the parent's successor), another is pushed into its cell. The link after the newborn is
// returned, or link when there is none or it went elsewhere.
__attribute__((noinline)) static WorldObject** spawnAt(WorldObject* parent, WorldObject** link,
                                                       unsigned cell) {
  WorldObject* const child = spawnChild(parent);
  if (child == nullptr) {
    return link;
  }
  const unsigned row = static_cast<unsigned>(child->y) / kCellSize;
  const unsigned column = static_cast<unsigned>(child->x) / kCellSize;
  if (row * kCellColumns + column == cell) {
    child->next = *link;
    *link = child;
    return &child->next;
  }
  pushIntoCell(child, row, column);
  return link;
}

// All ones while the world has room for a birth, else zero.
static inline uint64_t roomMask() {
  return environment.population < simulation.settings.maxTotalPop ? ~uint64_t{0} : 0;
}

// Eight bytes of the marks, from byte 8 * word on.
static inline uint64_t marksWord(unsigned word) {
  uint64_t marks;
  std::memcpy(&marks, moveMarks + 8 * word, sizeof marks);
  return marks;
}

// The marks of a word to look for: the records that die or leave (those that do not stay), and while the
// world has room the rich ones, each at the even bit of the record.
static inline uint64_t sought(uint64_t marks, uint64_t room) {
  return (~marks | ((marks >> 1) & room)) & 0x5555555555555555ull;
}

// The link to a marked record of the scan order: the list leads to it from the link last mended, from the
// record before it in the scan order (both in the same cell, or that one pushed into this cell last), or else
// from the head of the cell it was in, past the pushes and the records before it. (A record is in one list,
// and only one head or next field of the cells, the free list and the markers leads to it: whichever of these
// links holds the record is the one to mend.)
__attribute__((always_inline)) inline WorldObject** linkToMarked(WorldObject* const* order, unsigned at,
                                                                 WorldObject** mended) {
  WorldObject* const object = order[at];
  WorldObject** link = mended;
  if (*link != object) {
    link = &order[at - (at != 0 ? 1u : 0u)]->next;
    if (*link != object) {
      link = cellHead(cellPairs[2 * at]);
      while (*link != object) {
        link = &(*link)->next;
      }
    }
  }
  return link;
}

// Where the walk of the marks is: the word of the marks at hand and its marks still sought, the room for a
// birth, and the link last mended (it leads to the next record of its list).
struct MarkWalk {
  WorldObject* const* order;
  unsigned count;
  unsigned word;
  uint64_t marks;
  uint64_t bits;
  uint64_t room;
  WorldObject** mended;
};

// The walk while the world has room for a birth, until it is full again (true) or the marks end (false).
__attribute__((noinline)) static bool walkWithRoom(MarkWalk& w) {
  WorldObject* const* const order = w.order;
  for (;;) {
    while (w.bits == 0) {
      w.word++;
      w.marks = marksWord(w.word);
      w.bits = sought(w.marks, w.room);
    }
    const unsigned bit = static_cast<unsigned>(std::countr_zero(w.bits));
    const unsigned at = w.word * 32u + bit / 2u;
    if (at >= w.count) {
      return false;
    }
    w.bits &= w.bits - 1;
    WorldObject* const object = order[at];
    if (((w.marks >> bit) & 1u) != 0) {
      // A record that stayed, rich enough to spawn.
      if (mayBeSpawning(object)) {
        spawnAt(object, &object->next, cellPairs[2 * at]);
        w.room = roomMask();
        w.bits = sought(w.marks, w.room) & (~uint64_t{1} << bit);
      }
    } else {
      WorldObject** link = linkToMarked(order, at, w.mended);
      *link = object->next;
      if (object->energy <= 0) {
        object->processed = 1;
        disposeOfDead(object);
      } else {
        pushIntoCellNumbered(object, cellPairs[2 * at + 1]);
        if (mayBeSpawning(object)) {
          link = spawnAt(object, link, cellPairs[2 * at]);
        }
      }
      w.mended = link;
      w.room = roomMask();
      w.bits = sought(w.marks, w.room) & (~uint64_t{1} << bit);
    }
    if (w.room == 0) {
      return true;
    }
  }
}

void movementPassOverMarks() {
  static_assert(std::endian::native == std::endian::little, "the marks are read eight bytes at a time");
  ScanIndex& s = scanIndex;
  WorldObject* const* const order = s.order;
  const unsigned count = static_cast<unsigned>(s.count);
  beginScanNotes();
  stepLiveRecords(order, s.count, moveMarks, cellPairs);
  WorldObject* none = nullptr;
  MarkWalk w{order, count, 0, marksWord(0), 0, roomMask(), &none};
  w.bits = sought(w.marks, w.room);
  if (w.room != 0 && !walkWithRoom(w)) {
    endScanNotes();
    return;
  }
  // While the world is full nothing is born: the marks sought are the records that die or leave.
  unsigned word = w.word;
  uint64_t marks = w.marks;
  uint64_t bits = w.bits;
  WorldObject** mended = w.mended;
  for (;;) {
    while (bits == 0) {
      word++;
      marks = marksWord(word);
      bits = sought(marks, 0);
    }
    const unsigned bit = static_cast<unsigned>(std::countr_zero(bits));
    // Bit 2 * i stands for record i of the word's 32.
    const unsigned at = word * 32u + bit / 2u;
    if (at >= count) {
      break;
    }
    bits &= bits - 1;
    WorldObject* const object = order[at];
    WorldObject** const link = linkToMarked(order, at, mended);
    *link = object->next;
    mended = link;
    if (object->energy > 0) {
      pushIntoCellNumbered(object, cellPairs[2 * at + 1]);
      continue;
    }
    object->processed = 1;
    disposeOfDead(object);
    if (roomMask() != 0) {
      // The death made room.
      w.word = word;
      w.marks = marks;
      w.room = roomMask();
      w.bits = sought(marks, w.room) & (~uint64_t{1} << bit);
      w.mended = mended;
      if (!walkWithRoom(w)) {
        break;
      }
      word = w.word;
      marks = w.marks;
      bits = w.bits;
      mended = w.mended;
    }
  }
  endScanNotes();
}

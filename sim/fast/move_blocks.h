// The movement pass's steps of the live records of the scan order, four at a time (sim/fast/move_blocks.cpp).
#pragma once

#include <cstdint>

#include "sim/world.h"

// Whether the processor can take the blocks (256-bit lanes).
int stepBlocksAvailable();
// Steps every live record of order[0..count) (energy above zero) as the movement pass would (movementStep,
// and the spawn threshold of mayBeSpawning): it gets its new heading, speed, step fraction and position,
// brought back onto the torus (and its processed flag). The
// records are marked four to a byte: bit 2 * i of marks[k] is set when order[4 * k + i] stays in its cell
// (one that dies is left as it is, and neither it nor one that leaves is marked), bit 2 * i + 1 when it stays
// with the energy to spawn. Position count is left unmarked as one that leaves, and the places after it up to
// a multiple of 32 are marked as staying: marks takes count / 4 + 8 bytes. cellPairs[2 * i] is the cell
// order[i] was in before its step (column + row * kCellColumns), cellPairs[2 * i + 1] the one after; it takes
// twice count rounded up to a multiple of four.
void stepLiveRecords(WorldObject* const* order, int count, unsigned char* marks, uint32_t* cellPairs);
// The records the marks can take: the block path serves scan orders shorter than this.
constexpr int kMarkedRecords = 1 << 16;
// The movement pass over the scan order with the block path: every live record stepped by stepLiveRecords,
// then the records that die or leave their cells and those that may spawn walked in scan order.
void movementPassOverMarks();

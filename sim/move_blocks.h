// The movement pass's steps of the live records of the scan order, four at a time (sim/move_blocks.cpp).
#pragma once

#include <cstdint>

#include "sim/world.h"

// Whether the processor can take the blocks (256-bit lanes).
int stepBlocksAvailable();
// Steps every live record of order[0..count) (energy above zero) as the movement pass would: it gets its new
// heading, speed, step fraction and position, brought back onto the torus (and its processed flag). The
// records are marked four to a byte: bit i of marks[k] for order[4 * k + i] when it dies (it is left as it
// is) or leaves its cell, bit i + 4 when it stays with the energy to spawn. Position count is marked as one
// that leaves, and the bytes after it up to a multiple of eight are zero: marks takes count / 4 + 8 bytes.
// cellPairs[i] holds the cell order[i] was in before its step (column + row * CELL_COLUMNS) in its low 16
// bits, and the one after the step in its high 16 bits; it takes count rounded up to a multiple of four.
void stepLiveRecords(WorldObject* const* order, int count, unsigned char* marks, uint32_t* cellPairs);

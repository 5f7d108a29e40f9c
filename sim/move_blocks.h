// The movement pass's steps of the live records of the scan order, four at a time (sim/move_blocks.cpp).
#pragma once

#include <cstdint>

#include "sim/world.h"

// Whether the processor can take the blocks (256-bit lanes).
int stepBlocksAvailable();
// Steps every live record of order[0..count) (energy above zero) as the movement pass would: it gets its new
// heading, speed, step fraction and position, brought back onto the torus (and its processed flag). The
// records that die (left as they are) or leave their cells are marked in unlinked: bit i % 64 of
// unlinked[i / 64] for order[i]; the bit of position count is set too. Those that stay with the energy to
// spawn are marked likewise in rich. Both take count / 64 + 1 words. cells[i] is the cell order[i] was in
// before its step (column + row * CELL_COLUMNS); cells takes count rounded up to a multiple of four.
void stepLiveRecords(WorldObject* const* order, int count, uint64_t* unlinked, uint64_t* rich, uint32_t* cells);

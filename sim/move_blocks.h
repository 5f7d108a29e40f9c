// The movement pass's steps of the simple records of the scan order, four at a time (sim/move_blocks.cpp).
#pragma once

#include <cstdint>

#include "sim/world.h"

// Whether the processor can take the blocks (256-bit lanes).
int stepBlocksAvailable();
// Steps every record of order[0..count) that is alive and stays in its cell as the movement pass would: it
// gets its new heading, speed, step fraction and position (and its processed flag). The others are left as
// they are and marked in unstepped: bit i % 64 of unstepped[i / 64] for order[i]. The bit of position count
// is set too. The stepped records with the energy to spawn are marked likewise in rich. Both take count / 64
// + 1 words.
void stepSimpleRecords(WorldObject* const* order, int count, uint64_t* unstepped, uint64_t* rich);

// The movement pass's steps of the simple records of the scan order, four at a time (sim/move_blocks.cpp).
#pragma once

#include <cstdint>

#include "sim/world.h"

// Whether the processor can take the blocks (256-bit lanes).
int stepBlocksAvailable();
// Steps every simple record of order[0..count) as the movement pass would: a live record that stays in its
// cell and has too little energy to spawn gets its new heading, speed, step fraction and position (and its
// processed flag). The others are left as they are and marked: bit i % 64 of marks[i / 64] for order[i].
// The bit of position count is set too, and none between: marks takes count / 64 + 1 words.
void stepSimpleRecords(WorldObject* const* order, int count, uint64_t* marks);

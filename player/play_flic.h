// Playing an open animation on the player's machine: pacing by the fine clock, the ring-frame loop, the key.
#pragma once

#include <cstdint>

#include "player/flic_file.h"
#include "player/player_types.h"

// The clock units a frame of speed milliseconds stays on the screen: speed x rate / 1000, truncated, and
// never more than half the clock's range, so that deadlines compare correctly across its wrap.
uint32_t frameDelay(uint32_t speedMs, uint32_t rate);

// Plays flic (open, at its position) on machine (open) until a key is pressed: frame 1, then frame 2 to the
// ring frame over and over, each shown for the header's speed. The key is taken out of the buffer and 0
// returned; any failure returns its code at once (-2, -4, -6).
int playFlic(FlicFile& flic, PlayerMachine& machine);

// The two mascots that now and then walk across the environment while the main screen is idle.
#pragma once

#include <cstdint>

extern int mascotIndex;  // -1 none walking, 0 the first (blorbSprite), 1 the second (quillaSprite)
extern int mascotX;      // top-left corner of the walking mascot; -1 once it has left
extern int mascotY;
extern int mascotDrift;  // vertical drift -2..2 of this walk
extern uint32_t nextMascotTime;  // BIOS tick count after which a new walk may start
extern uint32_t tickNow;         // the tick count the idle loop read at its latest pass

// Start values: nobody walking, a walk may start at once.
void resetMascots();
// One pass of the idle loop: maybe start a walk, and move the walking mascot on when its step is due.
void stepMascot();

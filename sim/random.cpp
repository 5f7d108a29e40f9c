// The two linear congruential generators (simulation and idle animations) and the seeding of a run.
#include "sim/world.h"

uint16_t rngState = 8723;
uint16_t idleRngState = 8723;

void seedRandomFromClock(uint32_t clockTicks) {
  rngState = static_cast<uint16_t>(clockTicks);
}

// The idle generator steps exactly like nextRandom, on its own state.
int nextIdleRandom(uint16_t n) {
  idleRngState = advanceRandomState(idleRngState);
  return static_cast<int>((static_cast<uint32_t>(idleRngState) * n) >> 16);
}

void seedIdleRandomFromClock(uint32_t clockTicks) {
  idleRngState = static_cast<uint16_t>(clockTicks);
}

void seedSimulation(uint32_t clockTicks) {
  WorldSettings& s = simulation.settings;
  if (s.randomOn == 1) {
    seedRandomFromClock(clockTicks);
    for (int i = 0; i < 23; i++) {
      s.randomSeed = static_cast<int16_t>(nextRandom(10000));
    }
  }
  rngState = static_cast<uint16_t>(s.randomSeed);
}

// The simulation and idle generators: pinned sequences, bounds and the seeding of a run.
#include <gtest/gtest.h>

#include "sim/world.h"

// Each value is the high 16 bits of the new state times the bound: 38939 x 100 >> 16 = 59.
TEST(NextRandom, PinnedSequencesAndStates) {
  rngState = 1234;
  const int values[5] = {59, 53, 36, 62, 15};
  const uint16_t states[5] = {38939, 34838, 24167, 41082, 10259};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(nextRandom(100), values[i]);
    EXPECT_EQ(rngState, states[i]);
  }
  rngState = 8723;
  const int headings[5] = {1, 5, 3, 6, 5};
  for (int h : headings) {
    EXPECT_EQ(nextRandom(8), h);
  }
}

TEST(NextRandom, FarOffStateAndCycleOf32768) {
  rngState = 1234;
  for (int i = 0; i < 10000; i++) {
    nextRandom(100);
  }
  EXPECT_EQ(rngState, 3186);
  // Stepping with bound 1 returns to 1234 after 32768 steps; the limit of 65536 ends the loop
  // should it never return.
  rngState = 1234;
  int steps = 0;
  do {
    nextRandom(1);
    steps++;
  } while (rngState != 1234 && steps <= 65536);
  EXPECT_EQ(steps, 32768);
}

// Bounds 0 and 1 both return 0 but still move the state, so draw counts stay fixed whatever the
// bound.
TEST(NextRandom, BoundsZeroAndOneStillAdvance) {
  rngState = 1234;
  EXPECT_EQ(nextRandom(1), 0);
  EXPECT_EQ(rngState, 38939);
  EXPECT_EQ(nextRandom(0), 0);
  EXPECT_EQ(rngState, 34838);
  // The largest bound gives the high 16 bits of state x n.
  rngState = 1234;
  EXPECT_EQ(nextRandom(65535), (38939u * 65535u) >> 16);
}

TEST(NextRandom, IdleGeneratorHasItsOwnState) {
  rngState = 1234;
  idleRngState = 8723;
  EXPECT_EQ(nextIdleRandom(8), 1);
  EXPECT_EQ(rngState, 1234);
  // The idle state takes the low 16 bits of the clock, 0x10005 giving 5, and the simulation state
  // is untouched.
  seedIdleRandomFromClock(0x10005u);
  EXPECT_EQ(idleRngState, 5);
  EXPECT_EQ(rngState, 1234);
}

TEST(SeedSimulation, RandomOnDrawsANewSeedFromTheClock) {
  setSimulationDefaults();
  simulation.settings.randomOn = 1;
  seedSimulation(0x1234567u);  // low 16 bits 0x4567, then 23 draws of nextRandom(10000)
  EXPECT_EQ(simulation.settings.randomSeed, 8829);
  EXPECT_EQ(rngState, 8829);
  seedSimulation(0);
  EXPECT_EQ(simulation.settings.randomSeed, 2840);
}

// With randomOn 0 the clock is ignored: the stored seed becomes rngState and stays as it was.
TEST(SeedSimulation, RandomOffUsesTheStoredSeed) {
  setSimulationDefaults();
  simulation.settings.randomOn = 0;
  simulation.settings.randomSeed = 1234;
  seedSimulation(0x4567u);
  EXPECT_EQ(simulation.settings.randomSeed, 1234);
  EXPECT_EQ(rngState, 1234);
}

// Sprouting: ten draws a tick whatever happens, the plant limit and the three plant patterns.
#include "tests/sim/sim_fixture.h"

using PlantsTest = SimTest;

// Saves the live state, runs the given number of nextRandom(1) calls from the given state, reads
// where the generator ends and puts the saved state back, so an expected state can be worked out
// without disturbing the run under test.
static uint16_t stateAfterDraws(uint16_t state, int draws) {
  const uint16_t keep = rngState;
  rngState = state;
  for (int i = 0; i < draws; i++) {
    nextRandom(1);
  }
  const uint16_t result = rngState;
  rngState = keep;
  return result;
}

// Four calls on one environment at rate 100: ten plants per call until the limit of 25 lets the
// third call add only five and the fourth none.
TEST_F(PlantsTest, TenAttemptsAtRateHundredUntilTheLimit) {
  simulation.settings.plantSproutRate = 100;
  simulation.settings.plantMaxPop = 25;
  const int expected[] = {10, 20, 25, 25};
  for (int count : expected) {
    sproutPlants();
    EXPECT_EQ(environment.plantCount, count);
  }
  expectConsistent();
}

// Each case stops sprouting by a zero rate or a zero or negative limit, yet the state must still
// end ten draws past 1234, so the number of draws does not depend on whether a plant is made.
TEST_F(PlantsTest, NoSproutingStillDrawsTenNumbers) {
  struct {
    int rate, maxPop;
  } cases[] = {{0, 100}, {100, 0}, {100, -5}};
  for (const auto& c : cases) {
    simulation.settings.plantSproutRate = static_cast<int16_t>(c.rate);
    simulation.settings.plantMaxPop = static_cast<int16_t>(c.maxPop);
    rngState = 1234;
    sproutPlants();
    EXPECT_EQ(environment.plantCount, 0);
    EXPECT_EQ(rngState, stateAfterDraws(1234, 10));
  }
  // An empty pool: the draws are still made.
  simulation.settings.plantMaxPop = 100;
  // With no free record no plant can be made; the head is saved and put back afterwards so the
  // rest of the fixture sees the pool unchanged.
  WorldObject* keep = environment.freeList;
  environment.freeList = nullptr;
  rngState = 1234;
  sproutPlants();
  EXPECT_EQ(rngState, stateAfterDraws(1234, 10));
  environment.freeList = keep;
}

TEST_F(PlantsTest, PatternsKeepTheirAreas) {
  // Two x ranges and one y range per pattern: patterns 0 and -7 span the whole 272 by 160 world,
  // pattern 1 one square (both x ranges equal), pattern 2 two squares at the same height.
  struct {
    int pattern, x0, x1, x2, x3, y0, y1;
  } cases[] = {
      {0, 0, 271, 0, 271, 0, 159},
      {1, 121, 151, 121, 151, 65, 95},
      {2, 53, 83, 189, 219, 65, 95},
      {-7, 0, 271, 0, 271, 0, 159},  // an unknown pattern sprouts anywhere
  };
  simulation.settings.plantSproutRate = 100;
  simulation.settings.plantLifeSpan = 77;
  for (const auto& c : cases) {
    simulation.settings.plantPattern = static_cast<int16_t>(c.pattern);
    int left = 0;
    int right = 0;
    // Over 100 fresh environments, every plant must lie in an x range and the y range, hold
    // plantLifeSpan 77 as its energy and carry kPlantIndex.
    for (int round = 0; round < 100; round++) {
      resetEnvironment();
      sproutPlants();
      for (int row = 0; row < kCellRows; row++) {
        for (int column = 0; column < kCellColumns; column++) {
          for (const WorldObject* p = environment.cells[row][column]; p != nullptr; p = p->next) {
            const bool inLeft = p->x >= c.x0 && p->x <= c.x1;
            const bool inRight = p->x >= c.x2 && p->x <= c.x3;
            EXPECT_TRUE(inLeft || inRight) << "pattern " << c.pattern << " x " << p->x;
            EXPECT_TRUE(p->y >= c.y0 && p->y <= c.y1) << "pattern " << c.pattern << " y " << p->y;
            left += inLeft;
            right += inRight;
            EXPECT_EQ(p->energy, 77);
            EXPECT_EQ(p->speciesIndex, kPlantIndex);
          }
        }
      }
    }
    // More than 350 plants on each side shows that both groups of pattern 2 are used, not just
    // one.
    if (c.pattern == 2) {
      EXPECT_GT(left, 350);
      EXPECT_GT(right, 350);
    }
    expectConsistent();
  }
}

TEST_F(PlantsTest, TwoGroupsDrawXThenYThenTheGroup) {
  simulation.settings.plantSproutRate = 100;
  // A limit of 1 means only the first plant made counts, so the state is chosen by that attempt's
  // four draws: rate check, x offset of 31, y offset of 31, group of 100.
  simulation.settings.plantMaxPop = 1;
  simulation.settings.plantPattern = 2;
  findState([] {
    return nextRandom(100) < 100 && nextRandom(31) == 0 && nextRandom(31) == 30 && nextRandom(100) == 51;
  });
  sproutPlants();
  Species unused;
  // x offset 0 gives 68 - 15 = 53, y offset 30 gives 80 + 15 = 95, and group draw 51 moves it 136
  // right to 189; the next case uses 50, which stays in the left square.
  EXPECT_EQ(inspectObjectAt(68 - 15 + 136, 80 + 15, unused), kPlantIndex);
  findState([] {
    return nextRandom(100) < 100 && nextRandom(31) == 30 && nextRandom(31) == 0 && nextRandom(100) == 50;
  });
  resetEnvironment();
  sproutPlants();
  EXPECT_EQ(inspectObjectAt(68 + 15, 80 - 15, unused), kPlantIndex);
}

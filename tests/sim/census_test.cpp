// The census of a turn: perception distance across the torus edges, the limit of 30 and the best other slot.

#include "tests/sim/sim_fixture.h"

using CensusTest = SimTest;

struct DistanceCase {
  int x, y;    // the observer
  int wx, wy;  // the other animal
  int seen;
};

TEST_F(CensusTest, PerceptionDistanceAcrossTheEdges) {
  const DistanceCase cases[] = {
      {0, 0, 271, 159, 1},                         // diagonal neighbour across both edges
      {100, 50, 108, 50, 1},                       // dx 8
      {100, 50, 109, 50, 0},                       // dx 9
      {100, 50, 105, 54, 0},                       // dx 5 + dy 4 = 9 exceeds the radius
      {100, 50, 104, 54, 1},                       // sum 8
      {100, 50, 100, 42, 1},                       // dy 8
      {3, 80, 267, 80, 1},                         // across the left edge: dx 8
      {3, 80, 266, 80, 0},                         // dx 9
      {136, 157, 136, 5, 1},                       // across the bottom edge: dy 8
      {136, 157, 136, 6, 0}, {268, 2, 3, 155, 0},  // dx 7, dy 7 across both edges: sum 14
      {270, 1, 1, 158, 1},                         // dx 3, dy 3 across both edges
  };
  for (const DistanceCase& c : cases) {
    resetEnvironment();
    Animal* observer = addAnimal(0, c.x, c.y);
    addAnimal(0, c.wx, c.wy);
    takeCensus(observer);
    EXPECT_EQ(neighbourCount[0], 1 + c.seen) << c.x << "," << c.y << " sees " << c.wx << "," << c.wy;
    EXPECT_EQ(neighbours[0][0] == observer || neighbours[0][1] == observer, true);
    EXPECT_EQ(chooseBestSpecies(observer).friends, c.seen);
  }
}

TEST_F(CensusTest, AtMostThirtyOfOneSlotAreRecordedAndTheVictimIsHunted) {
  Animal* victim = addAnimal(1, 100, 100, 5000);
  for (int i = 0; i < 40; i++) {
    addAnimal(0, 100 + i % 5, 100 + i / 10);
  }
  takeCensus(victim);
  EXPECT_EQ(neighbourCount[0], kCensusLimit);
  EXPECT_EQ(neighbourCount[1], 1);
  const TurnCensus census = chooseBestSpecies(victim);
  EXPECT_EQ(census.best, 30);
  EXPECT_EQ(census.bestSpecies, 0);
  EXPECT_EQ(census.friends, 0);
  rngState = 1234;
  objectTurn(victim);
  EXPECT_EQ(victim->energy, 5000 - 4 * 1000);
  // The hunter was drawn from the 30 recorded: nextRandom(30) from 1234 is entry 17.
  EXPECT_EQ(neighbours[0][(38939u * 30u) >> 16]->energy, 2000);
}

TEST_F(CensusTest, PlantsAreNotCountedAndATieAtAPlantCostsOneDraw) {
  Plant* plant = addPlant(50, 50);
  addPlant(51, 50);
  Animal* a0 = addAnimal(0, 52, 50);
  Animal* a1 = addAnimal(1, 48, 50);
  takeCensus(plant);
  EXPECT_EQ(neighbourCount[kPlantIndex], 0);
  EXPECT_EQ(neighbourCount[0], 1);
  EXPECT_EQ(neighbourCount[1], 1);
  rngState = 1234;
  const TurnCensus census = chooseBestSpecies(plant);
  EXPECT_EQ(rngState, 38939);  // one draw for the tie
  EXPECT_EQ(census.bestSpecies, 0);
  EXPECT_EQ(census.best, 1);
  // The slot 0 animal eats it: the plant's own turn gives it the food.
  rngState = 1234;
  objectTurn(plant);
  EXPECT_EQ(a0->energy, 1100);
  EXPECT_EQ(a1->energy, 1000);
  EXPECT_EQ(plant->energy, 0);
}

TEST_F(CensusTest, AnAnimalSeesItsOwnSlotAsFriendsNotAsFoes) {
  Animal* a = addAnimal(1, 10, 10);
  addAnimal(1, 11, 10);
  addAnimal(1, 12, 10);
  addAnimal(0, 10, 12);
  takeCensus(a);
  rngState = 1234;
  const TurnCensus census = chooseBestSpecies(a);
  EXPECT_EQ(rngState, 1234);  // no tie, no draw
  EXPECT_EQ(census.friends, 2);
  EXPECT_EQ(census.best, 1);
  EXPECT_EQ(census.bestSpecies, 0);
}

TEST_F(CensusTest, TheIndexedCensusAgreesWithTheCellLists) {
  // Crowded corners and edges, a dense clump beyond the limit of 30, plants in between.
  rngState = 99;
  for (int i = 0; i < 400; i++) {
    const int slot = nextRandom(2);
    const int x = nextRandom(4) == 0 ? 130 + nextRandom(6)
                  : nextRandom(2)    ? nextRandom(12)
                                     : 262 + nextRandom(10);
    const int y = nextRandom(2) ? nextRandom(10) : 150 + nextRandom(10);
    addAnimal(slot, x, nextRandom(3) == 0 ? 80 + nextRandom(5) : y);
  }
  for (int i = 0; i < 100; i++) {
    addPlant(nextRandom(272), nextRandom(160));
  }
  ASSERT_EQ(buildCensusIndex(), 0);
  EXPECT_EQ(compareIndexedCensusWithLists("crowded edges"), 500);
}

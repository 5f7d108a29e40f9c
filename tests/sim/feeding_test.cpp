// Plants eaten, hunts, mutations, spawning, deaths, explosion markers and the effects they play.
#include <vector>

#include "tests/sim/sim_fixture.h"

// Effects handed to the playEffect hook, in order; the hook lambdas capture nothing, so the state
// they share lives in these file-scope statics.
static std::vector<int> played;
// What the effectPlaying hook reports: a test sets 1 to make the engine see an effect already
// playing.
static int effectBusy = 0;

class FeedingTest : public SimTest {
 protected:
  // The base setup runs first, then the recorders are cleared and the hooks installed, and
  // effectsOn is set so that every test here asks for effects.
  void SetUp() override {
    SimTest::SetUp();
    played.clear();
    effectBusy = 0;
    EngineServices hooks{};
    hooks.playEffect = [](int effect) { played.push_back(effect); };
    hooks.effectPlaying = [] { return effectBusy; };
    setEngineServices(hooks);
    effectsOn = 1;
  }
};

TEST_F(FeedingTest, PlantAgesAloneAndIsEatenByARandomAnimalOfTheBestSlot) {
  // Alone, the plant only ages during its turn: energy 5 becomes 4 and no effect plays.
  Plant* plant = addPlant(60, 60, 5);
  takeCensus(plant);
  objectTurn(plant);
  EXPECT_EQ(plant->energy, 4);
  EXPECT_TRUE(played.empty());

  Animal* a = addAnimal(1, 61, 60, 500);
  Animal* b = addAnimal(1, 62, 60, 19999);
  simulation.settings.plantFoodEnergy = 300;
  takeCensus(plant);
  // The found state makes the plant's draw nextRandom(2) give 1, so entry 1 of the two slot 1
  // neighbours eats it.
  findState([] { return nextRandom(2) == 1; });
  objectTurn(plant);
  EXPECT_EQ(plant->energy, 0);
  // Entry 1 of the census list: the list is walked from the cell's head, so b comes first.
  EXPECT_EQ(neighbours[1][1], a);
  EXPECT_EQ(a->energy, 800);
  EXPECT_EQ(b->energy, 19999);
  EXPECT_EQ(played, std::vector<int>{eatPlantEffect});
}

TEST_F(FeedingTest, FoodStopsAtTwentyThousandButTheGainBelowIsWhole) {
  Plant* plant = addPlant(60, 60);
  Animal* fat = addAnimal(0, 61, 60, 20000);
  simulation.settings.plantFoodEnergy = 9999;
  takeCensus(plant);
  effectBusy = 1;
  // fat is already at 20000, so it gains nothing, yet the plant is consumed.
  objectTurn(plant);
  EXPECT_EQ(fat->energy, 20000);
  EXPECT_EQ(plant->energy, 0);  // consumed all the same
  EXPECT_TRUE(played.empty());  // an effect was playing

  fat->energy = 19999;
  // The census from before still holds; the plant is given energy again so it can be eaten a
  // second time.
  plant->energy = 10;
  // The cap is checked before the gain is added, so the whole 9999 lands: 19999 + 9999 = 29998.
  objectTurn(plant);
  EXPECT_EQ(fat->energy, 29998);
}

struct HuntCase {
  int spawnCost, victimEnergy, hunterEnergy;
  int victimAfter, hunterAfter;
};

TEST_F(FeedingTest, HuntTakesFourTimesTheSpawnCost) {
  // The victim loses 4 × spawnCost, held to the 16-bit range; the hunter gains animalFoodEnergy
  // unless it is at 20000. In the first case 5000 − 4000 = 1000 and 100 + 1000 = 1100; with cost
  // 9999 the victim reaches 100 − 39996, which is held at INT16_MIN.
  const HuntCase cases[] = {
      {1000, 5000, 100, 1000, 1100},        {0, 10, 100, 10, 1100},  // nothing lost at cost 0
      {1000, 3000, 20000, -1000, 20000},                             // a well-fed hunter gains nothing
      {9000, 30000, 100, -6000, 1100},       // 36000 does not fit 16 bits; the victim still loses it
      {9999, 100, 100, INT16_MIN, 1100},     // the loss stops at the bottom of the range
      {-5000, 20000, 100, INT16_MAX, 1100},  // a negative cost from a damaged file gives, up to the top
  };
  simulation.settings.animalFoodEnergy = 1000;
  for (const HuntCase& c : cases) {
    resetEnvironment();
    played.clear();
    simulation.settings.spawnCost = static_cast<int16_t>(c.spawnCost);
    Animal* victim = addAnimal(1, 100, 100, c.victimEnergy);
    for (int i = 0; i < 3; i++) {
      addAnimal(0, 101 + i, 100, c.hunterEnergy);
    }
    takeCensus(victim);
    // A state whose nextRandom(3) is 0 sends entry 0 of the three hunters to eat, and that hunter
    // is the one checked below.
    const uint16_t start = findState([] { return nextRandom(3) == 0; });
    effectBusy = 1;  // the meat effect plays regardless
    objectTurn(victim);
    EXPECT_EQ(victim->energy, c.victimAfter) << "cost " << c.spawnCost;
    EXPECT_EQ(neighbours[0][0]->energy, c.hunterAfter) << "cost " << c.spawnCost;
    EXPECT_EQ(victim->energyFraction, 0);  // no metabolism paid
    rngState = start;
    nextRandom(3);
    EXPECT_EQ(played, std::vector<int>{eatMeatEffect});
  }
}

TEST_F(FeedingTest, MutationOfAnActionGene) {
  speciesTable[0].metabolismMutationRate = 0;
  speciesTable[0].thresholdMutationRate = 0;
  int allele = 0;
  int gene = 0;
  // The draws mutationTests makes, in order: the shared draw, which must be below the gene rate; a
  // second draw over 94; then the allele and the gene it replaces. States with an allele of CRUISE
  // are rejected.
  const uint16_t start = findState([&] {
    if (!(nextRandom(100) < 10 && nextRandom(100) > 94)) {
      return false;
    }
    allele = nextRandom(16);
    gene = nextRandom(9);
    return allele != CRUISE;
  });
  Animal* a = addAnimal(0, 5, 5);
  mutationTests(a);
  EXPECT_EQ(a->genes[gene], allele);
  uint16_t after = rngState;
  rngState = start;
  // Exactly four draws were made, because the metabolism and threshold rates of 0 add none, and
  // each draw moves the state by one step whatever its range.
  for (int i = 0; i < 4; i++) {
    nextRandom(2);
  }
  EXPECT_EQ(after, rngState);
}

struct DriftCase {
  int metabolism, threshold;
  int metabolismDraw, thresholdDraw;
  int wantMetabolism, wantThreshold;
};

TEST_F(FeedingTest, MetabolismAndThresholdDriftWithinTheirRanges) {
  speciesTable[0].geneMutationRate = 0;
  speciesTable[0].metabolismMutationRate = 100;
  speciesTable[0].thresholdMutationRate = 100;
  // Metabolism moves by draw − 4 and the threshold by draw − 1, and then each is held to 1–100 and
  // 1–250. For example, 99 with draw 8 gives 103, held at 100; threshold 1 with draw 0 gives 0,
  // raised to 1.
  const DriftCase cases[] = {
      {50, 150, 8, 2, 54, 151}, {3, 1, 0, 0, 1, 1},     {99, 250, 8, 2, 100, 250},
      {50, 150, 4, 1, 50, 150}, {200, 0, 4, 1, 100, 1},  // damaged genes come back into range
  };
  for (const DriftCase& c : cases) {
    findState([&] {
      nextRandom(100);
      return nextRandom(100) > 90 && nextRandom(9) == c.metabolismDraw && nextRandom(100) > 95 &&
             nextRandom(3) == c.thresholdDraw;
    });
    Animal a{};
    a.metabolism = static_cast<uint8_t>(c.metabolism);
    a.spawnThreshold = static_cast<uint8_t>(c.threshold);
    mutationTests(&a);
    EXPECT_EQ(a.metabolism, c.wantMetabolism);
    EXPECT_EQ(a.spawnThreshold, c.wantThreshold);
  }
}

TEST_F(FeedingTest, MutationTestsShareOneDrawAndSkipTheSecondBelowTheRate) {
  speciesTable[0].geneMutationRate = 10;
  speciesTable[0].metabolismMutationRate = 10;
  speciesTable[0].thresholdMutationRate = 10;
  Animal a{};
  a.metabolism = 50;
  // d = 59 from 1234: no rate exceeds it, so only the shared draw is made.
  rngState = 1234;
  mutationTests(&a);
  EXPECT_EQ(rngState, 38939);
  speciesTable[0].geneMutationRate = 0;
  speciesTable[0].metabolismMutationRate = 0;
  speciesTable[0].thresholdMutationRate = 0;
  // With every rate at 0, no mutation can happen however many times the tests run.
  for (int i = 0; i < 1000; i++) {
    mutationTests(&a);
  }
  EXPECT_EQ(a.metabolism, 50);
}

struct SpawnCase {
  int threshold, energy, spawnCost, maxTotalPop;
  int born, parentAfter;
};

TEST_F(FeedingTest, SpawningConditions) {
  // A birth needs energy above threshold × 10 and above spawnCost, and room under maxTotalPop.
  // 1500 fails threshold 150 while 1501 passes and keeps 501; a cost equal to the energy fails; a
  // negative cost adds to the parent, up to INT16_MAX. Each birth plays one effect.
  const SpawnCase cases[] = {
      {150, 1500, 1000, 500, 0, 1500},
      {150, 1501, 1000, 500, 1, 501},
      {100, 1200, 1200, 500, 0, 1200},
      {100, 1200, 1199, 500, 1, 1},
      {100, 1200, 0, 500, 1, 1200},
      {100, 5000, 1000, 1, 0, 5000},
      {0, 1, 0, 500, 1, 1},
      {250, 2501, -100, 500, 1, 2601},
      {100, 30000, -9999, 500, 1, INT16_MAX},
  };
  for (const SpawnCase& c : cases) {
    resetEnvironment();
    played.clear();
    simulation.settings.spawnCost = static_cast<int16_t>(c.spawnCost);
    simulation.settings.maxTotalPop = static_cast<int16_t>(c.maxTotalPop);
    Animal* parent = addAnimal(0, 100, 100, c.energy);
    parent->spawnThreshold = static_cast<uint8_t>(c.threshold);
    WorldObject* child = spawnChild(parent);
    EXPECT_EQ(child != nullptr, c.born == 1) << c.threshold << " " << c.energy << " " << c.spawnCost;
    EXPECT_EQ(parent->energy, c.parentAfter);
    EXPECT_EQ(environment.population, 1 + c.born);
    EXPECT_EQ(played.size(), static_cast<size_t>(c.born));
    if (child != nullptr) {
      // spawnChild returns the child outside any cell list, and linking it is the caller's step.
      linkIntoCell(child);
    }
  }
}

TEST_F(FeedingTest, NoBirthForPlantsOrFromAnEmptyPool) {
  Plant* plant = addPlant(10, 10, 30000);
  // A plant never spawns, even with a threshold of 0 and energy far above it.
  plant->spawnThreshold = 0;
  EXPECT_EQ(spawnChild(plant), nullptr);
  Animal* parent = addAnimal(0, 100, 100, 9000);
  WorldObject* keep = environment.freeList;
  environment.freeList = nullptr;
  // With no free record there is no birth and the parent pays nothing; the list is restored
  // afterwards so the pool stays whole.
  EXPECT_EQ(spawnChild(parent), nullptr);
  EXPECT_EQ(parent->energy, 9000);
  environment.freeList = keep;
}

TEST_F(FeedingTest, ChildIsACopyPlacedNearbyAcrossTheEdges) {
  simulation.settings.initialEnergy = 777;
  Animal* parent = addAnimal(1, 0, 159, 9000, 3, 44);
  parent->spawnThreshold = 120;
  parent->genes[4] = JOIN;
  parent->stepFraction = 9;
  parent->energyFraction = 7;
  // Draws: x offset -4, y offset +4, heading 6.
  findState([] { return nextRandom(9) == 0 && nextRandom(9) == 8 && nextRandom(8) == 6; });
  WorldObject* child = spawnChild(parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->x, 268);
  EXPECT_EQ(child->y, 3);
  EXPECT_EQ(child->heading, 6);
  EXPECT_EQ(child->nextHeading, 6);
  EXPECT_EQ(child->speed, 44);
  EXPECT_EQ(child->nextSpeed, 44);
  EXPECT_EQ(child->metabolism, 44);
  EXPECT_EQ(child->spawnThreshold, 120);
  EXPECT_EQ(child->genes[4], JOIN);
  EXPECT_EQ(child->speciesIndex, 1);
  EXPECT_EQ(child->energy, 777);
  // The child copies the parent's genes and traits, but its fractions restart at 0 and its energy
  // comes from initialEnergy.
  EXPECT_EQ(child->stepFraction, 0);
  EXPECT_EQ(child->energyFraction, 0);
  EXPECT_EQ(child->processed, 1);
  EXPECT_EQ(parent->energy, 8000);
  EXPECT_EQ(environment.speciesCount[1], 2);
  linkIntoCell(child);
  expectConsistent();
}

struct DeathCase {
  int energy, exploding, stage;  // stage 9: back to the free list
};

TEST_F(FeedingTest, DeathLeavesAMarkerByHowTheAnimalDied) {
  // With exploding on, an energy above −10 leaves a stage 1 marker and −10 or below leaves stage
  // −1. With it off, the record goes straight back to the free list; the starve effect plays
  // either way.
  const DeathCase cases[] = {{0, 1, 1}, {-9, 1, 1}, {-10, 1, -1}, {-4000, 1, -1}, {0, 0, 9}, {-500, 0, 9}};
  for (const DeathCase& c : cases) {
    resetEnvironment();
    played.clear();
    explodingDeath = c.exploding;
    Animal* a = addAnimal(1, 30, 30, c.energy);
    // disposeOfDead is always given a record already taken out of its cell.
    unlinkFromCell(a);
    const int freeBefore = freeRecordCount();
    disposeOfDead(a);
    EXPECT_EQ(environment.population, 0);
    EXPECT_EQ(environment.speciesCount[1], 0);
    if (c.stage == 9) {
      EXPECT_EQ(environment.explosions, nullptr);
      EXPECT_EQ(freeRecordCount(), freeBefore + 1);
    } else {
      ASSERT_EQ(environment.explosions, a);
      EXPECT_EQ(a->energy, c.stage);
    }
    EXPECT_EQ(played, std::vector<int>{starveEffect});
  }
  resetEnvironment();
  played.clear();
  effectBusy = 1;
  Animal* a = addAnimal(0, 30, 30, 0);
  unlinkFromCell(a);
  disposeOfDead(a);
  EXPECT_TRUE(played.empty());
}

TEST_F(FeedingTest, ExplosionMarkersAgeThroughTheirStages) {
  Animal* hunted = addAnimal(0, 30, 30, -50);
  Animal* starved = addAnimal(1, 90, 30, 0);
  unlinkFromCell(hunted);
  unlinkFromCell(starved);
  disposeOfDead(hunted);
  disposeOfDead(starved);
  // A marker steps up by one per call and is removed on reaching 3: the hunted one goes −1, 0, 1,
  // 2, 3 and the starved one 1, 2, 3. A removed record keeps its 3, which the checks read as 9.
  const int expected[][2] = {{0, 2}, {1, 9}, {2, 9}, {9, 9}};
  for (const auto& e : expected) {
    ageExplosionMarkers();
    EXPECT_EQ(hunted->energy == 3 ? 9 : hunted->energy, e[0]);
    EXPECT_EQ(starved->energy >= 3 ? 9 : starved->energy, e[1]);
  }
  EXPECT_EQ(environment.explosions, nullptr);
  EXPECT_EQ(freeRecordCount(), environment.poolSize);
}

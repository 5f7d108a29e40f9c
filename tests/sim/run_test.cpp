// Whole runs: Begin's start, the first ticks worked out by hand, a pinned run and damaged settings.
#include <cstring>
#include <vector>

#include "tests/sim/sim_fixture.h"

using RunTest = SimTest;

static void useSeed(int seed) {
  simulation.settings.randomOn = 0;
  simulation.settings.randomSeed = static_cast<int16_t>(seed);
}

TEST_F(RunTest, FirstTicksOfALoneAnimalByHand) {
  useSeed(1234);
  simulation.speciesSlots[1][0] = 'N';
  simulation.settings.initialPop = 1;
  simulation.settings.plantSproutRate = 0;
  ASSERT_EQ(startSimulation(999), 0);
  // Placement draws x 161, y 85, heading 2 (east); speed 50.
  Species record;
  ASSERT_EQ(inspectObjectAt(161, 85, record), 0);
  const WorldObject* a = environment.cells[85 / 8][161 / 8];
  advanceTick();  // pays 50/32: 1 unit, 18 left; moves 1 pixel, 18 left; d = 62: no mutation
  EXPECT_EQ(environment.time, 1u);
  EXPECT_EQ(a->x, 162);
  EXPECT_EQ(a->energy, 999);
  EXPECT_EQ(a->energyFraction, 18);
  EXPECT_EQ(a->stepFraction, 18);
  advanceTick();  // 68/32: 2 units and 2 pixels, 4 left; d = 60
  EXPECT_EQ(a->x, 164);
  EXPECT_EQ(a->energy, 997);
  EXPECT_EQ(a->energyFraction, 4);
  EXPECT_EQ(a->stepFraction, 4);
  // 3 placement draws, then per tick one mutation draw and ten sprouting draws.
  EXPECT_EQ(rngState, 65131);
  EXPECT_EQ(environment.plantCount, 0);
}

TEST_F(RunTest, BeginWithRandomOnStoresTheNewSeed) {
  simulation.settings.randomOn = 1;
  ASSERT_EQ(startSimulation(0x1234567u), 0);
  EXPECT_EQ(simulation.settings.randomSeed, 8829);
  EXPECT_EQ(environment.population, 200);
  EXPECT_EQ(environment.time, 0u);
}

// A fingerprint of the whole state: every field that a state dump shows, in scan order.
static uint64_t stateHash() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](int v) {
    h ^= static_cast<uint32_t>(v);
    h *= 1099511628211ull;
  };
  mix(rngState);
  mix(environment.population);
  mix(environment.plantCount);
  mix(environment.speciesCount[0]);
  mix(environment.speciesCount[1]);
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        mix(o->x);
        mix(o->y);
        mix(o->energy);
        mix(o->speciesIndex);
        if (o->speciesIndex != kPlantIndex) {
          mix(o->energyFraction);
          mix(o->stepFraction);
          mix(o->speed);
          mix(o->nextSpeed);
          mix(o->heading);
          mix(o->nextHeading);
          mix(o->metabolism);
          mix(o->spawnThreshold);
          for (int k = 0; k < kGeneCount; k++) {
            mix(o->genes[k]);
          }
        }
      }
    }
  }
  for (const WorldObject* m = environment.explosions; m != nullptr; m = m->next) {
    mix(m->x);
    mix(m->y);
    mix(m->energy);
    mix(m->speciesIndex);
  }
  mix(freeRecordCount());
  return h;
}

static void smallWorld() {
  useSeed(4321);
  simulation.settings.initialPop = 40;
  simulation.settings.maxTotalPop = 300;
  simulation.settings.plantMaxPop = 60;
  simulation.settings.plantPattern = 2;
  simulation.settings.plantFoodEnergy = 150;
  simulation.settings.initialEnergy = 600;
  simulation.settings.spawnCost = 800;
  speciesTable[0].actionGenes[0] = ANYDIR;
  speciesTable[0].actionGenes[1] = JOIN;
  speciesTable[0].actionGenes[3] = SPLIT;
  speciesTable[1].actionGenes[0] = RTURN;
  speciesTable[1].actionGenes[2] = STOP;
  speciesTable[1].metabolism = 80;
  speciesTable[1].geneMutationRate = 60;
}

TEST_F(RunTest, PinnedWholeRunOfASmallWorld) {
  smallWorld();
  ASSERT_EQ(startSimulation(0), 0);
  std::vector<int> populations;  // slot 0 and slot 1 every 125 ticks
  for (int t = 1; t <= 1000; t++) {
    advanceTick();
    if (t % 125 == 0) {
      populations.push_back(environment.speciesCount[0]);
      populations.push_back(environment.speciesCount[1]);
      expectConsistent();
    }
  }
  const uint64_t hash = stateHash();
  // Pinned once the first ticks had been checked by hand; a change here changes every stored run.
  const std::vector<int> pinnedPopulations = {51, 61,  62,  69,  49,  131, 60,  165,
                                              86, 193, 105, 195, 125, 175, 151, 148};
  const uint64_t pinnedHash = 6036761452506582469ull;
  EXPECT_EQ(populations, pinnedPopulations);
  EXPECT_EQ(hash, pinnedHash);

  // The same settings, species and seed repeat the run exactly, also when the census reads the cell
  // lists because its index could not be made.
  releaseCensusIndex();
  ASSERT_EQ(startSimulation(12345), 0);
  for (int t = 1; t <= 1000; t++) {
    advanceTick();
  }
  EXPECT_EQ(stateHash(), hash);
}

TEST_F(RunTest, EffectsAndMessagesNeverChangeTheRun) {
  static int effectCount = 0;
  effectCount = 0;
  EngineServices hooks{};
  hooks.playEffect = [](int) { effectCount++; };
  hooks.effectPlaying = [] { return effectCount % 2; };
  setEngineServices(hooks);
  effectsOn = 1;
  smallWorld();
  ASSERT_EQ(startSimulation(0), 0);
  for (int t = 1; t <= 1000; t++) {
    advanceTick();
  }
  EXPECT_GT(effectCount, 100);
  EXPECT_EQ(stateHash(), 6036761452506582469ull);
}

TEST_F(RunTest, ATickKeepsTheTwentyNewestMarkers) {
  useSeed(5);
  simulation.settings.plantSproutRate = 0;
  for (int i = 0; i < 25; i++) {
    addAnimal(i % 2, 10 * i, 50, 0);  // starving: all die in the first movement pass
  }
  advanceTick();
  EXPECT_EQ(environment.population, 0);
  EXPECT_EQ(explosionMarkerCount(), kMarkerLimit);
  EXPECT_EQ(freeRecordCount(), environment.poolSize - kMarkerLimit);
  // The survivors are the last 20 deaths of the scan, at stage 2 after one ageing.
  int x = 240;
  for (const WorldObject* m = environment.explosions; m != nullptr; m = m->next, x -= 10) {
    EXPECT_EQ(m->x, x);
    EXPECT_EQ(m->energy, 2);
  }
  advanceTick();
  EXPECT_EQ(explosionMarkerCount(), 0);
  EXPECT_EQ(freeRecordCount(), environment.poolSize);
}

TEST_F(RunTest, DamagedSettingsAndGenesNeverBreakThePool) {
  struct Damage {
    int16_t metabolism, threshold, allele, spawnCost, initialPop, maxTotalPop, plantMaxPop, pattern;
    int16_t food, lifeSpan, initialEnergy;
  } cases[] = {
      {0, 0, -1, -32768, 250, 500, 100, -7, 32767, 1, 32767},
      {300, 300, 16, 32767, 100, 500, 100, 1, -32768, -5, 1},
      {255, -5, 200, 9999, 300, 500, 100, 2, 9999, 32767, -100},
      {1, 1, 9, 0, 100, -3, -8, 0, 0, 0, 0},
      {100, 250, 13, 8192, 50, 100, 0, 3, 9999, 9999, 9999},
  };
  for (const Damage& c : cases) {
    SCOPED_TRACE(c.metabolism);
    setSimulationDefaults();
    useSeed(77);
    for (int slot = 0; slot < 2; slot++) {
      Species& sp = speciesTable[slot];
      setSpeciesDefaults(sp);
      sp.metabolism = c.metabolism;
      sp.spawnThreshold = c.threshold;
      for (int k = 0; k < kGeneCount; k++) {
        sp.actionGenes[k] = static_cast<int16_t>(k % 2 ? c.allele : k + slot);
      }
      sp.geneMutationRate = 100;
    }
    WorldSettings& s = simulation.settings;
    s.spawnCost = c.spawnCost;
    s.initialPop = c.initialPop;
    s.maxTotalPop = c.maxTotalPop;
    s.plantMaxPop = c.plantMaxPop;
    s.plantPattern = c.pattern;
    s.plantFoodEnergy = c.food;
    s.animalFoodEnergy = c.food;
    s.plantLifeSpan = c.lifeSpan;
    s.initialEnergy = c.initialEnergy;
    s.plantSproutRate = 100;
    startSimulation(0);
    for (int t = 0; t < 300; t++) {
      advanceTick();
      ASSERT_LE(environment.population, environment.poolSize);
      ASSERT_LE(explosionMarkerCount(), kMarkerLimit);
    }
    expectConsistent();
  }
}

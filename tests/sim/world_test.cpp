// Defaults of the world model, emptying the environment and looking up objects for the inspector.
#include <cstring>

#include "tests/sim/sim_fixture.h"

using WorldTest = SimTest;

TEST_F(WorldTest, SimulationDefaults) {
  const WorldSettings& s = simulation.settings;
  const int16_t expected[kWorldSettingsCount] = {100,  50,   100, 100, 500, 0, 0,    100, 500, 1000,
                                                 1000, 1000, 3,   0,   8,   1, 1234, 0,   0};
  // With no padding and exactly kWorldSettingsCount fields, the memcmp compares every setting in
  // declaration order against the expected table.
  static_assert(sizeof(WorldSettings) == kWorldSettingsCount * sizeof(int16_t));
  EXPECT_EQ(0, std::memcmp(&s, expected, sizeof expected));
  EXPECT_STREQ(simulation.speciesSlots[0], "Y");
  EXPECT_STREQ(simulation.speciesSlots[1], "Y");
  for (int i = 2; i < kSpeciesSlots; i++) {
    EXPECT_STREQ(simulation.speciesSlots[i], "N");
  }
  EXPECT_STREQ(simulation.name, "");
  EXPECT_STREQ(simulation.labNotes[13], "");
  const Species& sp = speciesTable[0];
  EXPECT_EQ(sp.actionGenes[8], CRUISE);
  EXPECT_EQ(sp.metabolism, 50);
  EXPECT_EQ(sp.spawnThreshold, 150);
  EXPECT_EQ(sp.thresholdMutationRate, 10);
  EXPECT_EQ(sp.reservedValue, 100);
}

TEST_F(WorldTest, ResetEnvironmentEmptiesEverythingIntoTheFreeList) {
  addAnimal(0, 5, 5);
  addAnimal(1, 200, 100);
  addPlant(10, 10);
  // The energy of -3 marks a dead animal. It is unlinked and disposed of the way the movement pass
  // would, so its record is in neither a cell nor the free list when the reset runs.
  Animal* dead = addAnimal(0, 7, 7, -3);
  unlinkFromCell(dead);
  disposeOfDead(dead);
  environment.time = 77;
  resetEnvironment();
  EXPECT_EQ(environment.population, 0);
  EXPECT_EQ(environment.plantCount, 0);
  EXPECT_EQ(environment.speciesCount[0], 0);
  EXPECT_EQ(environment.speciesCount[1], 0);
  EXPECT_EQ(environment.explosions, nullptr);
  EXPECT_EQ(environment.time, 0u);
  // Every record, including the disposed one, is back on the free list.
  EXPECT_EQ(freeRecordCount(), environment.poolSize);
}

TEST_F(WorldTest, InspectObjectAtMatchesExactlyAndPrefersTheListHead) {
  speciesTable[1].geneMutationRate = 33;
  std::strcpy(speciesTable[1].speciesName, "QUILLA");
  // Both animals share (40, 41). addAnimal links at the head, so the later one leads the cell list
  // and must be the one reported.
  Animal* older = addAnimal(1, 40, 41, 500, 2);
  older->genes[0] = 3;
  Animal* newer = addAnimal(1, 40, 41, 777, 6, 61);
  newer->genes[0] = 9;
  newer->spawnThreshold = 120;

  Species record;
  setSpeciesDefaults(record);
  record.reservedValue = 42;
  // (41, 41) lies in the same cell but matches no position exactly, so the lookup gives -1.
  EXPECT_EQ(inspectObjectAt(41, 41, record), -1);
  EXPECT_EQ(inspectObjectAt(40, 41, record), 1);
  EXPECT_EQ(record.actionGenes[0], 9);
  EXPECT_EQ(record.metabolism, 61);
  EXPECT_EQ(record.spawnThreshold, 120);
  EXPECT_EQ(record.geneMutationRate, 33);
  EXPECT_STREQ(record.speciesName, "QUILLA");
  // The value 42 is kept, so the lookup leaves this field alone. The gene mutation rate and name
  // come from slot 1's species entry.
  EXPECT_EQ(record.reservedValue, 42);
  EXPECT_EQ(inspectEnergy, 777);
  EXPECT_EQ(inspectHeading, 6);

  addPlant(100, 100);
  Species before = record;
  EXPECT_EQ(inspectObjectAt(100, 100, record), kPlantIndex);
  // A plant gives kPlantIndex and leaves the record byte for byte unchanged.
  EXPECT_EQ(0, std::memcmp(&before, &record, sizeof record));
  EXPECT_EQ(inspectObjectAt(-1, 5, record), -1);
  EXPECT_EQ(inspectObjectAt(272, 5, record), -1);
}

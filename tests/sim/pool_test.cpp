// The record pool (allocation, growth, failures), the initial placement and the limit of 20 markers.
#include <string>
#include <vector>

#include "tests/sim/sim_fixture.h"

// State shared with the hook lambdas below, which capture nothing: the messages shown, the free
// memory reported, how many more allocations may succeed and how many records are live.
static std::vector<std::string> messages;
static long heapBytes = 0;
static int allocationsLeft = 0;
static int liveRecords = 0;

class PoolTest : public SimTest {
 protected:
  // The pool the base fixture made is released first, then rebuilt through the counting hooks, so
  // liveRecords counts exactly this pool's records.
  void SetUp() override {
    SimTest::SetUp();
    releasePool();
    messages.clear();
    heapBytes = 1000000;
    allocationsLeft = 1 << 30;
    liveRecords = 0;
    EngineServices hooks{};
    hooks.showMessage = [](const char* text) { messages.push_back(text); };
    hooks.freeMemory = [] { return heapBytes; };
    hooks.allocateRecord = [](std::size_t size) -> void* {
      // The count goes down on each call; once it is zero or below, every further allocation fails
      // with nullptr.
      if (allocationsLeft-- <= 0) {
        return nullptr;
      }
      liveRecords++;
      return ::operator new(size);
    };
    hooks.freeRecord = [](void* record) {
      liveRecords--;
      ::operator delete(record);
    };
    setEngineServices(hooks);
    allocatePool();
  }
  // Releasing the pool must hand back every record the hooks allocated, leaving liveRecords at
  // zero.
  void TearDown() override {
    releasePool();
    EXPECT_EQ(liveRecords, 0);
    SimTest::TearDown();
  }
};

// 100 + 100 - 600 asks growPool for -400 records: it returns 0 and removes nothing, so the pool
// stays at 600.
TEST_F(PoolTest, StartUpPoolCoversBothLimits) {
  EXPECT_EQ(environment.poolSize, 600);
  EXPECT_EQ(freeRecordCount(), 600);
  EXPECT_EQ(liveRecords, 600);
  // Lowering a limit keeps every record; raising it back needs nothing new.
  EXPECT_EQ(growPool(100 + 100 - environment.poolSize), 0);
  EXPECT_EQ(environment.poolSize, 600);
  EXPECT_TRUE(messages.empty());
}

TEST_F(PoolTest, GrowthAndItsTwoRefusals) {
  EXPECT_EQ(growPool(50), 0);
  EXPECT_EQ(environment.poolSize, 650);
  EXPECT_EQ(freeRecordCount(), 650);

  // A growth of 100 records is charged 32 bytes each: 13199 - 3200 = 9999 falls below the 10000
  // reserve and is refused, while 13200 leaves exactly 10000 and passes that check.
  heapBytes = 10000 + 32 * 100 - 1;  // the reserve would drop below 10000 bytes
  EXPECT_EQ(growPool(100), -1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Not enough memory!  Try unloading some TSRs.");
  EXPECT_EQ(environment.poolSize, 650);
  heapBytes = 10000 + 32 * 100;
  // Only 40 of the 100 allocations succeed; the growth fails, and the size, the free list head and
  // the live count are as before, so those 40 were freed.
  allocationsLeft = 40;  // the heap runs out part way: the 40 new records go back
  WorldObject* head = environment.freeList;
  EXPECT_EQ(growPool(100), -1);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_EQ(environment.poolSize, 650);
  EXPECT_EQ(environment.freeList, head);
  EXPECT_EQ(liveRecords, 650);
}

// Start-up allocation fails after ten records; all ten are freed, the pool is left empty and
// placement fails until growPool refills it.
TEST_F(PoolTest, FailedStartUpAllocationLeavesNoPoolUntilItGrows) {
  releasePool();
  allocationsLeft = 10;
  allocatePool();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "Not enough memory in heap!");
  EXPECT_EQ(environment.poolSize, 0);
  EXPECT_EQ(liveRecords, 0);
  EXPECT_EQ(placeInitialPopulation(), -1);
  EXPECT_EQ(messages.back(), "Not enough heap space!");
  allocationsLeft = 1 << 30;
  EXPECT_EQ(growPool(600), 0);
  EXPECT_EQ(placeInitialPopulation(), 0);
  EXPECT_EQ(environment.population, 200);
}

struct PlacementCase {
  const char* slot0;
  const char* slot1;
  int initialPop, maxTotalPop;
  int result, population;
  const char* message;
};

TEST_F(PoolTest, PlacementLimitsAndFailures) {
  // initialPop is placed for each slot marked 'Y': two slots of 250 fill 500, one slot of 500
  // fills 500, 251 each exceeds 500, zero or negative places none, and 350 each fits 700 but not
  // the 600 records.
  const PlacementCase cases[] = {
      {"Y", "Y", 250, 500, 0, 500, nullptr},
      {"Y", "Y", 251, 500, -1, 0, "Initial population exceeds max!"},
      {"N", "Y", 500, 500, 0, 500, nullptr},
      {"N", "N", 100, 500, 0, 0, nullptr},
      {"Y", "Y", 0, 500, 0, 0, nullptr},
      {"Y", "Y", -20, 500, 0, 0, nullptr},
      {"Y", "N", 10, 0, -1, 0, "Initial population exceeds max!"},
      {"Y", "Y", 350, 700, -1, 0, "Not enough heap space!"},  // the pool holds 600
  };
  for (const PlacementCase& c : cases) {
    messages.clear();
    simulation.speciesSlots[0][0] = c.slot0[0];
    simulation.speciesSlots[1][0] = c.slot1[0];
    simulation.settings.initialPop = static_cast<int16_t>(c.initialPop);
    simulation.settings.maxTotalPop = static_cast<int16_t>(c.maxTotalPop);
    // The plant must be gone afterwards, showing that placement clears the environment first.
    addPlant(3, 3);  // placement starts from an empty environment
    EXPECT_EQ(placeInitialPopulation(), c.result) << c.slot0 << c.slot1 << " " << c.initialPop;
    EXPECT_EQ(environment.population, c.population);
    EXPECT_EQ(environment.plantCount, 0);
    if (c.message == nullptr) {
      EXPECT_TRUE(messages.empty());
    } else {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], c.message);
    }
    expectConsistent();
  }
}

TEST_F(PoolTest, PlacementDrawsXYHeadingAndCopiesTheLowBitsOfTheGenes) {
  simulation.settings.initialPop = 1;
  simulation.speciesSlots[0][0] = 'N';
  Species& species = speciesTable[1];
  species.metabolism = 300;
  species.spawnThreshold = -5;
  species.actionGenes[3] = 17;
  simulation.settings.initialEnergy = 1234;
  // Each coordinate is the high 16 bits of state times range: 38939 x 272 gives x 161, 34838 x 160
  // gives y 85, 24167 x 8 gives heading 2.
  rngState = 1234;  // draws 38939, 34838, 24167
  ASSERT_EQ(placeInitialPopulation(), 0);
  const int x = (38939 * 272) >> 16;
  const int y = (34838 * 160) >> 16;
  const int heading = (24167 * 8) >> 16;
  Species record;
  ASSERT_EQ(inspectObjectAt(x, y, record), 1);
  // Only the low 8 bits are copied: 300 becomes 44 and -5 becomes 251; speed and nextSpeed take
  // the same 44.
  EXPECT_EQ(record.metabolism, 44);
  EXPECT_EQ(record.spawnThreshold, 251);
  EXPECT_EQ(record.actionGenes[3], 17);
  EXPECT_EQ(inspectHeading, heading);
  EXPECT_EQ(inspectEnergy, 1234);
  const WorldObject* a = environment.cells[y / 8][x / 8];
  EXPECT_EQ(a->speed, 44);
  EXPECT_EQ(a->nextSpeed, 44);
  EXPECT_EQ(a->nextHeading, heading);
  EXPECT_EQ(a->processed, 0);
}

TEST_F(PoolTest, OnlyTheTwentyNewestMarkersAreKept) {
  WorldObject* markers[25];
  for (int i = 0; i < 25; i++) {
    // Energy -20 makes each disposed animal a marker pushed at the head, so the list runs newest
    // first.
    markers[i] = addAnimal(0, 10, 10, -20);
    unlinkFromCell(markers[i]);
    disposeOfDead(markers[i]);
  }
  EXPECT_EQ(explosionMarkerCount(), 25);
  pruneExplosionMarkers();
  EXPECT_EQ(explosionMarkerCount(), 20);
  EXPECT_EQ(environment.explosions, markers[24]);
  int index = 24;
  for (const WorldObject* m = environment.explosions; m != nullptr; m = m->next) {
    EXPECT_EQ(m, markers[index--]);
  }
  // The 20 kept are markers[24] down to markers[5], leaving index at 4; the five pruned records
  // return to the free list.
  EXPECT_EQ(index, 4);
  EXPECT_EQ(freeRecordCount(), environment.poolSize - 20);
  pruneExplosionMarkers();
  EXPECT_EQ(explosionMarkerCount(), 20);
}

// The movement pass that steps the live records four at a time against the one-at-a-time walks.
#include "sim/fast/move_blocks.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "sim/fast/scan_index.h"
#include "tests/sim/sim_fixture.h"

namespace {

// Everything a movement pass leaves behind: every cell's records in list order with the fields the pass
// reads or writes, the markers, the generator and the counters.
struct PassResult {
  std::vector<std::array<int, 12>> records;
  std::vector<std::array<int, 3>> markers;
  int rng = 0;
  int population = 0;
  int plants = 0;
  int freeRecords = 0;
  bool operator==(const PassResult&) const = default;
};

PassResult passResult() {
  PassResult result;
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        result.records.push_back({row * kCellColumns + column, o->x, o->y, o->energy, o->speciesIndex,
                                  o->heading, o->nextHeading, o->speed, o->nextSpeed, o->stepFraction,
                                  o->energyFraction, o->processed});
      }
    }
  }
  for (const WorldObject* m = environment.explosions; m != nullptr; m = m->next) {
    result.markers.push_back({m->x, m->y, m->energy});
  }
  result.rng = rngState;
  result.population = environment.population;
  result.plants = environment.plantCount;
  result.freeRecords = freeRecordCount();
  return result;
}

// A small generator of the test's own, so that the worlds do not depend on the engine's.
struct Draw {
  uint32_t state;
  int operator()(int n) {
    state = state * 1103515245u + 12345u;
    return static_cast<int>((state >> 16) % static_cast<uint32_t>(n));
  }
  template <typename T, size_t N>
  T of(const T (&values)[N]) {
    return values[(*this)(static_cast<int>(N))];
  }
};

enum class Walk { Blocks, OneAtATime, Lists };

class MoveBlocksTest : public SimTest {
 protected:
  void TearDown() override {
    useWideMovement(1);
    SimTest::TearDown();
  }

  // Builds the world, runs an interaction pass and then the movement pass the way walk says.
  static PassResult movedBy(Walk walk, const std::function<void()>& build, uint16_t seed) {
    resetEnvironment();
    build();
    rngState = seed;
    interactionPass();
    useWideMovement(walk == Walk::Blocks ? 1 : 0);
    if (walk == Walk::Lists) {
      forgetScanOrder();
    }
    movementPass();
    useWideMovement(1);
    expectConsistent();
    return passResult();
  }

  // The three walks agree; the one of the blocks is left in place. (Without 256-bit lanes the blocks are not
  // taken and the first walk is the second.)
  static void expectTheSameFromEveryWalk(const std::function<void()>& build, uint16_t seed,
                                         const char* what = "") {
    const PassResult lists = movedBy(Walk::Lists, build, seed);
    const PassResult single = movedBy(Walk::OneAtATime, build, seed);
    const PassResult blocks = movedBy(Walk::Blocks, build, seed);
    EXPECT_EQ(single, lists) << what;
    EXPECT_EQ(blocks, lists) << what;
  }

  // Crowds of records in a few cells, the world's corners and edges among them, of every kind the pass tells
  // apart: dead, staying, leaving (across the edges too), rich enough to spawn, plants, and damaged headings,
  // speeds and step fractions. The world is full in half of the worlds, so that only a death makes room for a
  // birth.
  static void buildCrowd(uint32_t seed, int count) {
    Draw draw{seed};
    static const int cellXs[] = {0, 8, 16, 264, 136, 48};
    static const int cellYs[] = {0, 0, 152, 152, 80, 8};
    static const int energies[] = {-5, 0, 1, 400, 3000, 30000, 30000};
    static const int thresholds[] = {1, 50, 250};
    static const int speeds[] = {0, 31, 32, 96, 200, 255};
    simulation.settings.spawnCost = 100;
    simulation.settings.initialEnergy = 500;
    explodingDeath = draw(2);
    for (int i = 0; i < count; i++) {
      const int place = draw(6);
      const int x = cellXs[place] + draw(kCellSize);
      const int y = cellYs[place] + draw(kCellSize);
      if (draw(8) == 0) {
        addPlant(x, y, draw(3));
        continue;
      }
      Animal* a = addAnimal(draw(2), x, y, draw.of(energies), draw(8), draw.of(speeds));
      a->spawnThreshold = static_cast<uint8_t>(draw.of(thresholds));
      a->stepFraction = static_cast<uint8_t>(draw(4) == 0 ? draw(256) : draw(32));
      a->nextSpeed = static_cast<uint8_t>(draw.of(speeds));
      a->nextHeading = static_cast<uint8_t>(draw(4) == 0 ? draw(256) : draw(8));
    }
    simulation.settings.maxTotalPop =
        static_cast<int16_t>(draw(2) == 0 ? environment.population : environment.population + 20);
  }
};

TEST_F(MoveBlocksTest, CrowdsMoveAlikeInBlocksOneAtATimeAndOverTheLists) {
  // Counts around the blocks of four and the words of the marks, the last block whole or not.
  const int counts[] = {1, 2, 3, 4, 5, 7, 8, 9, 13, 31, 32, 33, 63, 64, 65, 130, 300};
  int trial = 0;
  for (int count : counts) {
    for (int round = 0; round < 6; round++, trial++) {
      const uint32_t seed = static_cast<uint32_t>(1000 + trial);
      expectTheSameFromEveryWalk(
          [&] { buildCrowd(seed, count); }, static_cast<uint16_t>(trial),
          ("count " + std::to_string(count) + " round " + std::to_string(round)).c_str());
    }
  }
}

TEST_F(MoveBlocksTest, ADeathMakesRoomForTheBirthOfARichRecordThatStaysLaterInItsBlock) {
  simulation.settings.spawnCost = 100;
  // One block of one cell: a death, a rich record that stays, one that leaves and one that stays.
  auto build = [] {
    addAnimal(0, 43, 43, 400, 0, 0);
    addAnimal(1, 42, 42, 400, 2, 96);  // leaves eastwards
    Animal* rich = addAnimal(0, 41, 41, 30000, 0, 0);
    rich->spawnThreshold = 1;
    addAnimal(1, 40, 40, -3, 0, 0);  // dies
    simulation.settings.maxTotalPop = static_cast<int16_t>(environment.population);
  };
  expectTheSameFromEveryWalk(build, 4321);
  // The world was full: the death made room for one birth.
  EXPECT_EQ(environment.population, 4);
  EXPECT_EQ(explosionMarkerCount(), 1);
}

TEST_F(MoveBlocksTest, ARecordThatDiesIsNotStepped) {
  if (stepBlocksAvailable() == 0) {
    GTEST_SKIP() << "this processor has no 256-bit lanes";
  }
  Animal* dead = addAnimal(0, 5, 6, 0, 2, 255);
  addAnimal(0, 4, 4, 1000, 2, 32);
  interactionPass();
  useWideMovement(1);
  movementPass();
  // Its marker shows where it died.
  ASSERT_EQ(environment.explosions, dead);
  EXPECT_EQ(dead->x, 5);
  EXPECT_EQ(dead->y, 6);
  expectConsistent();
}

}  // namespace

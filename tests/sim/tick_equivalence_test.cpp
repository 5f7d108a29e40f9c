// The fast census against a plain one kept here: whole runs of crowded worlds must agree tick by tick,
// and the blockwise distance test must agree with its scalar form.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sim/fast/scan_index.h"
#include "sim_fixture.h"

// The census exactly as the rules say it: nine cells, row by row, each list from its head, every animal
// within the radius recorded in its slot's list up to 30.
static void referenceCensus(const WorldObject* object) {
  for (int k = 0; k < CENSUS_KINDS; k++) {
    neighbourCount[k] = 0;
  }
  const int radius = simulation.settings.actionRadius;
  const int cx = object->x / CELL_SIZE;
  const int cy = object->y / CELL_SIZE;
  for (int dr = -1; dr <= 1; dr++) {
    for (int dc = -1; dc <= 1; dc++) {
      int row = cy + dr;
      int column = cx + dc;
      int ox = object->x;
      int oy = object->y;
      if (row < 0) {
        row = CELL_ROWS - 1;
        oy += WORLD_HEIGHT;
      } else if (row >= CELL_ROWS) {
        row = 0;
        oy -= WORLD_HEIGHT;
      }
      if (column < 0) {
        column = CELL_COLUMNS - 1;
        ox += WORLD_WIDTH;
      } else if (column >= CELL_COLUMNS) {
        column = 0;
        ox -= WORLD_WIDTH;
      }
      for (WorldObject* w = environment.cells[row][column]; w != nullptr; w = w->next) {
        if (w->speciesIndex == PLANT_INDEX) {
          continue;
        }
        const int dx = ox > w->x ? ox - w->x : w->x - ox;
        const int dy = oy > w->y ? oy - w->y : w->y - oy;
        if (dx > 8 || dy > 8 || dx + dy > radius) {
          continue;
        }
        int& count = neighbourCount[w->speciesIndex];
        if (count < CENSUS_LIMIT) {
          neighbours[w->speciesIndex][count++] = w;
        }
      }
    }
  }
}

static int fullestList = 0;  // the largest count any reference census reached

static void referenceTick() {
  environment.time++;
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      for (WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        referenceCensus(o);
        fullestList = std::max({fullestList, neighbourCount[0], neighbourCount[1]});
        objectTurn(o);
      }
    }
  }
  movementPass();
  sproutPlants();
  pruneExplosionMarkers();
}

// Every field of every object in scan order (a plant's position and life), the counters and the generator.
static uint64_t stateChecksum() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        mix(static_cast<uint16_t>(o->x));
        mix(static_cast<uint16_t>(o->y));
        mix(static_cast<uint16_t>(o->energy));
        if (o->speciesIndex == PLANT_INDEX) {
          continue;  // a sprouted plant keeps whatever genes its record held before
        }
        mix(o->energyFraction | o->stepFraction << 8 | o->speed << 16 | o->nextSpeed << 24);
        mix(o->heading | o->nextHeading << 8 | o->speciesIndex << 16 | o->metabolism << 24);
        mix(o->spawnThreshold);
        for (int k = 0; k < GENE_COUNT; k++) {
          mix(o->genes[k]);
        }
      }
    }
  }
  mix(static_cast<uint64_t>(environment.population));
  mix(static_cast<uint64_t>(environment.plantCount));
  mix(rngState);
  return h;
}

class TickEquivalenceTest : public SimTest {
 protected:
  // A world that grows crowded: cheap births, many animals, plants in one group, gene mixes that make
  // animals follow each other into clumps of more than 30.
  static void crowdedWorld(int seed, int radius, int teamSize) {
    WorldSettings& s = simulation.settings;
    s.initialPop = 150;
    s.maxTotalPop = 600;
    s.plantMaxPop = 120;
    s.plantPattern = static_cast<int16_t>(seed % 3);
    s.plantSproutRate = 80;
    s.plantFoodEnergy = 300;
    s.initialEnergy = 800;
    s.spawnCost = 300;
    s.actionRadius = static_cast<int16_t>(radius);
    s.teamSize = static_cast<int16_t>(teamSize);
    s.randomOn = 0;
    s.randomSeed = static_cast<int16_t>(seed);
    speciesTable[0].actionGenes[0] = ANYDIR;
    speciesTable[0].actionGenes[1] = JOIN;
    speciesTable[0].actionGenes[2] = JOIN;
    speciesTable[0].actionGenes[4] = STOP;
    speciesTable[1].actionGenes[0] = JOIN;
    speciesTable[1].actionGenes[3] = SPLIT;
    speciesTable[1].actionGenes[5] = LTURN;
    speciesTable[1].spawnThreshold = 40;
    speciesTable[0].spawnThreshold = 50;
    speciesTable[0].geneMutationRate = 30;
  }

  // between(t), when given, runs after tick t: the world may be changed there, as the program or a test may.
  static std::vector<uint64_t> run(int seed, int radius, int teamSize, int ticks, bool reference,
                                   const std::function<void(int)>& between = nullptr) {
    crowdedWorld(seed, radius, teamSize);
    std::vector<uint64_t> sums;
    if (startSimulation(0) != 0) {
      return sums;
    }
    for (int t = 0; t < ticks; t++) {
      if (reference) {
        referenceTick();
      } else {
        advanceTick();
      }
      if (between) {
        between(t);
      }
      sums.push_back(stateChecksum());
    }
    return sums;
  }

  // The fast run and the plain one agree on every tick.
  static void expectSameRuns(int seed, int radius, int teamSize, int ticks,
                             const std::function<void(int)>& between = nullptr) {
    const std::vector<uint64_t> fast = run(seed, radius, teamSize, ticks, false, between);
    resetEnvironment();
    const std::vector<uint64_t> plain = run(seed, radius, teamSize, ticks, true, between);
    resetEnvironment();
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t t = 0; t < fast.size(); t++) {
      ASSERT_EQ(fast[t], plain[t]) << "seed " << seed << " radius " << radius << " team " << teamSize
                                   << " tick " << t + 1;
    }
  }
};

// Both widths of the distance test: blocks of eight where the processor has them, blocks of four everywhere.
class TickEquivalenceWidthTest : public TickEquivalenceTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {
    TickEquivalenceTest::SetUp();
    useWideCensus(GetParam());
  }
  void TearDown() override {
    useWideCensus(1);
    TickEquivalenceTest::TearDown();
  }
};

INSTANTIATE_TEST_SUITE_P(Widths, TickEquivalenceWidthTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param ? "Wide" : "Narrow");
                         });

TEST_P(TickEquivalenceWidthTest, CrowdedRunsAgreeTickByTickWithThePlainCensus) {
  if (GetParam() == 1 && !wideCensusAvailable()) {
    GTEST_SKIP() << "this processor has no 256-bit lanes";
  }
  // Mostly the fixed radius of 8 and team size of 3; a few runs with the radii and team sizes a damaged file
  // may hold (a team of one or none hunts whenever a foe is near).
  const int radii[] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 3, 0, 12, 40};
  const int teams[] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 0, 2, -1, 3, 3, 3, 3};
  int crowdedTicks = 0;
  fullestList = 0;
  for (int seed = 0; seed < 20; seed++) {
    const int radius = radii[seed];
    const std::vector<uint64_t> fast = run(seed * 37 + 1, radius, teams[seed], 1000, false);
    resetEnvironment();
    const std::vector<uint64_t> plain = run(seed * 37 + 1, radius, teams[seed], 1000, true);
    ASSERT_EQ(fast.size(), plain.size());
    for (size_t t = 0; t < fast.size(); t++) {
      ASSERT_EQ(fast[t], plain[t]) << "seed " << seed * 37 + 1 << " radius " << radius << " team "
                                   << teams[seed] << " tick " << t + 1;
    }
    crowdedTicks += environment.population > 300;
    resetEnvironment();
  }
  // The runs must really be crowded, up to full lists, for the comparison to mean something.
  EXPECT_GT(crowdedTicks, 5);
  EXPECT_EQ(fullestList, CENSUS_LIMIT);
}

// What the program and the tests do to a world between two ticks: the census carried from one tick to the
// next must notice every kind of change and still agree with the plain census.
TEST_F(TickEquivalenceTest, ChangesBetweenTicksAreSeenByTheNextTick) {
  const auto change = [](int t) {
    switch (t % 6) {
      case 0: {  // an animal added by hand
        Animal* a = takeFreeRecord();
        if (a == nullptr) {
          return;
        }
        *a = WorldObject{};
        a->x = static_cast<int16_t>((t * 37) % WORLD_WIDTH);
        a->y = static_cast<int16_t>((t * 11) % WORLD_HEIGHT);
        a->energy = 900;
        a->speciesIndex = static_cast<uint8_t>(t % 2);
        a->metabolism = a->speed = a->nextSpeed = 40;
        a->spawnThreshold = 150;
        for (uint8_t& gene : a->genes) {
          gene = JOIN;
        }
        linkIntoCell(a);
        environment.population++;
        environment.speciesCount[t % 2]++;
        break;
      }
      case 1:  // more sprouting, as the program does after a Begin
        sproutPlants();
        break;
      case 2:  // explosion markers drawn and pruned
        pruneExplosionMarkers();
        break;
      case 3: {  // an animal moved by hand to another cell, its list mended
        WorldObject* o = environment.cells[10][17];
        if (o != nullptr && o->speciesIndex != PLANT_INDEX) {
          environment.cells[10][17] = o->next;
          o->x = static_cast<int16_t>((o->x + 40) % WORLD_WIDTH);
          linkIntoCell(o);
        }
        break;
      }
      case 4: {  // two animals of a slot beyond the two active ones, as only a test can make: the lists serve
        if (t % 60 != 4) {
          break;
        }
        for (int i = 0; i < 2; i++) {
          Animal* a = takeFreeRecord();
          if (a == nullptr) {
            return;
          }
          *a = WorldObject{};
          a->x = static_cast<int16_t>((t * 13 + i) % WORLD_WIDTH);
          a->y = static_cast<int16_t>((t * 7) % WORLD_HEIGHT);
          a->energy = 8;  // starves within a few ticks
          a->speciesIndex = 3;
          a->metabolism = a->speed = a->nextSpeed = 60;
          a->spawnThreshold = 250;
          // What it does depends on its friend: alone it turns left, with its friend it stops.
          for (uint8_t& gene : a->genes) {
            gene = LTURN;
          }
          a->genes[1] = STOP;
          linkIntoCell(a);
          environment.population++;
          environment.speciesCount[3]++;
        }
        break;
      }
      default:
        break;  // nothing
    }
  };
  for (int seed : {3, 77, 500}) {
    expectSameRuns(seed, 8, 3, 400, change);
  }
}

// Lists come from files as well: a list that loops (longer than the pool) must make the index refuse to
// serve, without writing past its arrays, in a middle column as in the edge columns whose records are copied.
TEST_F(TickEquivalenceTest, AListThatLoopsIsRefusedByTheIndex) {
  for (int column : {17, CELL_COLUMNS - 1, 0}) {
    resetEnvironment();
    for (int i = 0; i < 3; i++) {
      addAnimal(i % 2, column * CELL_SIZE + i, 50 + i);
    }
    addPlant(column * CELL_SIZE + 4, 52);
    WorldObject* head = environment.cells[6][column];
    WorldObject* last = head;
    while (last->next != nullptr) {
      last = last->next;
    }
    last->next = head;  // the loop
    forgetScanOrder();
    EXPECT_EQ(buildScanIndex(), -1) << "column " << column;
    last->next = nullptr;
    forgetScanOrder();
    EXPECT_EQ(buildScanIndex(), 0) << "column " << column;
  }
}

TEST(SquareMaskTest, BlocksAgreeWithTheScalarTestAndTheDistanceRule) {
  // Positions around a point near a corner, shifted as the census shifts them, for every radius the index
  // serves; includes the borders dx = 8, dy = 8 and sums of 8 and 9.
  const int origins[][2] = {{0, 0}, {271, 159}, {136, 80}, {-1, 3}, {275, 163}, {-272, 0}, {543, 319}};
  uint16_t state = 7;
  auto next = [&state](int n) {
    state = static_cast<uint16_t>(state * 25891u + 5477u);
    return static_cast<int>((static_cast<uint32_t>(state) * static_cast<uint32_t>(n)) >> 16);
  };
  for (int radius = 0; radius <= CELL_SIZE; radius++) {
    for (const auto& origin : origins) {
      for (int trial = 0; trial < 200; trial++) {
        int xs[NEAR_LANES];
        int ys[NEAR_LANES];
        for (int lane = 0; lane < NEAR_LANES; lane++) {
          xs[lane] = origin[0] - 12 + next(25);
          ys[lane] = origin[1] - 12 + next(25);
        }
        if (trial == 0) {
          const int edges[][2] = {{8, 0}, {-5, 4}, {-4, -4}, {0, -9}, {0, 0}, {-8, 0}, {3, -6}, {9, 0}};
          for (int lane = 0; lane < NEAR_LANES; lane++) {
            xs[lane] = origin[0] + edges[lane][0];
            ys[lane] = origin[1] + edges[lane][1];
          }
        }
        int16_t us[NEAR_LANES];
        int16_t vs[NEAR_LANES];
        unsigned rule = 0;
        for (int lane = 0; lane < NEAR_LANES; lane++) {
          us[lane] = static_cast<int16_t>(xs[lane] + ys[lane]);
          vs[lane] = static_cast<int16_t>(xs[lane] - ys[lane]);
          const int dx = std::abs(origin[0] - xs[lane]);
          const int dy = std::abs(origin[1] - ys[lane]);
          rule |= static_cast<unsigned>(dx <= 8 && dy <= 8 && dx + dy <= radius) << lane;
        }
        const int ou = origin[0] + origin[1];
        const int ov = origin[0] - origin[1];
        ASSERT_EQ(squareMaskScalar(us, vs, ou, ov, radius), rule)
            << "radius " << radius << " origin " << origin[0] << "," << origin[1] << " trial " << trial;
        ASSERT_EQ(squareMask(us, vs, ou, ov, radius), rule)
            << "radius " << radius << " origin " << origin[0] << "," << origin[1] << " trial " << trial;
        ASSERT_EQ(squareMaskWide(us, vs, ou, ov, radius), rule)
            << "radius " << radius << " origin " << origin[0] << "," << origin[1] << " trial " << trial;
      }
    }
  }
}

TEST(SquareMaskTest, ThreeBlocksAtOnceKeepTheEntryOrder) {
  // The count tests three blocks with one mask; JOIN reads its leader from the bit order, so each bit must
  // stand for its own entry.
  uint16_t state = 99;
  auto next = [&state](int n) {
    state = static_cast<uint16_t>(state * 25891u + 5477u);
    return static_cast<int>((static_cast<uint32_t>(state) * static_cast<uint32_t>(n)) >> 16);
  };
  constexpr int ENTRIES = 3 * NEAR_LANES;
  for (int radius = 0; radius <= CELL_SIZE; radius++) {
    for (int trial = 0; trial < 300; trial++) {
      const int ox = 100 + next(50);
      const int oy = 60 + next(40);
      int16_t us[ENTRIES];
      int16_t vs[ENTRIES];
      unsigned wideRule = 0;
      unsigned narrowRule = 0;
      for (int i = 0; i < ENTRIES; i++) {
        const int x = ox - 10 + next(21);
        const int y = oy - 10 + next(21);
        us[i] = static_cast<int16_t>(x + y);
        vs[i] = static_cast<int16_t>(x - y);
        const bool near = std::abs(ox - x) + std::abs(oy - y) <= radius;
        wideRule |= static_cast<unsigned>(near) << i;
        if (i % NEAR_LANES < 4) {
          narrowRule |= static_cast<unsigned>(near) << (i / NEAR_LANES * 4 + i % NEAR_LANES);
        }
      }
      ASSERT_EQ(threeBlockMask(us, vs, ox + oy, ox - oy, radius, 0), narrowRule)
          << "radius " << radius << " trial " << trial;
      if (wideCensusAvailable()) {
        ASSERT_EQ(threeBlockMask(us, vs, ox + oy, ox - oy, radius, 1), wideRule)
            << "radius " << radius << " trial " << trial;
      }
    }
  }
}

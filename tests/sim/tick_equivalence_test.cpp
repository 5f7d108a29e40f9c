// The fast engine against the plain one on crowded worlds, with every kind of change a world may see between
// ticks, and the blockwise distance test of the census against its scalar form.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "sim/fast/scan_index.h"
#include "sim_fixture.h"
#include "tests/sim/engine_harness.h"

namespace {

// A world that grows crowded: cheap births, many animals, plants in one group, gene mixes that make
// animals follow each other into clumps of more than 30.
void crowdedWorld(int seed, int radius, int teamSize) {
  setSimulationDefaults();
  for (Species& species : speciesTable) {
    setSpeciesDefaults(species);
  }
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
  explodingDeath = 1;
  effectsOn = 0;
}

// The crowded world begun, for the harness.
harness::World crowdedRun(int seed, int radius, int teamSize, int ticks,
                          const std::function<void(int)>& between = nullptr) {
  const std::string name = "crowded world seed " + std::to_string(seed) + " radius " +
                           std::to_string(radius) + " team " + std::to_string(teamSize);
  return {name,
          [=] {
            crowdedWorld(seed, radius, teamSize);
            allocatePool();
            resetEnvironment();
            return startSimulation(0) == 0;
          },
          ticks, between};
}

int fullestList = 0;  // the largest count any census of the plain runs reached

// After some ticks of the plain run: the fullest census list of the world as it is.
void noteFullestList(int t) {
  if (engineInUse() != kPlainEngine || t % 25 != 0) {
    return;
  }
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        takeCensus(o);
        fullestList = std::max({fullestList, neighbourCount[0], neighbourCount[1]});
      }
    }
  }
}

}  // namespace

TEST(TickEquivalenceTest, CrowdedRunsAgreeTickByTickWithThePlainEngine) {
  // Mostly the fixed radius of 8 and team size of 3; a few runs with the radii and team sizes a damaged file
  // may hold (a team of one or none hunts whenever a foe is near; the fast engine hands a radius beyond 8 to
  // the plain one).
  const int radii[] = {8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 3, 0, 12, 40};
  const int teams[] = {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 1, 0, 2, -1, 3, 3, 3, 3};
  int crowdedTicks = 0;
  fullestList = 0;
  for (int seed = 0; seed < 20; seed++) {
    const harness::Verdict verdict = harness::compareEngines(
        crowdedRun(seed * 37 + 1, radii[seed], teams[seed], 1000, [&crowdedTicks](int t) {
          noteFullestList(t);
          crowdedTicks += engineInUse() == kPlainEngine && environment.population > 300;
        }));
    ASSERT_TRUE(verdict.agree) << verdict.what;
  }
  // The runs must really be crowded, up to full lists, for the comparison to mean something.
  EXPECT_GT(crowdedTicks, 5);
  EXPECT_EQ(fullestList, kCensusLimit);
}

// What the program and the tests do to a world between two ticks: the census carried from one tick to the
// next must notice every kind of change and still agree with the plain engine.
TEST(TickEquivalenceTest, ChangesBetweenTicksAreSeenByTheNextTick) {
  const auto change = [](int t) {
    switch (t % 6) {
      case 0: {  // an animal added by hand
        Animal* a = takeFreeRecord();
        if (a == nullptr) {
          return;
        }
        *a = WorldObject{};
        a->x = static_cast<int16_t>((t * 37) % kWorldWidth);
        a->y = static_cast<int16_t>((t * 11) % kWorldHeight);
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
        if (o != nullptr && o->speciesIndex != kPlantIndex) {
          environment.cells[10][17] = o->next;
          o->x = static_cast<int16_t>((o->x + 40) % kWorldWidth);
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
          a->x = static_cast<int16_t>((t * 13 + i) % kWorldWidth);
          a->y = static_cast<int16_t>((t * 7) % kWorldHeight);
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
    const harness::Verdict verdict = harness::compareEngines(crowdedRun(seed, 8, 3, 400, change));
    EXPECT_TRUE(verdict.agree) << verdict.what;
  }
}

// Lists come from files as well: a list that loops (longer than the pool) must make the index refuse to
// serve, without writing past its arrays, in a middle column as in the edge columns whose records are copied.
TEST_F(SimTest, AListThatLoopsIsRefusedByTheIndex) {
  for (int column : {17, kCellColumns - 1, 0}) {
    resetEnvironment();
    for (int i = 0; i < 3; i++) {
      addAnimal(i % 2, column * kCellSize + i, 50 + i);
    }
    addPlant(column * kCellSize + 4, 52);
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
  for (int radius = 0; radius <= kCellSize; radius++) {
    for (const auto& origin : origins) {
      for (int trial = 0; trial < 200; trial++) {
        int xs[kNearLanes];
        int ys[kNearLanes];
        for (int lane = 0; lane < kNearLanes; lane++) {
          xs[lane] = origin[0] - 12 + next(25);
          ys[lane] = origin[1] - 12 + next(25);
        }
        if (trial == 0) {
          const int edges[][2] = {{8, 0}, {-5, 4}, {-4, -4}, {0, -9}, {0, 0}, {-8, 0}, {3, -6}, {9, 0}};
          for (int lane = 0; lane < kNearLanes; lane++) {
            xs[lane] = origin[0] + edges[lane][0];
            ys[lane] = origin[1] + edges[lane][1];
          }
        }
        int16_t us[kNearLanes];
        int16_t vs[kNearLanes];
        unsigned rule = 0;
        for (int lane = 0; lane < kNearLanes; lane++) {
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
  constexpr int ENTRIES = 3 * kNearLanes;
  for (int radius = 0; radius <= kCellSize; radius++) {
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
        if (i % kNearLanes < 4) {
          narrowRule |= static_cast<unsigned>(near) << (i / kNearLanes * 4 + i % kNearLanes);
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

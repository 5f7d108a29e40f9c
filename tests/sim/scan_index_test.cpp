// The census index at the borders: the copies of the edge columns, and the copied rows, written only where
// the row they border holds cells.
#include <vector>

#include "tests/sim/sim_fixture.h"

using ScanIndexTest = SimTest;

namespace {

struct Placed {
  int slot;  // kPlantIndex for a plant
  int x, y;
};

struct BorderCase {
  const char* name;
  std::vector<Placed> objects;
};

// count objects of the slot in a row of one cell, x from x0, y at y.
void addRun(std::vector<Placed>& objects, int slot, int count, int x0, int y) {
  for (int i = 0; i < count; i++) {
    objects.push_back({slot, x0 + i % 8, y});
  }
}

std::vector<BorderCase> borderCases() {
  std::vector<BorderCase> cases;
  {
    // The first row empty: its copy below the last row holds nothing, the last row's above the first is not
    // written at all.
    BorderCase c{"first row empty", {}};
    addRun(c.objects, 0, 3, 0, 156);
    addRun(c.objects, 1, 2, 266, 159);
    addRun(c.objects, 0, 2, 100, 9);
    addRun(c.objects, 1, 1, 264, 8);
    c.objects.push_back({kPlantIndex, 1, 158});
    cases.push_back(c);
  }
  {
    BorderCase c{"last row empty", {}};
    addRun(c.objects, 0, 3, 0, 1);
    addRun(c.objects, 1, 2, 268, 0);
    addRun(c.objects, 0, 2, 5, 150);
    c.objects.push_back({kPlantIndex, 270, 3});
    cases.push_back(c);
  }
  {
    // More than a block of four of each slot in the first column, the last column filled in the rows around.
    BorderCase c{"crowded first column", {}};
    addRun(c.objects, 0, 7, 0, 80);
    addRun(c.objects, 1, 6, 0, 83);
    addRun(c.objects, 0, 2, 266, 75);
    addRun(c.objects, 1, 3, 268, 90);
    addRun(c.objects, 0, 5, 0, 0);
    addRun(c.objects, 1, 5, 264, 159);
    cases.push_back(c);
  }
  {
    // Edge cells with no cell at the other edge in the rows around.
    BorderCase c{"lone edges", {}};
    addRun(c.objects, 0, 2, 0, 40);
    addRun(c.objects, 1, 1, 266, 100);
    addRun(c.objects, 0, 1, 7, 41);
    addRun(c.objects, 1, 4, 264, 103);
    cases.push_back(c);
  }
  return cases;
}

}  // namespace

TEST_F(ScanIndexTest, TheIndexedCensusAgreesWithTheListsAtTheBorders) {
  for (const BorderCase& c : borderCases()) {
    // First an index of a world crowded everywhere, so that what the next one leaves unwritten holds old
    // entries.
    resetEnvironment();
    rngState = 7;
    for (int i = 0; i < 300; i++) {
      addAnimal(nextRandom(2), nextRandom(kWorldWidth), nextRandom(kWorldHeight));
    }
    ASSERT_EQ(buildCensusIndex(), 0);
    resetEnvironment();
    for (const Placed& p : c.objects) {
      if (p.slot == kPlantIndex) {
        addPlant(p.x, p.y);
      } else {
        addAnimal(p.slot, p.x, p.y);
      }
    }
    ASSERT_EQ(buildCensusIndex(), 0) << c.name;
    EXPECT_EQ(compareIndexedCensusWithLists(c.name), static_cast<int>(c.objects.size())) << c.name;
  }
}

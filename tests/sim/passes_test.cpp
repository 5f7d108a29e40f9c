// The interaction and movement passes: scan order, deaths, moves between cells and births during the walk.
#include <array>
#include <vector>

#include "tests/sim/sim_fixture.h"

using PassesTest = SimTest;

TEST_F(PassesTest, ARecordThatMovesIntoALaterCellIsNotMovedAgain) {
  Animal* right = addAnimal(0, 7, 3, 1000, 2, 32);       // east into cell (0, 1)
  Animal* down = addAnimal(0, 40, 7, 1000, 4, 64);       // south into row 1
  Animal* up = addAnimal(0, 40, 80, 1000, 0, 32);        // north into an earlier row
  Animal* across = addAnimal(0, 271, 159, 1000, 3, 32);  // the last cell into the first
  interactionPass();
  movementPass();
  EXPECT_EQ(right->x, 8);
  EXPECT_EQ(down->y, 9);
  EXPECT_EQ(up->y, 79);
  EXPECT_EQ(across->x, 0);
  EXPECT_EQ(across->y, 0);
  for (Animal* a : {right, down, up, across}) {
    EXPECT_EQ(a->processed, 1);
  }
  expectConsistent();
}

TEST_F(PassesTest, NewbornsAreNotHandledInTheirBirthPass) {
  simulation.settings.initialEnergy = 0;  // a newborn that is dead on arrival shows when it is handled
  simulation.settings.spawnCost = 100;
  Animal* parent = addAnimal(0, 100, 100, 30000, 2, 0);
  parent->nextSpeed = 0;
  parent->spawnThreshold = 1;
  interactionPass();
  rngState = 1234;
  movementPass();
  ASSERT_EQ(environment.population, 2);
  EXPECT_EQ(parent->energy, 30000 - 100);  // one birth only
  // The child survived its birth pass with energy 0 and is removed in the next one.
  expectConsistent();
  interactionPass();
  movementPass();
  EXPECT_EQ(environment.speciesCount[0], 2);  // the parent spawned again; the first child died
  EXPECT_EQ(explosionMarkerCount(), 1);
  expectConsistent();
}

TEST_F(PassesTest, ANewbornInTheWalkedCellTakesTheParentsPlace) {
  simulation.settings.spawnCost = 100;
  // The parent leaves cell (12, 12) eastwards; its child lands back in that cell and is inserted
  // where the parent was, before the parent's successor, which is still walked once.
  Animal* successor = addAnimal(1, 97, 97, 500, 4, 32);
  Animal* parent = addAnimal(0, 103, 100, 30000, 2, 96);
  parent->spawnThreshold = 1;
  ASSERT_EQ(environment.cells[12][12], parent);
  for (WorldObject* o : {static_cast<WorldObject*>(successor), static_cast<WorldObject*>(parent)}) {
    o->processed = 0;
  }
  findState([] { return nextRandom(9) == 1 && nextRandom(9) == 4; });  // offsets -3, 0
  movementPass();
  EXPECT_EQ(parent->x, 106);
  ASSERT_NE(environment.cells[12][12], nullptr);
  WorldObject* child = environment.cells[12][12];
  EXPECT_EQ(child->x, 103);
  EXPECT_EQ(child->y, 100);
  EXPECT_EQ(child->next, successor);
  EXPECT_EQ(successor->y, 98);  // moved exactly once
  expectConsistent();
}

TEST_F(PassesTest, AHuntedAnimalStillCountsAndMayBeSavedByAPlant) {
  simulation.settings.spawnCost = 1000;
  simulation.settings.plantFoodEnergy = 2000;
  simulation.settings.animalFoodEnergy = 0;  // no hunter grows rich enough to spawn
  Animal* victim = addAnimal(1, 100, 100, 3000, 0, 0);
  for (int i = 0; i < 3; i++) {
    addAnimal(0, 93 + i, 100, 1000, 0, 0);
  }
  Plant* plant = addPlant(108, 100);  // in range of the victim only, walked after it
  interactionPass();
  EXPECT_EQ(plant->energy, 0);
  EXPECT_EQ(victim->energy, 1000);
  movementPass();
  EXPECT_EQ(environment.population, 4);
  EXPECT_EQ(environment.plantCount, 0);
  expectConsistent();

  // Without the plant the victim dies in the movement pass of the same tick, leaving a marker.
  resetEnvironment();
  victim = addAnimal(1, 100, 100, 3000, 0, 0);
  for (int i = 0; i < 3; i++) {
    addAnimal(0, 93 + i, 100, 1000, 0, 0);
  }
  interactionPass();
  EXPECT_EQ(victim->energy, -1000);
  movementPass();
  EXPECT_EQ(environment.population, 3);
  ASSERT_EQ(environment.explosions, victim);
  EXPECT_EQ(victim->energy, 0);  // stage -1, aged once at the end of the pass
  expectConsistent();
}

TEST_F(PassesTest, PlantsStayAndLeaveWhenTheirLifeRunsOut) {
  Plant* plant = addPlant(20, 20, 2);
  for (int tick = 1; tick <= 2; tick++) {
    interactionPass();
    movementPass();
    EXPECT_EQ(environment.plantCount, tick < 2 ? 1 : 0) << "tick " << tick;
    if (tick < 2) {
      EXPECT_EQ(plant->x, 20);
      EXPECT_EQ(plant->y, 20);
    }
  }
  EXPECT_EQ(freeRecordCount(), environment.poolSize);
}

TEST_F(PassesTest, InteractionPassResetsProcessedForEveryObject) {
  Animal* a = addAnimal(0, 5, 5);
  Plant* p = addPlant(200, 150);
  a->processed = 1;
  p->processed = 1;
  interactionPass();
  EXPECT_EQ(a->processed, 0);
  EXPECT_EQ(p->processed, 0);
}

// Every cell's records in list order, by what they hold (records themselves differ between runs).
static std::vector<std::array<int, 5>> cellContents() {
  std::vector<std::array<int, 5>> contents;
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        contents.push_back({row * kCellColumns + column, o->x, o->y, o->energy, o->speciesIndex});
      }
    }
  }
  return contents;
}

TEST_F(PassesTest, TheMovementPassBuildsTheSameListsFromTheScanOrderAsFromTheLists) {
  // Moves into later cells that hold records of their own and are walked afterwards, into earlier cells,
  // out of a cell that is left empty, deaths, and births inside and outside the parent's cell.
  simulation.settings.spawnCost = 100;
  auto build = [] {
    addAnimal(0, 14, 3, 1000, 2, 64);  // into cell (0, 2), which holds two of its own
    addAnimal(1, 17, 2, 1000, 0, 0);
    addAnimal(0, 18, 5, 0, 0, 0);         // dies
    addAnimal(1, 16, 4, 1000, 6, 96);     // back into cell (0, 1)
    addAnimal(0, 100, 100, 1000, 4, 96);  // leaves its cell empty
    Animal* parent = addAnimal(1, 60, 60, 30000, 2, 32);
    parent->spawnThreshold = 1;
    Animal* mover = addAnimal(0, 63, 61, 30000, 3, 96);
    mover->spawnThreshold = 1;
    addPlant(62, 62, 1);                  // its life runs out
    addAnimal(0, 271, 159, 1000, 3, 32);  // the last cell into the first
    addAnimal(1, 0, 50, 1000, 6, 64);     // west across the left edge
    addAnimal(0, 30, 1, 1000, 0, 96);     // north across the top edge
    addAnimal(1, 1, 0, 1000, 7, 64);      // across both at once
  };
  for (int round = 0; round < 3; round++) {
    resetEnvironment();
    build();
    rngState = static_cast<uint16_t>(77 + round);
    interactionPass();
    const uint16_t state = rngState;
    movementPass();  // over the scan order of the interaction pass
    const auto fromScanOrder = cellContents();
    ASSERT_NE(environment.cells[6][33], nullptr);   // (270, 50)
    ASSERT_NE(environment.cells[19][3], nullptr);   // (30, 158)
    ASSERT_NE(environment.cells[19][33], nullptr);  // (271, 158)
    const uint16_t afterScanOrder = rngState;
    expectConsistent();

    resetEnvironment();
    build();
    rngState = static_cast<uint16_t>(77 + round);
    interactionPass();
    ASSERT_EQ(rngState, state);
    forgetScanOrder();
    movementPass();  // over the lists
    EXPECT_EQ(cellContents(), fromScanOrder) << "round " << round;
    EXPECT_EQ(rngState, afterScanOrder);
    expectConsistent();
  }
}

TEST_F(PassesTest, ARecordAddedBetweenThePassesIsStillMoved) {
  addAnimal(0, 10, 10, 1000, 2, 32);
  interactionPass();
  Animal* late = addAnimal(1, 50, 50, 1000, 2, 32);
  movementPass();
  EXPECT_EQ(late->x, 51);
  EXPECT_EQ(late->processed, 1);
  expectConsistent();
}

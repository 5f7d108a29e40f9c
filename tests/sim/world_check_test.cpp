// Tests of the invariant checker: a crowded run keeps every invariant, and each kind of damage is caught.
#include "sim/world_check.h"

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "tests/sim/sim_fixture.h"

namespace {

// Adds nothing to SimTest, so each case starts from the fixture's fresh pool, empty environment
// and default settings.
class WorldCheckTest : public SimTest {};

// Turns the checker's result into one string: "ok" when checkWorld returns 0, otherwise the
// account it wrote into the 256-byte buffer. Failed assertions then print the account itself.
std::string check() {
  char what[256] = "";
  return checkWorld(what, sizeof what) == 0 ? std::string("ok") : std::string(what);
}

TEST_F(WorldCheckTest, CrowdedTwoSpeciesRunKeepsEveryInvariant) {
  // 250 animals of each slot, busy genes, plenty of plants and deaths: hunts, births and markers every tick.
  simulation.settings.initialPop = 250;
  simulation.settings.plantSproutRate = 100;
  simulation.settings.spawnCost = 300;
  // Both slots get joining, splitting, turning and stopping genes, so clumps form and break up
  // while hunts and births go on.
  const int16_t genes0[kGeneCount] = {ANYDIR, JOIN, JOIN, SPLIT, JOIN, LTURN, STOP, UTURN, RTURN};
  const int16_t genes1[kGeneCount] = {JOIN, JOIN, ANYDIR, SPLIT, STOP, JOIN, RTURN, CRUISE, UPARROW};
  std::memcpy(speciesTable[0].actionGenes, genes0, sizeof genes0);
  std::memcpy(speciesTable[1].actionGenes, genes1, sizeof genes1);
  speciesTable[0].geneMutationRate = 100;
  speciesTable[1].metabolismMutationRate = 100;
  ASSERT_EQ(startSimulation(0), 0);
  ASSERT_EQ(check(), "ok");
  int sawMarkers = 0;
  // The world is checked after every tick, not only at the end, so the first tick that breaks an
  // invariant is the one reported by its time.
  for (int tick = 0; tick < 1500; tick++) {
    advanceTick();
    ASSERT_EQ(check(), "ok") << "at time " << environment.time;
    // Without this, the marker rules could pass only because no marker ever existed. The
    // expectation after the loop requires at least one tick with markers.
    sawMarkers |= explosionMarkerCount() > 0;
  }
  EXPECT_TRUE(sawMarkers);
}

TEST_F(WorldCheckTest, EachKindOfDamageIsReported) {
  struct Case {
    const char* damage;
    const char* report;  // a part of the account expected
    std::function<void()> apply;
  };
  const Case cases[] = {
      {"population off by one", "population", [] { environment.population++; }},
      {"species count off", "speciesCount[1]", [] { environment.speciesCount[1]--; }},
      {"plant count off", "plantCount", [] { environment.plantCount = 0; }},
      {"object in the wrong cell", "is in cell", [] { environment.cells[0][0]->x = 100; }},
      {"object off the world", "off the world", [] { environment.cells[0][0]->y = -1; }},
      {"record lost", "the lists hold", [] { environment.freeList = environment.freeList->next; }},
      {"record in two lists", "two lists",
       [] {
         // The animal of cell (0, 0) also heads the explosion list (its energy is a valid stage), and a free
         // record is dropped so that the lists still add up to the pool.
         WorldObject* animal = environment.cells[0][0];
         animal->energy = 2;
         environment.explosions = animal;
         environment.freeList = environment.freeList->next;
       }},
      {"list in a circle", "more records than the pool",
       [] { environment.cells[0][0]->next = environment.cells[0][0]; }},
      {"too many markers", "explosion markers",
       [] {
         // The condition i <= kMarkerLimit pushes kMarkerLimit + 1 markers, one more than the
         // limit allows.
         for (int i = 0; i <= kMarkerLimit; i++) {
           WorldObject* m = takeFreeRecord();
           *m = WorldObject{};
           m->energy = 0;
           m->next = environment.explosions;
           environment.explosions = m;
         }
       }},
      {"marker stage", "explosion marker at",
       [] {
         WorldObject* m = takeFreeRecord();
         *m = WorldObject{};
         // A stage of 3, unlike the 0 and 2 used by the other cases, must be reported as a bad
         // marker.
         m->energy = 3;
         environment.explosions = m;
       }},
      {"fraction", "fraction", [] { environment.cells[0][0]->stepFraction = 32; }},
      {"heading", "heading", [] { environment.cells[0][0]->nextHeading = 8; }},
      {"gene", "gene 4", [] { environment.cells[0][0]->genes[4] = 16; }},
      {"metabolism", "metabolism", [] { environment.cells[0][0]->metabolism = 0; }},
      {"speed", "speed", [] { environment.cells[0][0]->nextSpeed = 101; }},
      {"threshold", "threshold", [] { environment.cells[0][0]->spawnThreshold = 0; }},
      {"dead animal left in the world", "energy 0", [] { environment.cells[0][0]->energy = 0; }},
      {"plant life too long", "life 101", [] { environment.cells[1][1]->energy = 101; }},
      {"plant that moves", "movement field", [] { environment.cells[1][1]->speed = 3; }},
      {"animal of slot 2", "species index 2", [] { environment.cells[0][0]->speciesIndex = 2; }},
      {"population above the limit", "Max. Total Pop.", [] { simulation.settings.maxTotalPop = 1; }},
  };
  // The animal at (3, 3) heads cells[0][0], the one at (40, 40) heads cells[5][5] and the plant at
  // (9, 9) heads cells[1][1]. The damages reach these objects through those heads.
  addAnimal(0, 3, 3);
  addAnimal(1, 40, 40);
  addPlant(9, 9);
  ASSERT_EQ(check(), "ok");
  // Every record of the pool with its contents, and the environment, to undo each damage.
  std::vector<std::pair<WorldObject*, WorldObject>> records;
  // Cases that take free records or cut the free list rewrite records, not only the environment.
  // Saving every free record and the three live ones lets each case be fully undone.
  for (WorldObject* r = environment.freeList; r != nullptr; r = r->next) {
    records.emplace_back(r, *r);
  }
  for (WorldObject* r : {environment.cells[0][0], environment.cells[5][5], environment.cells[1][1]}) {
    records.emplace_back(r, *r);
  }
  // Assigning these copies back restores the counters, cell heads, free-list head, explosion list
  // and settings.
  const Environment saved = environment;
  const Simulation savedSimulation = simulation;
  for (const Case& c : cases) {
    c.apply();
    // The case passes when its expected part appears anywhere in the checker's account. The full
    // account is shown next to the damage name when it does not.
    EXPECT_NE(check().find(c.report), std::string::npos) << c.damage << ": " << check();
    for (const auto& [record, contents] : records) {
      *record = contents;
    }
    environment = saved;
    simulation = savedSimulation;
    // The world must check clean again, so damage left by one case cannot stand in for the next
    // case's report.
    ASSERT_EQ(check(), "ok") << "after undoing " << c.damage;
  }
}

}  // namespace

// Shared fixture of the engine tests: a default simulation with a fresh pool and helpers to place objects.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "sim/fast/engine.h"
#include "sim/run.h"
#include "sim/services.h"

class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetEngineServices();
    setSimulationDefaults();
    for (int i = 0; i < kSpeciesSlots; i++) {
      setSpeciesDefaults(speciesTable[i]);
    }
    effectsOn = 0;
    explodingDeath = 1;
    allocatePool();
    resetEnvironment();
    rngState = 1234;
  }
  void TearDown() override {
    releasePool();
    resetEngineServices();
  }

  // An animal of the slot at (x, y), linked at the head of its cell and counted.
  static Animal* addAnimal(int slot, int x, int y, int energy = 1000, int heading = 0, int metabolism = 50) {
    Animal* a = takeFreeRecord();
    *a = WorldObject{};
    a->x = static_cast<int16_t>(x);
    a->y = static_cast<int16_t>(y);
    a->energy = static_cast<int16_t>(energy);
    a->speciesIndex = static_cast<uint8_t>(slot);
    a->heading = a->nextHeading = static_cast<uint8_t>(heading);
    a->metabolism = static_cast<uint8_t>(metabolism);
    a->speed = a->nextSpeed = static_cast<uint8_t>(metabolism);
    a->spawnThreshold = 150;
    for (int k = 0; k < kGeneCount; k++) {
      a->genes[k] = CRUISE;
    }
    linkIntoCell(a);
    environment.population++;
    environment.speciesCount[slot]++;
    return a;
  }

  static Plant* addPlant(int x, int y, int life = 100) {
    Plant* p = takeFreeRecord();
    *p = WorldObject{};
    p->x = static_cast<int16_t>(x);
    p->y = static_cast<int16_t>(y);
    p->energy = static_cast<int16_t>(life);
    p->speciesIndex = kPlantIndex;
    linkIntoCell(p);
    environment.plantCount++;
    return p;
  }

  // Takes an object out of its cell list, as the movement pass does before disposing of it.
  static void unlinkFromCell(WorldObject* object) {
    WorldObject** link = &environment.cells[object->y / kCellSize][object->x / kCellSize];
    while (*link != object) {
      link = &(*link)->next;
    }
    *link = object->next;
    object->next = nullptr;
  }

  // Takes every object's census from the census index (already built) and from the cell lists, and checks
  // that both give the same counts and lists; returns the number of objects compared. what names the world in
  // failure messages.
  static int compareIndexedCensusWithLists(const std::string& what) {
    int objects = 0;
    for (int row = 0; row < kCellRows; row++) {
      for (int column = 0; column < kCellColumns; column++) {
        for (WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
          takeCensus(o);
          int counts[kCensusKinds];
          WorldObject* lists[kCensusKinds][kCensusLimit];
          std::copy(&neighbourCount[0], &neighbourCount[0] + kCensusKinds, counts);
          std::copy(&neighbours[0][0], &neighbours[0][0] + kCensusKinds * kCensusLimit, &lists[0][0]);
          takeIndexedCensus(o);
          for (int k = 0; k < kCensusKinds; k++) {
            EXPECT_EQ(neighbourCount[k], counts[k]) << what << " at " << o->x << "," << o->y;
            for (int i = 0; i < counts[k] && i < neighbourCount[k]; i++) {
              EXPECT_EQ(neighbours[k][i], lists[k][i])
                  << what << " at " << o->x << "," << o->y << " entry " << i;
            }
          }
          objects++;
        }
      }
    }
    return objects;
  }

  // Records in cells, free list and explosions together: the pool must never lose or duplicate one.
  static int countAllRecords() {
    int count = freeRecordCount() + explosionMarkerCount();
    for (int row = 0; row < kCellRows; row++) {
      for (int column = 0; column < kCellColumns; column++) {
        for (WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
          count++;
        }
      }
    }
    return count;
  }

  // Checks every invariant of the environment: counters match the lists and each object is in its cell.
  static void expectConsistent() {
    int animals = 0;
    int plants = 0;
    int perSlot[kSpeciesSlots] = {};
    for (int row = 0; row < kCellRows; row++) {
      for (int column = 0; column < kCellColumns; column++) {
        for (WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
          ASSERT_GE(o->x, 0);
          ASSERT_LT(o->x, kWorldWidth);
          ASSERT_GE(o->y, 0);
          ASSERT_LT(o->y, kWorldHeight);
          ASSERT_EQ(o->y / kCellSize, row);
          ASSERT_EQ(o->x / kCellSize, column);
          if (o->speciesIndex == kPlantIndex) {
            plants++;
          } else {
            ASSERT_LT(o->speciesIndex, kActiveSlots);
            animals++;
            perSlot[o->speciesIndex]++;
          }
        }
      }
    }
    EXPECT_EQ(animals, environment.population);
    EXPECT_EQ(plants, environment.plantCount);
    for (int i = 0; i < kSpeciesSlots; i++) {
      EXPECT_EQ(perSlot[i], environment.speciesCount[i]);
    }
    EXPECT_EQ(countAllRecords(), environment.poolSize);
  }

  // Sets the generator to a state from which the draws satisfy the test (searched over all 65536 states).
  static uint16_t findState(const std::function<bool()>& drawsMatch) {
    for (int s = 0; s < 65536; s++) {
      rngState = static_cast<uint16_t>(s);
      if (drawsMatch()) {
        rngState = static_cast<uint16_t>(s);
        return static_cast<uint16_t>(s);
      }
    }
    ADD_FAILURE() << "no generator state gives these draws";
    return 0;
  }
};

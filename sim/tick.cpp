// The two passes over the environment: census and turns, then deaths, movement and spawning.
#include "sim/engine.h"

WorldObject* takeFreeRecord() {
  WorldObject* record = environment.freeList;
  if (record != nullptr) {
    environment.freeList = record->next;
    record->next = nullptr;
  }
  return record;
}

void linkIntoCell(WorldObject* object) {
  WorldObject*& head = environment.cells[object->y / CELL_SIZE][object->x / CELL_SIZE];
  object->next = head;
  head = object;
}

TurnCensus chooseBestSpecies(const WorldObject* object) {
  TurnCensus census = {0, 0, -1};
  const int s = object->speciesIndex;
  if (s < ACTIVE_SLOTS) {
    // An animal of an active slot has one other slot to weigh and no tie to break: chosen without a
    // branch, since whether foes are around is anybody's guess.
    const int other = 1 - s;
    const int count = neighbourCount[other];
    census.friends = neighbourCount[s] - 1;
    census.best = count > 0 ? count : 0;
    census.bestSpecies = count > 0 ? other : -1;
    return census;
  }
  if (s != PLANT_INDEX) {
    census.friends = neighbourCount[s] - 1;
  }
  for (int i = 0; i < ACTIVE_SLOTS; i++) {
    const int count = neighbourCount[i];
    if (count <= 0 || i == s) {
      continue;
    }
    if (count > census.best) {
      census.best = count;
      census.bestSpecies = i;
    } else if (count == census.best) {
      // A tie keeps the slot chosen first, but the draw is part of the sequence.
      nextRandom(32767);
    }
  }
  return census;
}

void objectTurn(WorldObject* object) {
  object->processed = 0;
  const TurnCensus census = chooseBestSpecies(object);
  if (object->speciesIndex == PLANT_INDEX) {
    plantTurn(object, census);
    return;
  }
  // A team needs at least one hunter, whatever the team size says.
  if (census.best >= simulation.settings.teamSize && census.bestSpecies >= 0) {
    huntAnimal(object, census);
    return;
  }
  payMetabolism(object);
  mutationTests(object);
  const int foes = census.best;
  performAllele(object, object->genes[activeGeneIndex(foes, census.friends)], census);
}

void interactionPass() {
  // No record changes its cell during this pass, so an index built at its start holds for all of it.
  if (indexedInteractionPass() == 0) {
    return;
  }
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      for (WorldObject* object = environment.cells[row][column]; object != nullptr; object = object->next) {
        takeCensus(object);
        objectTurn(object);
      }
    }
  }
}

void movementPass() {
  for (int row = 0; row < CELL_ROWS; row++) {
    for (int column = 0; column < CELL_COLUMNS; column++) {
      WorldObject** previousLink = &environment.cells[row][column];
      WorldObject* object = *previousLink;
      while (object != nullptr) {
        WorldObject* successor = object->next;
        if (object->processed) {
          previousLink = &object->next;
          object = successor;
          continue;
        }
        object->processed = 1;
        if (object->energy <= 0) {
          *previousLink = successor;
          disposeOfDead(object);
          object = successor;
          continue;
        }
        int newX = object->x;
        int newY = object->y;
        movementStep(object, &newX, &newY);
        object->x = static_cast<int16_t>(newX);
        object->y = static_cast<int16_t>(newY);
        if (newY / CELL_SIZE == row && newX / CELL_SIZE == column) {
          previousLink = &object->next;
        } else {
          *previousLink = successor;
          linkIntoCell(object);
        }
        WorldObject* child = spawnChild(object);
        if (child != nullptr) {
          if (child->y / CELL_SIZE == row && child->x / CELL_SIZE == column) {
            child->next = *previousLink;
            *previousLink = child;
            previousLink = &child->next;
          } else {
            linkIntoCell(child);
          }
        }
        object = successor;
      }
    }
  }
  ageExplosionMarkers();
}

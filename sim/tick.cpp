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

void takeCensus(const WorldObject* object) {
  for (int i = 0; i < CENSUS_KINDS; i++) {
    neighbourCount[i] = 0;
  }
  const int radius = simulation.settings.actionRadius;
  const int cx = object->x / CELL_SIZE;
  const int cy = object->y / CELL_SIZE;
  for (int dr = -1; dr <= 1; dr++) {
    int row = cy + dr;
    int oy = object->y;
    if (row < 0) {
      row = CELL_ROWS - 1;
      oy += WORLD_HEIGHT;
    } else if (row >= CELL_ROWS) {
      row = 0;
      oy -= WORLD_HEIGHT;
    }
    for (int dc = -1; dc <= 1; dc++) {
      int column = cx + dc;
      int ox = object->x;
      if (column < 0) {
        column = CELL_COLUMNS - 1;
        ox += WORLD_WIDTH;
      } else if (column >= CELL_COLUMNS) {
        column = 0;
        ox -= WORLD_WIDTH;
      }
      for (WorldObject* w = environment.cells[row][column]; w != nullptr; w = w->next) {
        const int kind = w->speciesIndex;
        if (kind == PLANT_INDEX) {
          continue;
        }
        int dx = ox - w->x;
        int dy = oy - w->y;
        dx = dx < 0 ? -dx : dx;
        dy = dy < 0 ? -dy : dy;
        if (dx > CELL_SIZE || dy > CELL_SIZE || dx + dy > radius) {
          continue;
        }
        if (neighbourCount[kind] < CENSUS_LIMIT) {
          neighbours[kind][neighbourCount[kind]++] = w;
        }
      }
    }
  }
}

TurnCensus chooseBestSpecies(const WorldObject* object) {
  TurnCensus census = {0, 0, -1};
  const int s = object->speciesIndex;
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

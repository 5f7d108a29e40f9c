// The steps of a tick, as the passes call them; exposed for the engine's own tests.
#pragma once

#include "sim/world.h"

// Result of the census of one object's turn: the strongest other slot around it.
struct TurnCensus {
  int friends;      // animals of the object's own slot around it, itself excluded (animals only)
  int best;         // number of animals of the best other slot (an animal's foes)
  int bestSpecies;  // that slot, or -1 when there is none
};

// Stores a value computed in int into a signed 16-bit energy field. Energies stay in the 16-bit range
// by saturating at its ends, so a large loss or gain can never turn into its opposite.
// (The small steps below are inline: every object of every tick goes through them.)
inline int16_t clampEnergy(int value) {
  if (value > INT16_MAX) {
    return INT16_MAX;
  }
  if (value < INT16_MIN) {
    return INT16_MIN;
  }
  return static_cast<int16_t>(value);
}

// Brings a coordinate back onto the torus (x with WORLD_WIDTH, y with WORLD_HEIGHT).
inline int wrapCoordinate(int value, int size) {
  if (value >= size) {
    value -= size;
  } else if (value < 0) {
    value += size;
  }
  // A step or scatter wider than the world (a damaged action radius) still lands on the torus.
  if (value < 0 || value >= size) {
    value %= size;
    if (value < 0) {
      value += size;
    }
  }
  return value;
}
// Takes the first record of the free list, or null when it is empty.
WorldObject* takeFreeRecord();
// Puts a record at the head of the cell list of its position.
void linkIntoCell(WorldObject* object);

// Interaction pass
// Census of the animals around an object, read from the cell lists.
void takeCensus(const WorldObject* object);
// The same census from the index of the animals of every cell, built at the start of the pass.
// buildCensusIndex returns -1 when the index has no room; the pass then reads the lists.
int buildCensusIndex();
void takeIndexedCensus(const WorldObject* object);
// The census a turn needs, from the index: a plant's in full; an animal's own slot only up to OWN_SLOT_LIMIT
// (nothing in a turn looks further), the other slot in full.
constexpr int OWN_SLOT_LIMIT = 3;
void takeTurnCensus(const WorldObject* object);
// The interaction pass over the index: every object's census and turn, in scan order. -1 (nothing done)
// when the index cannot be built; the pass then reads the lists.
int indexedInteractionPass();
// The distance test of the census for NEAR_LANES animals at positions xs[i], ys[i] seen from (ox, oy):
// bit i is set when animal i lies within the radius. nearMask takes all lanes at once where the processor
// allows; nearMaskScalar is the plain loop it must agree with.
constexpr int NEAR_LANES = 8;
unsigned nearMask(const int16_t* xs, const int16_t* ys, int ox, int oy, int radius);
unsigned nearMaskScalar(const int16_t* xs, const int16_t* ys, int ox, int oy, int radius);
// Every object of the cells in scan order, as the last successful buildCensusIndex found them.
WorldObject* const* indexedScanOrder(int* count);
// Room for the index, made when the pool is allocated or grows (never during a tick).
void reserveCensusIndex(int capacity);
void releaseCensusIndex();
TurnCensus chooseBestSpecies(const WorldObject* object);
void objectTurn(WorldObject* object);

// Behaviour of an animal
inline void payMetabolism(Animal* animal) {
  int cost = animal->energyFraction;
  if (animal->speed == 0) {
    cost += animal->metabolism / 2 + 1;
  } else {
    cost += animal->metabolism;
  }
  animal->energyFraction = static_cast<uint8_t>(cost % 32);
  animal->energy = clampEnergy(animal->energy - cost / 32);
}

inline int activeGeneIndex(int foes, int friends) {
  foes = foes < 2 ? foes : 2;
  friends = friends < 2 ? friends : 2;
  foes = foes < 0 ? 0 : foes;
  friends = friends < 0 ? 0 : friends;
  return foes * 3 + friends;
}
void performAllele(Animal* animal, int allele, const TurnCensus& census);
// Movement step: applies nextHeading/nextSpeed and yields the new position.
inline void movementStep(WorldObject* object, int* newX, int* newY) {
  object->heading = object->nextHeading;
  object->speed = object->nextSpeed;
  const int s = object->stepFraction + object->speed;
  object->stepFraction = static_cast<uint8_t>(s % 32);
  const int pixels = s / 32;
  *newX = object->x;
  *newY = object->y;
  if (pixels == 0) {
    return;
  }
  // Headings are 0..7 by construction; the mask keeps a damaged record inside the step table.
  const int heading = object->heading & 7;
  *newX = wrapCoordinate(object->x + pixels * headingDx[heading], WORLD_WIDTH);
  *newY = wrapCoordinate(object->y + pixels * headingDy[heading], WORLD_HEIGHT);
}

// Feeding, hunting, mutation, spawning and death
void plantTurn(Plant* plant, const TurnCensus& census);
void huntAnimal(Animal* victim, const TurnCensus& census);
void mutationTests(Animal* animal);
// Spawning test after the movement step; returns the child (already counted) or null. The caller links it.
WorldObject* spawnChild(WorldObject* parent);
// Counts a dead object out and returns its record to the explosions or the free list.
void disposeOfDead(WorldObject* object);
void ageExplosionMarkers();

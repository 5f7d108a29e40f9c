// The plain engine: every rule of the world written once, one function to a rule, in the order a tick takes
// them. It reads and writes the world model (sim/world.h) and draws from the simulation generator, and shares
// nothing else with the fast engine (sim/fast/), which must agree with it record for record.
#pragma once

#include <cstdint>

#include "sim/world.h"

// ---------------------------------------------------------------------------------------------
// Arithmetic of the world

// Energy is a signed 16-bit value: a gain or loss stops at the ends of that range.
inline int16_t saturatedEnergy(int value) {
  return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : value < INT16_MIN ? INT16_MIN : value);
}
// A coordinate that left the torus on one side comes back on the other (size is its width or height). A
// step is never wider than the torus, but a scatter of a damaged action radius may be: it wraps as often as
// it needs.
inline int wrappedOntoTorus(int value, int size) {
  if (value >= size) {
    value -= size;
  } else if (value < 0) {
    value += size;
  }
  if (value < 0 || value >= size) {
    value %= size;
    if (value < 0) {
      value += size;
    }
  }
  return value;
}

// ---------------------------------------------------------------------------------------------
// One tick: the interaction pass, the movement pass, sprouting

// Every object in scan order (rows, columns, then each cell's list from its head): its census, then its turn.
void plainInteractionPass();
// Every record in scan order: the dead removed, the living stepped and moved to their new cells, the rich
// ones spawning; then the explosion markers age.
void plainMovementPass();
// Ten sprouting attempts. sprouted, when not null, is told of each new plant once it is linked into its cell.
void plainSproutPlants(void (*sprouted)(const Plant* plant));

// ---------------------------------------------------------------------------------------------
// The interaction pass

// The census of one object: neighbourCount and neighbours of every slot, from the nine cells around it.
void takeCensus(const WorldObject* object);

// What a turn takes from the census: the object's friends and the strongest other active slot around it.
struct TurnCensus {
  int friends;      // animals of the object's own slot around it, itself excluded (animals only)
  int best;         // number of animals of the best other slot (an animal's foes)
  int bestSpecies;  // that slot, or -1 when there is none
};
TurnCensus chooseBestSpecies(const WorldObject* object);
// The turn of one object after its census: a plant's turn, a hunt, or an animal's own turn.
void objectTurn(WorldObject* object);
// A plant ages by one and may be eaten by one of the best slot's animals around it.
void plantTurn(Plant* plant, const TurnCensus& census);
// The animal is hunted: one of its foes around it eats, it loses four spawning costs.
void huntAnimal(Animal* victim, const TurnCensus& census);
// The energy an animal's metabolism costs in one turn.
void payForMetabolism(Animal* animal);
// The three mutation tests of the animal's slot rates.
void mutationTests(Animal* animal);
// The gene that acts: 0, 1 or 2+ foes by 0, 1 or 2+ friends.
int activeGeneIndex(int foes, int friends);
// The allele's effect on nextHeading and nextSpeed (and, for JOIN, metabolism).
void performAllele(Animal* animal, int allele, const TurnCensus& census);

// ---------------------------------------------------------------------------------------------
// The movement pass

// The movement step: heading and speed become the chosen ones and the record moves by its speed; the new
// position is returned in newX and newY (the record's own position is left to the caller).
void movementStep(WorldObject* object, int* newX, int* newY);
// A living animal rich enough spawns a child next to it when the world has room; returns the child (counted,
// not yet linked), or null.
WorldObject* spawnChild(WorldObject* parent);
// A dead record (already unlinked from its cell) leaves the counts: an animal becomes an explosion marker or
// goes back to the free list, a plant goes back to the free list.
void disposeOfDead(WorldObject* object);
// Every marker moves on one stage; one that reaches the last goes back to the free list.
void ageExplosionMarkers();

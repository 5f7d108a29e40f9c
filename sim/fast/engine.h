// The steps of a tick, as the passes call them; exposed for the engine's own tests.
#pragma once

#include <algorithm>

#include "sim/fast/lanes.h"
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
  if (__builtin_expect(static_cast<unsigned>(value) < static_cast<unsigned>(size), 1)) {
    return value;  // already on the torus: most steps
  }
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
// Puts a record at the head of the cell list of its position (and drops the scan order: the cells changed
// outside the passes).
void linkIntoCell(WorldObject* object);
// The same for the passes and sprouting, which keep the scan order's notes themselves.
void linkRecord(WorldObject* object);

// Interaction pass
// Census of the animals around an object, read from the cell lists.
void takeCensus(const WorldObject* object);
void clearCensusCounts();  // all 13 counts 0
// The same census from the census index of the scan order (scan_index.h). buildCensusIndex writes the
// index from the cells; it returns -1 when the index cannot serve (no room, an animal of a slot beyond the
// two active ones, a radius outside 0..8), and the pass then reads the lists.
int buildCensusIndex();
void takeIndexedCensus(const WorldObject* object);
// The distance test of the index for NEAR_LANES animals at turned positions us[i] = x + y, vs[i] = x - y,
// seen from the object's turned position (ou, ov): bit i is set when animal i lies within the radius
// (0..8), that is when both |ou - us[i]| and |ov - vs[i]| are at most the radius. squareMask takes blocks of
// four entries, squareMaskWide blocks of eight where the processor has 256-bit lanes (else it is squareMask);
// squareMaskScalar is the plain loop both must agree with.
constexpr int NEAR_LANES = 8;
unsigned squareMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius);
unsigned squareMaskWide(const int16_t* us, const int16_t* vs, int ou, int ov, int radius);
unsigned squareMaskScalar(const int16_t* us, const int16_t* vs, int ou, int ov, int radius);
// The count's test of three blocks at once, over 3 * NEAR_LANES entries in three groups of NEAR_LANES: with
// blocks of eight (wide 1, where the processor can) bit 8 * g + i stands for entry i of group g, with blocks
// of four bit 4 * g + i for entry i < 4 of group g.
unsigned threeBlockMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius, int wide);
// The census takes blocks of eight entries when the processor can (wideCensusAvailable); useWideCensus(0)
// keeps it to blocks of four, so that the two can be compared (and the movement pass to one record at a time,
// as useWideMovement(0)).
int wideCensusAvailable();
void useWideCensus(int on);
// The movement pass steps the records that stay in their cells four at a time when the processor can
// (256-bit lanes); useWideMovement(0) keeps it to one at a time, so that the two can be compared.
void useWideMovement(int on);
// Room for the index, made when the pool is allocated or grows (never during a tick).
void reserveCensusIndex(int capacity);
void releaseCensusIndex();
// An animal's census needs its own slot only up to OWN_SLOT_LIMIT: nothing in a turn looks further.
constexpr int OWN_SLOT_LIMIT = 3;
// The interaction pass over the index: every object's census and turn, in scan order. -1 (nothing done)
// when the index cannot be built; the pass then reads the lists.
int indexedInteractionPass();
// Drops the scan order and the notes of the movement pass: code that changes the cells, or the positions or
// slots of the objects in them, other than through the passes, sprouting and linkIntoCell calls it.
void forgetScanOrder();

// Behaviour of an animal
// An energy loss past the lower end of the range stops there. (Out of line: it never happens in a run that
// starts from sane records.)
[[gnu::cold, gnu::noinline]] inline void starveToLowest(Animal* animal) {
  animal->energy = INT16_MIN;
}
inline void payMetabolism(Animal* animal) {
  // Fraction and metabolism are small and never negative: the arithmetic is unsigned, and the loss can pass
  // only the lower end of the energy's range. (Most animals are moving.)
  unsigned use = animal->metabolism;
  if (__builtin_expect(animal->speed == 0, 0)) {
    use = use / 2u + 1u;
  }
  const unsigned cost = animal->energyFraction + use;
  // The loss is taken from the field in place; when the difference overflows, the lowest energy replaces
  // what it left there.
  const int16_t loss = static_cast<int16_t>(cost / 32u);
  bool overflow;
#if ZOA_X86_LANES && defined(__GCC_ASM_FLAG_OUTPUTS__)
  // The operations the compiler would not choose: the fraction's low byte stored and then masked in place
  // (which keeps the cost in its register for the loss without a copy), and one subtraction with memory as
  // its destination, whose overflow flag is the test.
  animal->energyFraction = static_cast<uint8_t>(cost);
  asm("andb $31, %0" : "+m"(animal->energyFraction));
  asm("subw %2, %0" : "+m"(animal->energy), "=@cco"(overflow) : "r"(loss));
#else
  animal->energyFraction = static_cast<uint8_t>(cost % 32u);
  overflow = __builtin_sub_overflow(animal->energy, loss, &animal->energy);
#endif
  if (__builtin_expect(overflow, 0)) {
    starveToLowest(animal);
  }
}

inline int activeGeneIndex(int foes, int friends) {
  foes = foes < 2 ? foes : 2;
  friends = friends < 2 ? friends : 2;
  foes = foes < 0 ? 0 : foes;
  friends = friends < 0 ? 0 : friends;
  return foes * 3 + friends;
}
inline uint8_t oppositeHeading(int heading) {
  return static_cast<uint8_t>(heading < 4 ? heading + 4 : heading - 4);
}
// The allele's effect on nextHeading and nextSpeed (and, for JOIN, metabolism).
inline void performAllele(Animal* animal, int allele, const TurnCensus& census) {
  switch (allele) {
    case UPARROW:
    case URARROW:
    case RTARROW:
    case DRARROW:
    case DNARROW:
    case DLARROW:
    case LTARROW:
    case ULARROW:
      animal->nextHeading = static_cast<uint8_t>(allele);
      animal->nextSpeed = animal->metabolism;
      break;
    case STOP:
      animal->nextSpeed = 0;
      break;
    case ANYDIR:
      animal->nextHeading = static_cast<uint8_t>(nextRandom(8));
      animal->nextSpeed = animal->metabolism;
      break;
    case LTURN:
      animal->nextHeading = static_cast<uint8_t>(animal->heading == 0 ? 7 : animal->heading - 1);
      break;
    case RTURN:
      animal->nextHeading = static_cast<uint8_t>(animal->heading == 7 ? 0 : animal->heading + 1);
      break;
    case UTURN:
      animal->nextHeading = oppositeHeading(animal->heading);
      break;
    case JOIN: {
      const int friends = census.friends < 2 ? census.friends : 2;
      if (friends <= 0) {
        break;
      }
      const int r = nextRandom(static_cast<uint16_t>(friends + 1));
      const Animal* leader = neighbours[animal->speciesIndex][r];
      animal->nextHeading = leader->heading;
      animal->nextSpeed = leader->speed;
      if (animal->metabolism < leader->metabolism) {
        animal->metabolism = leader->metabolism;
      }
      break;
    }
    case SPLIT: {
      const int foes = census.best < 2 ? census.best : 2;
      if (foes <= 0 || census.bestSpecies < 0) {
        break;
      }
      const int r = nextRandom(static_cast<uint16_t>(foes));
      const Animal* enemy = neighbours[census.bestSpecies][r];
      animal->nextHeading = oppositeHeading(enemy->heading);
      animal->nextSpeed = animal->metabolism;
      break;
    }
    default:
      // CRUISE keeps going; a gene outside 0..15 (from a hand-edited species file) does the same.
      break;
  }
}
// Movement step: applies nextHeading/nextSpeed and yields the new position.
inline void movementStep(WorldObject* object, int* newX, int* newY) {
  object->heading = object->nextHeading;
  object->speed = object->nextSpeed;
  const unsigned s = object->stepFraction + object->speed;
  object->stepFraction = static_cast<uint8_t>(s % 32u);
  const int pixels = static_cast<int>(s / 32u);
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
// A plant's life runs down by one in each of its turns (all of the turn when no animal is around).
inline void agePlant(Plant* plant) {
  plant->energy = clampEnergy(plant->energy - 1);
}
void plantTurn(Plant* plant, const TurnCensus& census);
void huntAnimal(Animal* victim, const TurnCensus& census);
// The mutation tests after the first draw d (0..99) found at least one rate above it.
void mutationsAfterDraw(Animal* animal, int d);
// The same on a copy of the generator's state held in the high half of a word (see nextRandomFromHigh), from
// the state of the first draw: rateAbove(MUTATE_GENE), rateAbove(MUTATE_METABOLISM) and
// rateAbove(MUTATE_THRESHOLD) tell whether the slot's rates are above that draw. Returns the state after the
// last draw.
enum MutationRate { MUTATE_GENE, MUTATE_METABOLISM, MUTATE_THRESHOLD };
template <typename RateAbove>
inline uint32_t mutateAfterDraw(Animal* animal, uint32_t high, RateAbove rateAbove) {
  // Each "draw out of 100 above k" compares the state with the least one that draws k + 1.
  if (rateAbove(MUTATE_GENE)) {
    high = advanceRandomHigh(high);
    if (high >= leastStateDrawing(100, 95)) {
      const int allele = nextRandomFromHigh(high, 16);
      const int gene = nextRandomFromHigh(high, 9);
      animal->genes[gene] = static_cast<uint8_t>(allele);
    }
  }
  if (rateAbove(MUTATE_METABOLISM)) {
    high = advanceRandomHigh(high);
    if (high >= leastStateDrawing(100, 91)) {
      const int metabolism = animal->metabolism + nextRandomFromHigh(high, 9) - 4;
      animal->metabolism = static_cast<uint8_t>(std::clamp(metabolism, 1, 100));
    }
  }
  if (rateAbove(MUTATE_THRESHOLD)) {
    high = advanceRandomHigh(high);
    if (high >= leastStateDrawing(100, 96)) {
      const int threshold = animal->spawnThreshold + nextRandomFromHigh(high, 3) - 1;
      animal->spawnThreshold = static_cast<uint8_t>(std::clamp(threshold, 1, 250));
    }
  }
  return high;
}
inline void mutationTests(Animal* animal) {
  const int slot = animal->speciesIndex;
  const Species& species = speciesTable[slot < SPECIES_SLOTS ? slot : slot % SPECIES_SLOTS];
  const int d = nextRandom(100);
  // Every test compares its rate with d first: when none is above it, nothing more is drawn.
  if (species.geneMutationRate > d || species.metabolismMutationRate > d ||
      species.thresholdMutationRate > d) {
    mutationsAfterDraw(animal, d);
  }
}
// Spawning test after the movement step; returns the child (already counted) or null. The caller links it.
WorldObject* spawnChild(WorldObject* parent);
// spawnChild's tests that fail most often, asked before the call: most records are not rich enough, and a
// crowded world is often full.
inline bool mayBeSpawning(const WorldObject* parent) {
  return 10 * parent->spawnThreshold < parent->energy &&
         environment.population < simulation.settings.maxTotalPop;
}
// Counts a dead object out and returns its record to the explosions or the free list.
void disposeOfDead(WorldObject* object);
void ageExplosionMarkers();

// The turn of one object after its census (the interaction pass calls it for every object in scan order).
inline TurnCensus chooseBestSpecies(const WorldObject* object) {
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

// A census may leave the neighbour lists unfilled and count only: fillList(kind) is called before anything
// in the turn reads neighbours[kind], and must then fill that list as the census would have. The plain turn
// follows a census that filled every list. (The indexed interaction pass spells out the same steps for the
// animals of the two active slots; the tick-equivalence test holds the two together.)
struct ListsFilled {
  void operator()(int) const {}
};

template <typename FillList>
inline __attribute__((always_inline)) void objectTurn(WorldObject* object, FillList fillList) {
  object->processed = 0;
  const TurnCensus census = chooseBestSpecies(object);
  if (object->speciesIndex == PLANT_INDEX) {
    if (census.best > 0 && census.bestSpecies >= 0) {
      fillList(census.bestSpecies);
    }
    plantTurn(object, census);
    return;
  }
  // A team needs at least one hunter, whatever the team size says.
  if (census.best >= simulation.settings.teamSize && census.bestSpecies >= 0) {
    fillList(census.bestSpecies);
    huntAnimal(object, census);
    return;
  }
  payMetabolism(object);
  mutationTests(object);
  const int allele = object->genes[activeGeneIndex(census.best, census.friends)];
  // CRUISE keeps going: nothing to do.
  if (allele != CRUISE) {
    // Only JOIN (the own slot's list) and SPLIT (the foes' list) read a list.
    if (allele == JOIN) {
      fillList(object->speciesIndex);
    } else if (allele == SPLIT && census.bestSpecies >= 0) {
      fillList(census.bestSpecies);
    }
    performAllele(object, allele, census);
  }
}

inline void objectTurn(WorldObject* object) {
  objectTurn(object, ListsFilled{});
}

// The fast engine's steps of a tick, as its passes call them; exposed for the engine's own tests. Each step
// must agree with the rule of the plain engine (sim/rules/) it stands for.
#pragma once

#include <algorithm>

#include "sim/fast/lanes.h"
#include "sim/rules/rules.h"
#include "sim/world.h"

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

// Brings a coordinate back onto the torus (x with kWorldWidth, y with kWorldHeight).
inline int wrapCoordinate(int value, int size) {
  if (static_cast<unsigned>(value) < static_cast<unsigned>(size)) {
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

// The passes of the fast engine. Each returns -1, having done nothing, when it cannot serve the world as it
// is; the plain pass (sim/rules/) then runs instead.
// The interaction pass over the census index: every object's census and turn, in scan order (agrees with
// plainInteractionPass). -1 when the index cannot be built.
int indexedInteractionPass();
// The movement pass over the scan order of the last interaction pass (agrees with plainMovementPass). -1
// when that order no longer describes the cells.
int fastMovementPass();
// Sprouting that keeps the notes of the scan order (plainSproutPlants, with each new plant's cell noted).
void fastSproutPlants();

// Interaction pass
void clearCensusCounts();  // all 13 counts 0
// The census of the census index of the scan order (scan_index.h), as takeCensus takes it for the active
// slots. buildCensusIndex writes the index from the cells; it returns -1 when the index cannot serve (no
// room, an animal of a slot beyond the two active ones, a radius outside 0..8).
int buildCensusIndex();
void takeIndexedCensus(const WorldObject* object);
// The distance test of the index for kNearLanes animals at turned positions us[i] = x + y, vs[i] = x - y,
// seen from the object's turned position (ou, ov): bit i is set when animal i lies within the radius
// (0..8), that is when both |ou - us[i]| and |ov - vs[i]| are at most the radius. squareMask takes blocks of
// four entries, squareMaskWide blocks of eight where the processor has 256-bit lanes (else it is squareMask);
// squareMaskScalar is the plain loop both must agree with.
constexpr int kNearLanes = 8;
unsigned squareMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius);
unsigned squareMaskWide(const int16_t* us, const int16_t* vs, int ou, int ov, int radius);
unsigned squareMaskScalar(const int16_t* us, const int16_t* vs, int ou, int ov, int radius);
// The count's test of three blocks at once, over 3 * kNearLanes entries in three groups of kNearLanes: with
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
// An animal's census needs its own slot only up to kOwnSlotLimit: nothing in a turn looks further.
constexpr int kOwnSlotLimit = 3;
// Drops the scan order and the notes of the movement pass: code that changes the cells, or the positions or
// slots of the objects in them, other than through the fast passes and fastSproutPlants, calls it (as
// linkIntoCell and the plain passes do).
void forgetScanOrder();

// Behaviour of an animal (payMetabolism agrees with payForMetabolism)
// An energy loss past the lower end of the range stops there. (Out of line: it never happens in a run that
// starts from sane records.)
[[gnu::cold, gnu::noinline]] inline void starveToLowest(Animal* animal) {
  animal->energy = INT16_MIN;
}
inline void payMetabolism(Animal* animal) {
  // Fraction and metabolism are small and never negative: the arithmetic is unsigned, and the loss can pass
  // only the lower end of the energy's range. (Most animals are moving.)
  unsigned use = animal->metabolism;
  if (animal->speed == 0) {
    use = use / 2u + 1u;
  }
  const unsigned cost = animal->energyFraction + use;
  // The loss is taken from the field in place; when the difference overflows, the lowest energy replaces
  // what it left there.
  const int16_t loss = static_cast<int16_t>(cost / 32u);
  animal->energyFraction = static_cast<uint8_t>(cost % 32u);
  const bool overflow = __builtin_sub_overflow(animal->energy, loss, &animal->energy);
  if (overflow) {
    starveToLowest(animal);
  }
}

// Feeding, mutation and spawning
// A plant's life runs down by one in each of its turns (all of the turn when no animal is around), as
// plantTurn takes it.
inline void agePlant(Plant* plant) {
  plant->energy = clampEnergy(plant->energy - 1);
}
// The mutation tests (mutationTests) after the first draw found at least one rate above it, on a copy of the
// generator's state held in the high half of a word (see nextRandomFromHigh), from the state of the first
// draw: rateAbove(kMutateGene), rateAbove(kMutateMetabolism) and rateAbove(kMutateThreshold) tell whether
// the slot's rates are above that draw. Returns the state after the last draw.
enum MutationRate { kMutateGene, kMutateMetabolism, kMutateThreshold };
template <typename RateAbove>
inline uint32_t mutateAfterDraw(Animal* animal, uint32_t high, RateAbove rateAbove) {
  // Each "draw out of 100 above k" compares the state with the least one that draws k + 1.
  if (rateAbove(kMutateGene)) {
    high = advanceRandomHigh(high);
    if (high >= leastStateDrawing(100, 95)) {
      const int allele = nextRandomFromHigh(high, 16);
      const int gene = nextRandomFromHigh(high, 9);
      animal->genes[gene] = static_cast<uint8_t>(allele);
    }
  }
  if (rateAbove(kMutateMetabolism)) {
    high = advanceRandomHigh(high);
    if (high >= leastStateDrawing(100, 91)) {
      const int metabolism = animal->metabolism + nextRandomFromHigh(high, 9) - 4;
      animal->metabolism = static_cast<uint8_t>(std::clamp(metabolism, 1, 100));
    }
  }
  if (rateAbove(kMutateThreshold)) {
    high = advanceRandomHigh(high);
    if (high >= leastStateDrawing(100, 96)) {
      const int threshold = animal->spawnThreshold + nextRandomFromHigh(high, 3) - 1;
      animal->spawnThreshold = static_cast<uint8_t>(std::clamp(threshold, 1, 250));
    }
  }
  return high;
}
// The energy a record must exceed to spawn, by its spawn threshold gene (every value of the byte): ten times
// the gene, as spawnChild's first test says.
struct SpawnEnergies {
  int16_t of[256];
};
constexpr SpawnEnergies makeSpawnEnergies() {
  SpawnEnergies energies{};
  for (int threshold = 0; threshold < 256; threshold++) {
    energies.of[threshold] = static_cast<int16_t>(10 * threshold);
  }
  return energies;
}
inline constexpr SpawnEnergies spawnEnergies = makeSpawnEnergies();
// spawnChild's tests that fail most often, asked before the call: most records are not rich enough, and a
// crowded world is often full.
inline bool mayBeSpawning(const WorldObject* parent) {
  return spawnEnergies.of[parent->spawnThreshold] < parent->energy &&
         environment.population < simulation.settings.maxTotalPop;
}

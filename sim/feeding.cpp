// Energy in and out of the population: plants eaten, hunts, mutations, births, deaths and explosion markers.
#include "sim/fast/engine.h"
#include "sim/services.h"

// Moves energy through the population over a tick. A plant's turn feeds one animal of the census's
// best species and empties the plant. A hunt feeds one such animal and takes four spawn costs from
// the victim. spawnChild spends the parent's energy on a child placed near it. disposeOfDead
// returns a dead record to the free list or turns an animal into an explosion marker, which
// ageExplosionMarkers frees a few calls later. Every random draw advances the shared generator, so
// the order of these calls fixes the run. feed gives nothing to an animal already at
// FOOD_ENERGY_LIMIT or above.
static void feed(Animal* animal, int food) {
  if (animal->energy < FOOD_ENERGY_LIMIT) {
    animal->energy = clampEnergy(animal->energy + food);
  }
}

// agePlant runs before the early return, so an unseen plant still ages. census.best is the number
// of candidates, so nextRandom(best) picks one of them: with best 3 it picks index 0, 1 or 2 of
// neighbours[bestSpecies].
void plantTurn(Plant* plant, const TurnCensus& census) {
  agePlant(plant);
  if (census.best == 0 || census.bestSpecies < 0) {
    return;
  }
  const int r = nextRandom(static_cast<uint16_t>(census.best));
  feed(neighbours[census.bestSpecies][r], simulation.settings.plantFoodEnergy);
  plant->energy = 0;
  if (effectsOn == 1 && !effectPlaying()) {
    playEffect(eatPlantEffect);
  }
}

// The census checks that plantTurn makes are absent here, so callers must pass a census whose best
// is above zero.
void huntAnimal(Animal* victim, const TurnCensus& census) {
  const int r = nextRandom(static_cast<uint16_t>(census.best));
  feed(neighbours[census.bestSpecies][r], simulation.settings.animalFoodEnergy);
  // Worked out in int: four times a cost above 8191 does not fit 16 bits, and the victim must lose it.
  victim->energy = clampEnergy(victim->energy - 4 * simulation.settings.spawnCost);
  if (effectsOn == 1) {
    playEffect(eatMeatEffect);
  }
}

// A species index past the table is folded back by modulo. The generator state goes into the high
// half and is read back from the result's high half. Kind k may mutate when its rate is above d:
// with rates 5, 0, 20 and d 10, only the threshold may.
void mutationsAfterDraw(Animal* animal, int d) {
  const unsigned index = animal->speciesIndex;
  const Species& slot = speciesTable[index < SPECIES_SLOTS ? index : index % SPECIES_SLOTS];
  const int16_t rates[] = {slot.geneMutationRate, slot.metabolismMutationRate, slot.thresholdMutationRate};
  const uint32_t high =
      mutateAfterDraw(animal, uint32_t{rngState} << 16, [&rates, d](MutationRate k) { return rates[k] > d; });
  rngState = static_cast<uint16_t>(high >> 16);
}

WorldObject* spawnChild(WorldObject* parent) {
  const WorldSettings& s = simulation.settings;
  // The energy must exceed ten times the threshold: a threshold of 20 needs more than 200.
  if (!(10 * parent->spawnThreshold < parent->energy)) {
    return nullptr;
  }
  if (!(parent->energy > s.spawnCost)) {
    return nullptr;
  }
  if (!(environment.population < s.maxTotalPop)) {
    return nullptr;
  }
  if (parent->speciesIndex == PLANT_INDEX) {
    return nullptr;
  }
  WorldObject* child = takeFreeRecord();
  if (child == nullptr) {
    return nullptr;
  }
  // Or-ing with 1 makes the width odd, so the offset is centred: a radius of 6 gives width 7 and
  // offsets -3..3.
  const int w = s.actionRadius | 1;
  const int x = parent->x + nextRandom(static_cast<uint16_t>(w)) - w / 2;
  const int y = parent->y + nextRandom(static_cast<uint16_t>(w)) - w / 2;
  child->x = static_cast<int16_t>(wrapCoordinate(x, WORLD_WIDTH));
  child->y = static_cast<int16_t>(wrapCoordinate(y, WORLD_HEIGHT));
  environment.population++;
  environment.speciesCount[parent->speciesIndex % SPECIES_SLOTS]++;
  parent->energy = clampEnergy(parent->energy - s.spawnCost);
  for (int k = 0; k < GENE_COUNT; k++) {
    child->genes[k] = parent->genes[k];
  }
  child->metabolism = parent->metabolism;
  child->spawnThreshold = parent->spawnThreshold;
  child->speciesIndex = parent->speciesIndex;
  child->energy = s.initialEnergy;
  child->heading = child->nextHeading = static_cast<uint8_t>(nextRandom(8));
  child->speed = child->nextSpeed = child->metabolism;
  child->energyFraction = 0;
  child->stepFraction = 0;
  // The flag keeps this tick's movement pass from stepping the newborn.
  child->processed = 1;
  if (effectsOn == 1) {
    playEffect(spawnEffect);
  }
  return child;
}

void disposeOfDead(WorldObject* object) {
  Environment& env = environment;
  if (object->speciesIndex == PLANT_INDEX) {
    object->next = env.freeList;
    env.freeList = object;
    env.plantCount--;
    return;
  }
  env.population--;
  env.speciesCount[object->speciesIndex % SPECIES_SLOTS]--;
  if (explodingDeath == 1) {
    // A marker gains 1 per ageExplosionMarkers call and is freed at 3. A marker set to 1 lasts two
    // calls; one set to -1 (a death at -10 or below) lasts four.
    object->energy = object->energy <= -10 ? -1 : 1;
    object->next = env.explosions;
    env.explosions = object;
  } else {
    object->next = env.freeList;
    env.freeList = object;
  }
  if (effectsOn == 1 && !effectPlaying()) {
    playEffect(starveEffect);
  }
}

void ageExplosionMarkers() {
  WorldObject** link = &environment.explosions;
  while (*link != nullptr) {
    WorldObject* marker = *link;
    marker->energy = static_cast<int16_t>(marker->energy + 1);
    if (marker->energy >= 3) {
      *link = marker->next;
      marker->next = environment.freeList;
      environment.freeList = marker;
    } else {
      link = &marker->next;
    }
  }
}

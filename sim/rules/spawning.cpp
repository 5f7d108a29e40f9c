// Births: a living animal rich enough spawns a copy of itself next to it after its movement step.
#include "sim/rules/rules.h"
#include "sim/services.h"

// An animal spawns when its energy is above ten times its spawn threshold gene.
constexpr int kSpawnEnergyPerThreshold = 10;

WorldObject* spawnChild(WorldObject* parent) {
  const WorldSettings& s = simulation.settings;
  // The tests, in this order: rich enough by the threshold, richer than the cost, room in the world, an
  // animal, a spare record.
  if (!(kSpawnEnergyPerThreshold * parent->spawnThreshold < parent->energy)) {
    return nullptr;
  }
  if (!(parent->energy > s.spawnCost)) {
    return nullptr;
  }
  if (!(environment.population < s.maxTotalPop)) {
    return nullptr;
  }
  if (parent->speciesIndex == kPlantIndex) {
    return nullptr;
  }
  WorldObject* child = environment.freeList;
  if (child == nullptr) {
    return nullptr;  // the pool is used up: the parent keeps its energy and tries again later
  }
  environment.freeList = child->next;
  child->next = nullptr;
  // Scattered around the parent by half the action radius (made odd) in x, then in y.
  const int w = s.actionRadius | 1;
  const int x = parent->x + nextRandom(static_cast<uint16_t>(w)) - w / 2;
  const int y = parent->y + nextRandom(static_cast<uint16_t>(w)) - w / 2;
  child->x = static_cast<int16_t>(wrappedOntoTorus(x, kWorldWidth));
  child->y = static_cast<int16_t>(wrappedOntoTorus(y, kWorldHeight));
  environment.population++;
  environment.speciesCount[parent->speciesIndex % kSpeciesSlots]++;
  // The parent pays the cost; the child starts with the initial energy and the parent's genes, unchanged.
  parent->energy = saturatedEnergy(parent->energy - s.spawnCost);
  for (int k = 0; k < kGeneCount; k++) {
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
  // Born in this pass: the walk does not step it.
  child->processed = 1;
  if (effectsOn == 1) {
    playEffect(spawnEffect);
  }
  return child;
}

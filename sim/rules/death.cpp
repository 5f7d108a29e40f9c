// Energy out of the population: the dead leave the cells, and explosion markers fade.
#include "sim/rules/rules.h"
#include "sim/services.h"

// A dead animal's marker starts at kFirstStageHunted when it died with energy at kHuntedEnergy or below
// (a hunt, mostly), else at kFirstStageStarved; markers are drawn until they reach kLastStage.
constexpr int kHuntedEnergy = -10;
constexpr int kFirstStageHunted = -1;
constexpr int kFirstStageStarved = 1;
constexpr int kLastStage = 3;

static void giveBack(WorldObject* record) {
  record->next = environment.freeList;
  environment.freeList = record;
}

void disposeOfDead(WorldObject* object) {
  Environment& env = environment;
  if (object->speciesIndex == kPlantIndex) {
    giveBack(object);
    env.plantCount--;
    return;
  }
  env.population--;
  env.speciesCount[object->speciesIndex % kSpeciesSlots]--;
  if (explodingDeath == 1) {
    object->energy = object->energy <= kHuntedEnergy ? kFirstStageHunted : kFirstStageStarved;
    object->next = env.explosions;
    env.explosions = object;
  } else {
    giveBack(object);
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
    if (marker->energy >= kLastStage) {
      *link = marker->next;
      giveBack(marker);
    } else {
      link = &marker->next;
    }
  }
}

// Energy out of the population: the dead leave the cells, and explosion markers fade.
#include "sim/rules/rules.h"
#include "sim/services.h"

// A dead animal's marker starts at FIRST_STAGE_HUNTED when it died with energy at HUNTED_ENERGY or below
// (a hunt, mostly), else at FIRST_STAGE_STARVED; markers are drawn until they reach LAST_STAGE.
constexpr int HUNTED_ENERGY = -10;
constexpr int FIRST_STAGE_HUNTED = -1;
constexpr int FIRST_STAGE_STARVED = 1;
constexpr int LAST_STAGE = 3;

static void giveBack(WorldObject* record) {
  record->next = environment.freeList;
  environment.freeList = record;
}

void disposeOfDead(WorldObject* object) {
  Environment& env = environment;
  if (object->speciesIndex == PLANT_INDEX) {
    giveBack(object);
    env.plantCount--;
    return;
  }
  env.population--;
  env.speciesCount[object->speciesIndex % SPECIES_SLOTS]--;
  if (explodingDeath == 1) {
    object->energy = object->energy <= HUNTED_ENERGY ? FIRST_STAGE_HUNTED : FIRST_STAGE_STARVED;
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
    if (marker->energy >= LAST_STAGE) {
      *link = marker->next;
      giveBack(marker);
    } else {
      link = &marker->next;
    }
  }
}

// Energy into the population: plants eaten, animals hunted.
#include "sim/rules/rules.h"
#include "sim/services.h"

// An animal gains food only while its energy is below kFoodEnergyLimit; a gain that starts below it is
// added whole.
static void feed(Animal* eater, int food) {
  if (eater->energy < kFoodEnergyLimit) {
    eater->energy = saturatedEnergy(eater->energy + food);
  }
}

void plantTurn(Plant* plant, const TurnCensus& census) {
  // A plant's life runs down by one in each of its turns.
  plant->energy = saturatedEnergy(plant->energy - 1);
  if (census.best == 0 || census.bestSpecies < 0) {
    return;
  }
  // The best slot around eats it: a random one of its animals in the list gets the food, whatever its genes.
  // The plant is removed in the movement pass.
  const int r = nextRandom(static_cast<uint16_t>(census.best));
  feed(neighbours[census.bestSpecies][r], simulation.settings.plantFoodEnergy);
  plant->energy = 0;
  if (effectsOn == 1 && !effectPlaying()) {
    playEffect(eatPlantEffect);
  }
}

void huntAnimal(Animal* victim, const TurnCensus& census) {
  // A random one of the foes in the list (up to kCensusLimit of them) is the lucky hunter.
  const int r = nextRandom(static_cast<uint16_t>(census.best));
  feed(neighbours[census.bestSpecies][r], simulation.settings.animalFoodEnergy);
  // Worked out in int: four times a cost above 8191 does not fit 16 bits, and the victim must lose it.
  victim->energy = saturatedEnergy(victim->energy - 4 * simulation.settings.spawnCost);
  if (effectsOn == 1) {
    playEffect(eatMeatEffect);
  }
}

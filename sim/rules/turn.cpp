// The turn of an object after its census: the choice of the best other slot, a plant's turn or a hunt, and an
// animal's own turn: metabolism, mutation tests and the allele of its active gene.
#include <algorithm>

#include "sim/rules/rules.h"

// The census counts friends and foes up to here when it picks the active gene.
constexpr int kGeneCountLimit = 2;

TurnCensus chooseBestSpecies(const WorldObject* object) {
  TurnCensus census = {0, 0, -1};
  const int own = object->speciesIndex;
  if (own != kPlantIndex) {
    census.friends = neighbourCount[own] - 1;  // the animal counted itself
  }
  // The active slots in order: a larger count wins; a tie keeps the slot chosen first, but costs one draw.
  for (int slot = 0; slot < kActiveSlots; slot++) {
    const int count = neighbourCount[slot];
    if (count <= 0 || slot == own) {
      continue;
    }
    if (count > census.best) {
      census.best = count;
      census.bestSpecies = slot;
    } else if (count == census.best) {
      nextRandom(32767);
    }
  }
  return census;
}

void objectTurn(WorldObject* object) {
  object->processed = 0;
  const TurnCensus census = chooseBestSpecies(object);
  if (object->speciesIndex == kPlantIndex) {
    plantTurn(object, census);
    return;
  }
  // Enough foes around hunt the animal (a team needs at least one hunter, whatever the team size says), and
  // its turn ends there.
  if (census.best >= simulation.settings.teamSize && census.bestSpecies >= 0) {
    huntAnimal(object, census);
    return;
  }
  payForMetabolism(object);
  mutationTests(object);
  performAllele(object, object->genes[activeGeneIndex(census.best, census.friends)], census);
}

void payForMetabolism(Animal* animal) {
  // A still animal pays about half of what a moving one pays; both pay for their own metabolism gene, not
  // for the speed they have. The cost is in 1/32 units: the whole units leave the energy, the rest stays in
  // energyFraction for the next turn.
  const int cost = animal->speed == 0 ? animal->energyFraction + animal->metabolism / 2 + 1
                                      : animal->energyFraction + animal->metabolism;
  animal->energyFraction = static_cast<uint8_t>(cost % 32);
  animal->energy = saturatedEnergy(animal->energy - cost / 32);
}

// A gene changes with the slot's gene rate, the metabolism drifts with its metabolism rate and the spawn
// threshold with its threshold rate. One draw out of 100 is shared by the three tests: a test goes on only
// when its rate is above that draw, and then takes a second draw of its own.
void mutationTests(Animal* animal) {
  const Species& slot = speciesTable[animal->speciesIndex % kSpeciesSlots];
  const int d = nextRandom(100);
  // A gene mutates when a draw out of 100 is above 94: a random allele into a random gene.
  if (slot.geneMutationRate > d && nextRandom(100) > 94) {
    const int allele = nextRandom(16);
    const int gene = nextRandom(9);
    animal->genes[gene] = static_cast<uint8_t>(allele);
  }
  // The metabolism drifts when a draw out of 100 is above 90: by -4..4, kept within 1..100.
  if (slot.metabolismMutationRate > d && nextRandom(100) > 90) {
    const int metabolism = animal->metabolism + nextRandom(9) - 4;
    animal->metabolism = static_cast<uint8_t>(std::clamp(metabolism, 1, 100));
  }
  // The spawn threshold drifts when a draw out of 100 is above 95: by -1..1, kept within 1..250.
  if (slot.thresholdMutationRate > d && nextRandom(100) > 95) {
    const int threshold = animal->spawnThreshold + nextRandom(3) - 1;
    animal->spawnThreshold = static_cast<uint8_t>(std::clamp(threshold, 1, 250));
  }
}

int activeGeneIndex(int foes, int friends) {
  foes = std::clamp(foes, 0, kGeneCountLimit);
  friends = std::clamp(friends, 0, kGeneCountLimit);
  return foes * (kGeneCountLimit + 1) + friends;
}

// The heading opposite to heading (0..7).
static uint8_t oppositeOf(int heading) {
  return static_cast<uint8_t>(heading < 4 ? heading + 4 : heading - 4);
}

void performAllele(Animal* animal, int allele, const TurnCensus& census) {
  switch (allele) {
    case UPARROW:
    case URARROW:
    case RTARROW:
    case DRARROW:
    case DNARROW:
    case DLARROW:
    case LTARROW:
    case ULARROW:
      // The arrow is the heading; the animal cruises at its own speed.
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
    // The turns keep the speed: a stopped animal turns on the spot.
    case LTURN:
      animal->nextHeading = static_cast<uint8_t>(animal->heading == 0 ? 7 : animal->heading - 1);
      break;
    case RTURN:
      animal->nextHeading = static_cast<uint8_t>(animal->heading == 7 ? 0 : animal->heading + 1);
      break;
    case UTURN:
      animal->nextHeading = oppositeOf(animal->heading);
      break;
    case JOIN: {
      // The animal follows one of the first friends + 1 of its own slot's list (itself among them): their
      // heading and speed, and their metabolism when it is higher. Without friends nothing is drawn.
      const int friends = std::min(census.friends, kGeneCountLimit);
      if (friends <= 0) {
        break;
      }
      const Animal* leader = neighbours[animal->speciesIndex][nextRandom(static_cast<uint16_t>(friends + 1))];
      animal->nextHeading = leader->heading;
      animal->nextSpeed = leader->speed;
      if (animal->metabolism < leader->metabolism) {
        animal->metabolism = leader->metabolism;
      }
      break;
    }
    case SPLIT: {
      // The animal turns against the heading of one of the first foes of the best slot's list.
      const int foes = std::min(census.best, kGeneCountLimit);
      if (foes <= 0 || census.bestSpecies < 0) {
        break;
      }
      const Animal* enemy = neighbours[census.bestSpecies][nextRandom(static_cast<uint16_t>(foes))];
      animal->nextHeading = oppositeOf(enemy->heading);
      animal->nextSpeed = animal->metabolism;
      break;
    }
    default:
      // CRUISE keeps going; a gene outside 0..15 (from a hand-edited species file) does the same.
      break;
  }
}

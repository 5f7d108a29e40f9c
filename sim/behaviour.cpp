// An animal's own behaviour: metabolism, the active gene, the sixteen alleles and the movement step.
#include "sim/engine.h"

int16_t clampEnergy(int value) {
  if (value > INT16_MAX) {
    return INT16_MAX;
  }
  if (value < INT16_MIN) {
    return INT16_MIN;
  }
  return static_cast<int16_t>(value);
}

int wrapCoordinate(int value, int size) {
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

void payMetabolism(Animal* animal) {
  int cost = animal->energyFraction;
  if (animal->speed == 0) {
    cost += animal->metabolism / 2 + 1;
  } else {
    cost += animal->metabolism;
  }
  animal->energyFraction = static_cast<uint8_t>(cost % 32);
  animal->energy = clampEnergy(animal->energy - cost / 32);
}

int activeGeneIndex(int foes, int friends) {
  foes = foes < 2 ? foes : 2;
  friends = friends < 2 ? friends : 2;
  foes = foes < 0 ? 0 : foes;
  friends = friends < 0 ? 0 : friends;
  return foes * 3 + friends;
}

static uint8_t oppositeHeading(int heading) {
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
      int friends = census.friends < 2 ? census.friends : 2;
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
      int foes = census.best < 2 ? census.best : 2;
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

void movementStep(WorldObject* object, int* newX, int* newY) {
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

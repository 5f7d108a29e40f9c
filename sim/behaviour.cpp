// An animal's own behaviour: metabolism, the active gene, the sixteen alleles and the movement step.
#include "sim/engine.h"

// Headings run 0..7 around the compass, so half a turn is four steps modulo 8: heading 6 gives 2,
// heading 1 gives 5.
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
      // The eight direction genes share their values with headings, so the gene becomes the
      // heading and speed becomes the metabolism.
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
      // Turns keep the speed and wrap around: left of 0 is 7, right of 7 is 0.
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
      // r is 0..friends, so with two friends one of the first three entries of the own slot's list
      // is followed; metabolism only rises, never falls.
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
      // r is 0..foes-1: one of the first two foes is fled, opposite to its heading.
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

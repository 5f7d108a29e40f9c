// The movement step of a record: the chosen heading and speed applied, the position moved on the torus.
#include "sim/rules/rules.h"

// Speeds are in 1/32 pixel a tick: the whole pixels move the record, the rest stays in stepFraction.
constexpr int kStepFractions = 32;

void movementStep(WorldObject* object, int* newX, int* newY) {
  object->heading = object->nextHeading;
  object->speed = object->nextSpeed;
  const int s = object->stepFraction + object->speed;
  object->stepFraction = static_cast<uint8_t>(s % kStepFractions);
  const int pixels = s / kStepFractions;
  *newX = object->x;
  *newY = object->y;
  if (pixels == 0) {
    return;
  }
  // Headings are 0..7; a damaged one steps as its low three bits say.
  const int heading = object->heading & 7;
  *newX = wrappedOntoTorus(object->x + pixels * headingDx[heading], kWorldWidth);
  *newY = wrappedOntoTorus(object->y + pixels * headingDy[heading], kWorldHeight);
}

// The mascots' walks: started on the idle generator now and then, three pixels a step, two ticks a step.
#include "shell/mascots.h"

#include "platform/clock.h"
#include "shell/main_screen.h"
#include "sim/world.h"

int mascotIndex = -1;
int mascotX = -1;
int mascotY = -1;
int mascotDrift = 0;
uint32_t nextMascotTime = 0;
uint32_t tickNow = 0;

namespace {

constexpr uint32_t kWalkPause = 400;  // ticks between walks, about 22 seconds
constexpr uint32_t kStepInterval = 2;

AnimatedSprite& walkingSprite() { return mascotIndex == 0 ? blorbSprite : quillaSprite; }

}  // namespace

void resetMascots() {
  mascotIndex = -1;
  mascotX = -1;
  mascotY = -1;
  mascotDrift = 0;
  nextMascotTime = 0;
  tickNow = 0;
}

void stepMascot() {
  if (mascotIndex == -1 && nextMascotTime < tickNow) {
    nextMascotTime = tickNow + kWalkPause;
    mascotIndex = nextIdleRandom(100) / 70;
    mascotDrift = nextIdleRandom(5) - 2;
    mascotX = 9;
    mascotY = nextIdleRandom(187) + 64;
    blorbSprite.park();
    quillaSprite.park();
    seedIdleRandomFromClock(tickCount());
  }
  if (mascotIndex == -1) {
    return;
  }
  if (walkingSprite().movingStep(kStepInterval, mascotX, mascotY) == 0) {
    return;
  }
  // The step that erased the mascot ends the walk; the bounds test below then runs on the parked
  // position and so times the next walk from this step.
  if (mascotX == -1 || mascotY == -1) {
    mascotIndex = -1;
  }
  mascotX += 3;
  mascotY += nextIdleRandom(5) - 2 + mascotDrift;
  if (mascotY < 15 || mascotY > 300 || mascotX > 518) {
    mascotX = -1;
    mascotY = -1;
    nextMascotTime = tickNow + kWalkPause;
  }
}

// Playing an open animation: frame 1 once, then frame 2 to the ring frame in a loop, until a key.
#include "player/play_flic.h"

#include "player/player_machine.h"

namespace {

// The clock wraps: a deadline is reached when now has passed it by less than half the clock's range.
bool reached(uint32_t now, uint32_t deadline) {
  return static_cast<int32_t>(now - deadline) >= 0;
}

// Waits until the deadline, looking for a key on every pass (at least once, so that an animation without a
// pause can still be stopped). Returns 1 when a key was waiting: it has been taken out of the buffer.
int waitForDeadline(PlayerMachine& machine, uint32_t deadline) {
  do {
    if (keyWaiting(machine.keyboard)) {
      readKey(machine.keyboard);
      return 1;
    }
  } while (!reached(clockNow(machine.clock), deadline));
  return 0;
}

}  // namespace

uint32_t frameDelay(uint32_t speedMs, uint32_t rate) {
  uint64_t units = static_cast<uint64_t>(speedMs) * rate / 1000;
  return units > 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<uint32_t>(units);
}

int playFlic(FlicFile& flic, PlayerMachine& machine) {
  int status = 0;
  if (flic.header.secondFrame == 0 && (status = findSecondFrame(flic)) != 0) {
    return status;
  }
  if ((status = seekFlic(flic, flic.header.firstFrame)) != 0) {
    return status;
  }
  uint32_t delay = frameDelay(flic.header.speed, machine.clock.rate);
  uint32_t deadline = clockNow(machine.clock) + delay;
  if ((status = readFrame(flic, machine.screen)) != 0) {
    return status;
  }
  screenDrawn(machine.screen);
  for (;;) {
    if ((status = seekFlic(flic, flic.header.secondFrame)) != 0) {
      return status;
    }
    // frames reads from frame 2 on end with the ring frame, which turns the last picture into the first.
    // An animation that claims no frames at all keeps its first picture and waits for the key.
    int reads = flic.header.frames;
    for (int i = 0; i < (reads > 0 ? reads : 1); i++) {
      if (waitForDeadline(machine, deadline)) {
        return 0;
      }
      if (reads > 0) {
        if ((status = readFrame(flic, machine.screen)) != 0) {
          return status;
        }
        screenDrawn(machine.screen);
      }
      deadline = clockNow(machine.clock) + delay;
    }
  }
}

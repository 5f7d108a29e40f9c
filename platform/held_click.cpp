// How long a quick click stays down for the program.
#include "platform/held_click.h"

// A press counts as seen only when both limits have passed: 50 ms but only 10 reads since the
// press still holds the release back.
static int pressSeenLongEnough(const HeldClick* click, uint64_t nowMicros, uint64_t reads) {
  return (nowMicros - click->pressedAt >= kMinimumPressMicros && reads - click->readsAtPress >= kMinimumPressReads)
             ? 1
             : 0;
}

void heldClickPress(HeldClick* click, uint64_t nowMicros, uint64_t reads) {
  click->pressedAt = nowMicros;
  click->readsAtPress = reads;
  click->releasePending = 0;
}

int heldClickRelease(HeldClick* click, uint64_t nowMicros, uint64_t reads) {
  // A release that comes too early is held back until heldClickReleaseDue finds both limits
  // passed.
  click->releasePending = pressSeenLongEnough(click, nowMicros, reads) ? 0 : 1;
  return click->releasePending ? 0 : 1;
}

int heldClickReleaseDue(HeldClick* click, uint64_t nowMicros, uint64_t reads) {
  if (!click->releasePending || !pressSeenLongEnough(click, nowMicros, reads)) {
    return 0;
  }
  // Cleared so the held release is reported once.
  click->releasePending = 0;
  return 1;
}

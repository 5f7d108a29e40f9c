// A quick click stays down until the program has had the time and the reads to see it.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/held_click.h"

namespace {

TEST(HeldClick, AReleaseWaitsForBothTheTimeAndTheReads) {
  struct {
    uint64_t releaseAfterMicros;  // when the button comes up, after the press
    uint64_t readsBeforeRelease;  // the program's reads between the press and the release
    int upAtOnce;
  } cases[] = {
      {1000, 0, 0},                                          // a tap: press and release together
      {kMinimumPressMicros, 0, 0},                           // long enough, but the program did not look
      {1000, 1000, 0},                                       // read often, but only a millisecond
      {kMinimumPressMicros - 1, kMinimumPressReads, 0},      // one microsecond short
      {kMinimumPressMicros, kMinimumPressReads - 1, 0},      // one read short
      {kMinimumPressMicros, kMinimumPressReads, 1},          // both: the button goes up with the user's
      {500000, 10000, 1},                                    // a slow click
  };
  for (const auto& c : cases) {
    HeldClick click = {};
    heldClickPress(&click, 7000, 300);
    EXPECT_EQ(heldClickRelease(&click, 7000 + c.releaseAfterMicros, 300 + c.readsBeforeRelease), c.upAtOnce)
        << c.releaseAfterMicros << " us, " << c.readsBeforeRelease << " reads";
    EXPECT_EQ(click.releasePending, 1 - c.upAtOnce);
  }
}

TEST(HeldClick, AHeldReleaseComesWhenBothAreReached) {
  HeldClick click = {};
  heldClickPress(&click, 0, 0);
  EXPECT_EQ(heldClickRelease(&click, 2000, 1), 0);
  EXPECT_EQ(heldClickReleaseDue(&click, kMinimumPressMicros, 5), 0);  // time enough, reads not
  EXPECT_EQ(heldClickReleaseDue(&click, 5000, kMinimumPressReads), 0);  // reads enough, time not
  EXPECT_EQ(heldClickReleaseDue(&click, kMinimumPressMicros, kMinimumPressReads), 1);
  EXPECT_EQ(click.releasePending, 0);
  EXPECT_EQ(heldClickReleaseDue(&click, kMinimumPressMicros + 1, kMinimumPressReads + 1), 0);  // once only
}

}  // namespace

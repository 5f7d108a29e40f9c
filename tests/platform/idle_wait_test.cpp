// How long a quiet input poll of the window host waits: short at first, longer in a long quiet, never past
// the next moment the host has something to do.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host_internal.h"

namespace {

TEST(IdleWait, GrowsWithTheQuietAndStopsAtTheNextDueMoment) {
  constexpr uint64_t kNone = UINT64_MAX;
  struct {
    int quietPolls;
    uint64_t now;
    uint64_t due;
    uint64_t expected;
  } cases[] = {
      {1, 5000, kNone, kIdleShortWaitMicros},                   // the first quiet poll: a short wait
      {kIdleQuietPolls, 5000, kNone, kIdleShortWaitMicros},     // still short up to the threshold
      {kIdleQuietPolls + 1, 5000, kNone, kIdleLongWaitMicros},  // a long quiet: a longer wait
      {kIdleQuietPolls + 1, 5000, 6500, 1500},                  // a presentation due in 1.5 ms
      {1, 5000, 5400, 400},                                     // due sooner than the short wait
      {kIdleQuietPolls + 1, 5000, 5000, 0},                     // due now: no wait at all
      {kIdleQuietPolls + 1, 5000, 3000, 0},                     // overdue: no wait at all
      {1, 0, kNone, kIdleShortWaitMicros},                      // the host's first moment
  };
  for (const auto& c : cases) {
    EXPECT_EQ(idleWaitMicros(c.quietPolls, c.now, c.due), c.expected)
        << "quiet " << c.quietPolls << " now " << c.now << " due " << c.due;
  }
}

TEST(IdleWait, AWaitNeverDelaysAPresentationBeyondOneRefresh) {
  // Whatever the quiet, the wait ends by the start of the next 70 Hz period when a frame is pending.
  for (uint64_t now = 0; now < 100000; now += 37) {
    uint64_t nextPeriod = ((now * 70 / 1000000 + 1) * 1000000 + 69) / 70;
    uint64_t wait = idleWaitMicros(kIdleQuietPolls + 5, now, nextPeriod);
    EXPECT_LE(now + wait, nextPeriod);
    EXPECT_LE(wait, kIdleLongWaitMicros);
  }
}

}  // namespace

// How long a quiet input poll of the window host waits: until the clock moves on, never past the next moment
// the host has something to do, and not at all while the program has yet to see a tick that has just begun.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/host_internal.h"

namespace {

TEST(IdleWait, LastsUntilTheNextTickOrTheNextDueMoment) {
  constexpr uint64_t kNone = UINT64_MAX;
  // A tick from 100000 to 154925 µs.
  constexpr uint64_t kStart = 100000;
  constexpr uint64_t kNext = 154925;
  struct {
    int unseen;
    uint64_t now;
    uint64_t due;
    uint64_t expected;
  } cases[] = {
      {0, 120000, kNone, kNext - 120000},        // the tick was seen: wait for the next one
      {0, 120000, 121500, 1500},                 // a presentation due in 1.5 ms comes first
      {0, 120000, 120000, 0},                    // due now: no wait at all
      {0, 120000, 90000, 0},                     // overdue: no wait at all
      {1, kStart, kNone, 0},                     // a tick that has just begun, not yet read: go on
      {1, kStart + kUnseenTickMicros - 1, kNone, 0},
      {1, kStart + kUnseenTickMicros, kNone, kNext - kStart - kUnseenTickMicros},  // a loop that reads late
      {0, kNext, kNone, 0},                      // the next tick has begun
  };
  for (const auto& c : cases) {
    EXPECT_EQ(idleWaitMicros(c.unseen, c.now, c.due, kStart, kNext), c.expected)
        << "unseen " << c.unseen << " now " << c.now << " due " << c.due;
  }
}

TEST(IdleWait, TheTicksFollowTheBiosRate) {
  // 18.2065 ticks a second: every tick starts where the previous ends, about 54.9 ms later.
  uint64_t start = tickStartMicros(0);
  EXPECT_EQ(start, 0u);
  for (int i = 0; i < 1000; i++) {
    uint64_t next = nextTickMicros(start);
    EXPECT_GE(next - start, 54925u);
    EXPECT_LE(next - start, 54926u);
    EXPECT_EQ(tickStartMicros(next), next);
    EXPECT_EQ(tickStartMicros(next - 1), start);
    start = next;
  }
}

}  // namespace

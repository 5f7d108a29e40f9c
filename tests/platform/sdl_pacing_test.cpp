// The SDL host's presentation pacing: one frame per refresh period, every paced flip shown.
#include "platform/sdl_pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Presents at every moment when a frame is due; returns how many were presented.
template <typename Moments>
int presentAt(PresentPacer* pacer, const Moments& moments) {
  int presented = 0;
  for (uint64_t now : moments) {
    if (pacerDue(pacer, now)) {
      pacerPresented(pacer, now);
      ++presented;
    }
  }
  return presented;
}

TEST(SdlPacing, EveryFlipOfARunIsPresentedDespiteLateWakeUps) {
  // A run flips at the 70 Hz boundaries; each wake-up is late by 0 to 2.9 ms (a loaded machine).
  PresentPacer pacer;
  pacerReset(&pacer, 0);
  std::vector<uint64_t> flips;
  for (uint64_t k = 1; k <= 700; k++) {
    uint64_t boundary = (k * 1000000 + 69) / 70;
    flips.push_back(boundary + (k * 7919) % 2900);
  }
  EXPECT_EQ(presentAt(&pacer, flips), 700);
}

TEST(SdlPacing, ContinuousDrawingIsPresentedAtMostOncePerRefresh) {
  struct {
    int displayHz;
    int expectedPerSecond;
  } cases[] = {{0, 70}, {60, 60}, {50, 50}, {70, 70}, {144, 70}, {240, 70}};
  for (const auto& c : cases) {
    PresentPacer pacer;
    pacerReset(&pacer, c.displayHz);
    std::vector<uint64_t> polls;
    for (uint64_t t = 0; t < 1000000; t += 250) {  // a poll every 0.25 ms for one second
      polls.push_back(5000000 + t);
    }
    EXPECT_EQ(presentAt(&pacer, polls), c.expectedPerSecond) << c.displayHz << " Hz";
  }
}

TEST(SdlPacing, TheFirstFrameIsAlwaysDue) {
  PresentPacer pacer;
  pacerReset(&pacer, 60);
  EXPECT_EQ(pacerDue(&pacer, 0), 1);
  pacerPresented(&pacer, 0);
  EXPECT_EQ(pacerDue(&pacer, 16000), 0);  // still the first 60 Hz period
  EXPECT_EQ(pacerDue(&pacer, 16667), 1);
}

}  // namespace

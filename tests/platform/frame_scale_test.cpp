// Enlarging a frame into a window's own pixels: nearest sampling inside the picture area, black around it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/frame_scale.h"

namespace {

TEST(FrameScale, EveryPixelShowsTheFramePixelUnderItsCentreAndTheBordersAreBlack) {
  // A 3 x 2 frame into a 7 x 5 output with a row of spare bytes, the area 5 x 3 at (1, 1).
  const uint32_t frame[6] = {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004, 0xFF000005, 0xFF000006};
  constexpr int kOutW = 7;
  constexpr int kOutH = 5;
  constexpr int kPitchWords = 8;
  std::vector<uint32_t> out(kPitchWords * kOutH, 0x12345678u);
  scaleFrameNearest(frame, 3, 2, out.data(), kPitchWords * 4, kOutW, kOutH, 1, 1, 5, 3);
  const uint32_t expected[kOutH][kOutW] = {
      {0, 0, 0, 0, 0, 0, 0},
      {0, 0xFF000001, 0xFF000001, 0xFF000002, 0xFF000003, 0xFF000003, 0},
      {0, 0xFF000004, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000006, 0},  // its centre on the rows' border
      {0, 0xFF000004, 0xFF000004, 0xFF000005, 0xFF000006, 0xFF000006, 0},
      {0, 0, 0, 0, 0, 0, 0},
  };
  for (int y = 0; y < kOutH; y++) {
    for (int x = 0; x < kOutW; x++) {
      EXPECT_EQ(out[y * kPitchWords + x], expected[y][x]) << x << "," << y;
    }
    EXPECT_EQ(out[y * kPitchWords + kOutW], 0x12345678u) << "the bytes past a row stay untouched";
  }
}

TEST(FrameScale, TheScreenFillsA960By720WindowWithEveryRowAndColumnShown) {
  std::vector<uint32_t> frame(640 * 350);
  for (int i = 0; i < 640 * 350; i++) {
    frame[i] = 0xFF000000u | static_cast<uint32_t>(i);
  }
  std::vector<uint32_t> out(960 * 720);
  scaleFrameNearest(frame.data(), 640, 350, out.data(), 960 * 4, 960, 720, 0, 0, 960, 720);
  std::vector<int> seenRows(350, 0);
  std::vector<int> seenColumns(640, 0);
  for (int y = 0; y < 720; y++) {
    for (int x = 0; x < 960; x++) {
      uint32_t v = out[y * 960 + x] & 0xFFFFFF;
      seenRows[v / 640] = 1;
      seenColumns[v % 640] = 1;
    }
  }
  for (int r = 0; r < 350; r++) {
    EXPECT_EQ(seenRows[r], 1) << "row " << r;
  }
  for (int c = 0; c < 640; c++) {
    EXPECT_EQ(seenColumns[c], 1) << "column " << c;
  }
}

}  // namespace

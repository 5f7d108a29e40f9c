// The 4:3 letterbox and the window-to-screen mapping of the SDL host.
#include "platform/sdl_geometry.h"

#include <gtest/gtest.h>

namespace {

struct BoxCase {
  int outW, outH;
  SdlArea expected;
};

constexpr BoxCase kBoxCases[] = {
    {640, 480, {0, 0, 640, 480}},  // exact 4:3
    {800, 600, {0, 0, 800, 600}},
    {1280, 720, {160, 0, 960, 720}},  // wide: borders left and right
    {1920, 1080, {240, 0, 1440, 1080}},
    {640, 700, {0, 110, 640, 480}},  // tall: borders above and below
    {641, 481, {0, 0, 641, 480}},    // odd sizes round down, centred
    {0, 0, {0, 0, 1, 1}},            // degenerate output: never empty
    {1, 100, {0, 49, 1, 1}},
};

TEST(SdlGeometry, LetterboxIsTheLargestCentredFourByThreeArea) {
  for (const BoxCase& c : kBoxCases) {
    SdlArea a = sdlLetterbox(c.outW, c.outH);
    EXPECT_EQ(a.x, c.expected.x) << c.outW << "x" << c.outH;
    EXPECT_EQ(a.y, c.expected.y) << c.outW << "x" << c.outH;
    EXPECT_EQ(a.w, c.expected.w) << c.outW << "x" << c.outH;
    EXPECT_EQ(a.h, c.expected.h) << c.outW << "x" << c.outH;
  }
}

TEST(SdlGeometry, WindowPointsMapToScreenPixelsAndClamp) {
  SdlArea wide = sdlLetterbox(1280, 720);  // picture 960 x 720 from x = 160
  struct {
    int wx, wy, sx, sy;
  } cases[] = {
      {160, 0, 0, 0},         // picture's top-left corner
      {1119, 719, 639, 349},  // bottom-right corner
      {640, 360, 320, 175},   // centre
      {161, 2, 0, 0},         // still inside the first pixel (1.5 x 2.06 window pixels a screen pixel)
      {162, 3, 1, 1},         // the second pixel
      {0, 0, 0, 0},           // in the left border: clamped
      {-50, -50, 0, 0},       // outside the window (a drag that left it)
      {1279, 719, 639, 349},  // right border
      {5000, 5000, 639, 349},
  };
  for (const auto& c : cases) {
    int sx = -1;
    int sy = -1;
    sdlWindowToScreen(wide, c.wx, c.wy, 640, 350, &sx, &sy);
    EXPECT_EQ(sx, c.sx) << c.wx << "," << c.wy;
    EXPECT_EQ(sy, c.sy) << c.wx << "," << c.wy;
  }
}

TEST(SdlGeometry, ScreenToWindowIsTheInverseForEveryPixel) {
  const SdlArea areas[] = {sdlLetterbox(640, 480), sdlLetterbox(1280, 720), sdlLetterbox(500, 900),
                           sdlLetterbox(320, 240)};
  const int sizes[][2] = {{640, 350}, {320, 200}};
  for (const SdlArea& area : areas) {
    for (const auto& size : sizes) {
      for (int y = 0; y < size[1]; y += 7) {
        for (int x = 0; x < size[0]; x += 3) {
          int wx = 0;
          int wy = 0;
          int sx = 0;
          int sy = 0;
          sdlScreenToWindow(area, x, y, size[0], size[1], &wx, &wy);
          sdlWindowToScreen(area, wx, wy, size[0], size[1], &sx, &sy);
          if (area.w >= size[0]) {
            ASSERT_EQ(sx, x) << area.w << "x" << area.h;
          }
          if (area.h >= size[1]) {
            ASSERT_EQ(sy, y) << area.w << "x" << area.h;
          }
        }
      }
    }
  }
}

TEST(SdlGeometry, SnapKeepsThePictureAreaAndAMinimum) {
  int w = 0;
  int h = 0;
  sdlSnapToAspect(1280, 720, 320, 240, &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 720);
  sdlSnapToAspect(800, 900, 320, 240, &w, &h);
  EXPECT_EQ(w, 800);
  EXPECT_EQ(h, 600);
  sdlSnapToAspect(100, 700, 320, 240, &w, &h);
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 240);
}

}  // namespace

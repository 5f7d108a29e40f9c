// Sprites: loading .ICN elements (damaged ones too), framed and XOR drawing, and the two paced steps.
#include <vector>

#include "platform/rsclib.h"
#include "widget_fixture.h"
#include "widgets/sprite.h"

namespace {

int frameColour0(int, int) { return 1; }
int frameColour1(int, int) { return 2; }
int frameColour2(int, int) { return 3; }
int frameColour3(int, int) { return 4; }
int (*const kFrameColours[4])(int, int) = {frameColour0, frameColour1, frameColour2, frameColour3};

// An element of n solid frames, frame i in colour i + 1, declaring lastFrameIndex.
std::vector<uint8_t> solidFrames(int n, int lastFrameIndex) {
  std::vector<std::vector<uint8_t>> frames;
  for (int i = 0; i < n; ++i) {
    frames.push_back(makeImage(32, 32, kFrameColours[i]));
  }
  return makeIcn(lastFrameIndex, frames);
}

void waitTicks(uint32_t n) {
  const uint32_t start = tickCount();
  while (tickCount() - start < n) {
    delayMs(5);
  }
}

class SpriteTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    resetSpritePacing();
    auto shortElement = solidFrames(4, 3);
    shortElement.resize(2 + 518 * 2 + 300);  // two frames and part of a third
    ASSERT_EQ(openTestLibrary("sprite_test.rsc", {{"FOUR.ICN", solidFrames(4, 3)},
                                                  {"TWO.ICN", solidFrames(2, 1)},
                                                  {"SHORT.ICN", shortElement},
                                                  {"HUGE.ICN", solidFrames(4, 40)},
                                                  {"TINY.ICN", {0, 0, 31, 0}}}),
              0);
  }
  void TearDown() override {
    rscCloseLibrary();
    WidgetTest::TearDown();
  }
  // The frames a ping-pong step shows, one a tick, read from the middle of the picture.
  std::vector<int> pingPongFrames(AnimatedSprite& s, int steps) {
    std::vector<int> shown;
    s.pingPongStep(1);  // the first call only takes its reference
    for (int i = 0; i < steps; ++i) {
      waitTicks(1);
      s.pingPongStep(1);
      shown.push_back(pixelAt(s.x + 16, s.y + 16) - 1);
    }
    return shown;
  }
};

TEST_F(SpriteTest, PingPongShowsFramesBackAndForth) {
  AnimatedSprite four;
  ASSERT_EQ(four.load(200, 100, "FOUR.ICN"), 0);
  EXPECT_EQ(four.lastFrame, 3);
  EXPECT_EQ(pingPongFrames(four, 9), (std::vector<int>{0, 1, 2, 3, 2, 1, 0, 1, 2}));

  resetSpritePacing();
  AnimatedSprite two;
  ASSERT_EQ(two.load(300, 100, "TWO.ICN"), 0);
  EXPECT_EQ(pingPongFrames(two, 5), (std::vector<int>{0, 1, 0, 1, 0}));
}

TEST_F(SpriteTest, FramedPictureCoversThirtyFourSquare) {
  paintPattern();
  const auto before = copyPage(0);
  AnimatedSprite s;
  ASSERT_EQ(s.load(200, 100, "FOUR.ICN"), 0);
  s.drawFrameFramed(2);
  const auto picture = pictureOf(198, 98, 233, 133);
  for (int j = 0; j < 36; ++j) {
    for (int i = 0; i < 36; ++i) {
      const int x = 198 + i;
      const int y = 98 + j;
      char expected = kColourLetters[before[y * kScreenWidth + x]];
      if (i >= 1 && i <= 34 && j >= 1 && j <= 34) {
        expected = (i == 1 || i == 34 || j == 1 || j == 34) ? 'K' : 'c';
      }
      ASSERT_EQ(picture[j][i], expected) << x << "," << y;
    }
  }
}

TEST_F(SpriteTest, MovingStepErasesWhereItWasAndDrawsWhereItGoes) {
  paintPattern();
  const auto pattern = copyPage(0);
  AnimatedSprite s;
  ASSERT_EQ(s.load(0, 0, "FOUR.ICN"), 0);
  s.park();
  EXPECT_EQ(s.movingStep(2, 100, 100), 0);  // the first call takes the reference
  waitTicks(2);
  // From parked: drawn without erasing anything.
  EXPECT_EQ(s.movingStep(2, 100, 100), 1);
  EXPECT_EQ(s.movingStep(2, 120, 100), 0);  // within the interval: no step
  EXPECT_EQ(pixelAt(105, 105), pattern[105 * kScreenWidth + 105] ^ 2);  // frame 1
  EXPECT_EQ(pixelAt(99, 99), pattern[99 * kScreenWidth + 99]);
  waitTicks(2);
  EXPECT_EQ(s.movingStep(2, 300, 200), 1);
  EXPECT_EQ(pixelAt(105, 105), pattern[105 * kScreenWidth + 105]);
  EXPECT_EQ(pixelAt(305, 205), pattern[205 * kScreenWidth + 305] ^ 3);  // frame 2
  waitTicks(2);
  // To (-1, -1): erased, nothing drawn, parked.
  EXPECT_EQ(s.movingStep(2, -1, -1), 1);
  EXPECT_EQ(s.x, -1);
  EXPECT_EQ(copyPage(0), pattern);
}

TEST_F(SpriteTest, StillSpriteShowsTheFirstFrame) {
  Sprite s;
  ASSERT_EQ(s.load(50, 60, "FOUR.ICN"), 0);
  s.draw();
  EXPECT_EQ(pixelAt(50, 60), 1);
  EXPECT_EQ(pixelAt(81, 91), 1);
  s.drawFramed();
  EXPECT_EQ(pixelAt(49, 59), 0);
  EXPECT_EQ(pixelAt(82, 92), 0);
}

TEST_F(SpriteTest, DamagedElementsFailTheLoadAndNeverShowGarbage) {
  AnimatedSprite missing;
  EXPECT_LT(missing.load(10, 10, "NOSUCH.ICN"), 0);
  Sprite missingStill;
  EXPECT_LT(missingStill.load(10, 10, "NOSUCH.ICN"), 0);

  // More frames than the 32 slots: refused, nothing loaded.
  AnimatedSprite huge;
  EXPECT_LT(huge.load(10, 10, "HUGE.ICN"), 0);
  EXPECT_EQ(huge.lastFrame, 0);
  for (const auto& f : huge.frames) {
    EXPECT_EQ(f, nullptr);
  }

  // Two and a bit frames of four: the rest is black.
  AnimatedSprite shortOne;
  EXPECT_LT(shortOne.load(100, 100, "SHORT.ICN"), 0);
  shortOne.drawFrameFramed(1);
  EXPECT_EQ(pixelAt(116, 116), 2);
  shortOne.drawFrameFramed(2);
  EXPECT_EQ(pixelAt(116, 100), 3);   // the rows that were there
  EXPECT_EQ(pixelAt(116, 131), 0);  // the rows that were not
  shortOne.drawFrameFramed(3);
  EXPECT_EQ(pictureOf(100, 100, 131, 131), std::vector<std::string>(32, std::string(32, 'K')));

  Sprite tiny;
  EXPECT_LT(tiny.load(200, 100, "TINY.ICN"), 0);
  paintPattern();
  tiny.draw();
  EXPECT_EQ(pictureOf(200, 100, 231, 131), std::vector<std::string>(32, std::string(32, 'K')));
}

TEST_F(SpriteTest, PicturesPartlyOffTheScreenAreClipped) {
  AnimatedSprite s;
  ASSERT_EQ(s.load(620, 330, "FOUR.ICN"), 0);
  s.drawFrameFramed(0);
  s.drawFrameXor(1);
  EXPECT_EQ(pixelAt(639, 349), 1 ^ 2);
  s.x = -20;
  s.y = -20;
  s.drawFrameFramed(0);
  EXPECT_EQ(pixelAt(0, 0), 1);
  EXPECT_EQ(pixelAt(12, 12), 0);
}

}  // namespace

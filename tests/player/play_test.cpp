// The player's machine and play loop on the headless host: mode, clock, pacing, the ring loop, the key.
#include <cstdio>

#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/player_screen.h"
#include "player/play_flic.h"
#include "player/player_machine.h"
#include "tests/player/flic_fixture.h"
#include "tests/player/png_pixels.h"

namespace {

class PlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostOptions options;
    options.headless = true;
    headlessSetLimits(0, 500000000ull);
    ASSERT_EQ(hostOpen(options), 0);
  }
  void TearDown() override { hostClose(); }

  // Scripted input from now on; a long wait at its end keeps it from running out during the test.
  static void script(const std::string& text) {
    ASSERT_EQ(scriptLoadText((text + "wait 100000\n").c_str(), "test"), 0);
  }
};

// An animation of width 8 x 4 whose frame k is filled with colour k (1, 2, 3), each shown for speed ms.
std::string colourAnimation(int frames, uint32_t speed) {
  std::string path = scratchPath("colours.flc");
  FlicWriter w;
  EXPECT_EQ(flicWriterOpen(w, path.c_str(), 8, 4, speed), 0);
  uint8_t palette[768] = {};
  for (int i = 1; i < 4; i++) {
    palette[3 * i + (i - 1)] = 255;  // 1 red, 2 green, 3 blue
  }
  for (int k = 1; k <= frames; k++) {
    std::vector<uint8_t> pixels(32, static_cast<uint8_t>(k));
    EXPECT_EQ(flicWriterAddFrame(w, pixels.data(), palette), 0);
  }
  EXPECT_EQ(flicWriterClose(w, path.c_str()), 0);
  return path;
}

int play(const std::string& path, PlayerMachine& machine) {
  FlicFile flic;
  int status = openFlic(flic, path.c_str());
  if (status == 0) {
    status = playFlic(flic, machine);
    closeFlic(flic);
  }
  return status;
}

TEST_F(PlayTest, TheMachineSetsThePlayerModeAndCloseBringsTheTextModeBack) {
  PlayerMachine machine;
  PlayerScreen never = {};
  closeScreen(never);  // a screen that was never opened changes no mode
  EXPECT_EQ(playerVideoMode(), kTextVideoMode);
  ASSERT_EQ(openMachine(machine), 0);
  EXPECT_EQ(playerVideoMode(), kPlayerVideoMode);
  EXPECT_EQ(machine.screen.width, 320);
  EXPECT_EQ(machine.screen.height, 200);
  EXPECT_EQ(machine.clock.rate, 4608u);
  ASSERT_NE(machine.screen.pixels, nullptr);
  int w = 0;
  int h = 0;
  composedFrameSize(&w, &h);
  EXPECT_EQ(w * 1000 + h, 320200);
  setPaletteEntry(machine.screen, 300, 63, 64, 1);  // index 44, components by their low six bits
  EXPECT_EQ(machine.screen.palette[3 * 44], 63);
  EXPECT_EQ(machine.screen.palette[3 * 44 + 1], 0);
  closeMachine(machine);
  EXPECT_EQ(playerVideoMode(), kTextVideoMode);
  composedFrameSize(&w, &h);
  EXPECT_EQ(w * 1000 + h, 640350);
}

TEST_F(PlayTest, WithoutAHostTheScreenCannotBeSetUp) {
  hostClose();
  PlayerMachine machine;
  EXPECT_EQ(openMachine(machine), kFlicNoScreen);
  EXPECT_EQ(playerVideoMode(), kTextVideoMode);
  EXPECT_EQ(machine.clock.rate, 0u);
  closeMachine(machine);
}

TEST_F(PlayTest, TheClockCounts4608UnitsASecond) {
  PlayerClock clock;
  openClock(clock);
  uint32_t start = clockNow(clock);
  delayMs(1000);
  uint32_t oneSecond = clockNow(clock) - start;
  EXPECT_GE(oneSecond, 4608u);
  EXPECT_LE(oneSecond, 4608u + 10);
  EXPECT_EQ(frameDelay(71, 4608), 327u);  // an FLI of speed 5
  EXPECT_EQ(frameDelay(0xFFFFFFFFu, 4608), 0x7FFFFFFFu);
}

// Frames 1, 2, 3 for 100 ms each, then the ring frame turns the picture back into frame 1 and the loop
// starts again at frame 2; shots between the frame changes see each picture in turn.
TEST_F(PlayTest, FramesArePacedByTheirSpeedAndLoopThroughTheRingFrame) {
  std::string path = colourAnimation(3, 100);
  std::string shots[5];
  std::string text;
  for (int i = 0; i < 5; i++) {
    shots[i] = scratchPath("shot" + std::to_string(i) + ".png");
    text += std::string(i == 0 ? "wait 50\n" : "wait 100\n") + "shot " + shots[i] + "\n";
  }
  script(text + "key Esc\n");
  PlayerMachine machine;
  ASSERT_EQ(openMachine(machine), 0);
  EXPECT_EQ(play(path, machine), 0);
  EXPECT_EQ(keyWaiting(machine.keyboard), 0) << "the key is consumed";
  closeMachine(machine);
  const uint32_t expected[5] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000, 0x00FF00};
  for (int i = 0; i < 5; i++) {
    PngPixels png;
    ASSERT_EQ(readPng(shots[i], png), 0) << shots[i];
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 200);
    EXPECT_EQ(png.at(3, 2), expected[i]) << "shot " << i;
    EXPECT_EQ(png.at(8, 0), 0u) << "outside the animation the screen stays black";
    std::remove(shots[i].c_str());
  }
}

TEST_F(PlayTest, AKeyTypedBeforePlaybackEndsItAfterTheFirstFrame) {
  std::string path = colourAnimation(3, 100);
  PlayerMachine machine;
  ASSERT_EQ(openMachine(machine), 0);
  machineKeyPush(0, 72);  // an extended key (Up): taken out whole
  uint64_t start = gHost->nowMicros();
  EXPECT_EQ(play(path, machine), 0);
  EXPECT_LT(gHost->nowMicros() - start, 20000u);
  EXPECT_EQ(machine.keyboard.keyCode, 72 << 8);
  EXPECT_EQ(machine.screen.pixels[0], 1);
  EXPECT_EQ(keyWaiting(machine.keyboard), 0);
  closeMachine(machine);
}

TEST_F(PlayTest, AOneFrameAnimationStaysSteadyUntilTheKey) {
  std::string path = colourAnimation(1, 20);
  script("wait 2000\nkey x\n");
  PlayerMachine machine;
  ASSERT_EQ(openMachine(machine), 0);
  EXPECT_EQ(play(path, machine), 0);
  EXPECT_GE(gHost->nowMicros(), 2000000u);
  EXPECT_EQ(machine.keyboard.keyChar, 'x');
  for (int i = 0; i < 8; i++) {
    EXPECT_EQ(machine.screen.pixels[i], 1);
  }
  closeMachine(machine);
}

TEST_F(PlayTest, AnAnimationWithoutFramesAfterTheFirstWaitsForTheKey) {
  // Frame count 0: no frame is read after the first, but the key is still looked for.
  FlicBytes f1 = frame(1, chunk(kBlack, {}));
  std::string path = writeFile("z.flc", fileHeader(kFlcMagic, 0, 4, 4, 0, 128, 0) + f1);
  script("wait 300\nkey Esc\n");
  PlayerMachine machine;
  ASSERT_EQ(openMachine(machine), 0);
  EXPECT_EQ(play(path, machine), 0);
  EXPECT_EQ(machine.screen.pixels[0], 0);
  closeMachine(machine);
}

TEST_F(PlayTest, ErrorsEndPlaybackWithTheirCodes) {
  // Frame 2 is cut short: frame 1 shows, then the read fails.
  FlicBytes f1 = frame(1, chunk(kBlack, {}));
  FlicBytes f2 = frame(1, chunk(kBlack, {}));
  f2.resize(f2.size() - 2);
  std::string truncated = writeFile("t.flc", fileHeader(kFlcMagic, 2, 4, 4, 10, 128, 0) + f1 + f2);
  std::string badType =
      writeFile("b.flc", fileHeader(kFlcMagic, 2, 4, 4, 10, 128, 0) + frame(0, {}, -1, 0x1234));
  PlayerMachine machine;
  ASSERT_EQ(openMachine(machine), 0);
  EXPECT_EQ(play(truncated, machine), kFlicReadFailed);
  EXPECT_EQ(play(badType, machine), kFlicBadFrame);
  closeMachine(machine);
  EXPECT_EQ(playerVideoMode(), kTextVideoMode);
}

}  // namespace

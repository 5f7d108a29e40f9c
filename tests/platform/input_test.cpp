// Tests of the mouse driver, the keyboard buffer, and the presented frame with its pointer.
#include <vector>

#include "platform/clock.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Input = PlatformTest;

TEST_F(Input, ShowCounterNeedsAsManyShowsAsHidesAndNeverRisesAboveZero) {
  EXPECT_EQ(mouseDriverReset(), 0xFFFF);
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  mouseDriverShow();
  EXPECT_EQ(mouseDriverPointerShown(), 1);
  mouseDriverShow();  // already shown: the counter stays at 0
  mouseDriverHide();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  mouseDriverHide();
  mouseDriverShow();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  mouseDriverShow();
  EXPECT_EQ(mouseDriverPointerShown(), 1);
  mouseDriverReset();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
}

TEST_F(Input, StateAndPressCountsFollowTheHostsInput) {
  machineMouseMove(700, -20);  // clamped to the screen
  machineMouseButton(0, 1);
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
  mouseDriverState(&buttons, &x, &y);
  EXPECT_EQ(buttons, 1);
  EXPECT_EQ(x, 639);
  EXPECT_EQ(y, 0);
  machineMouseButton(1, 1);
  mouseDriverState(&buttons, nullptr, nullptr);
  EXPECT_EQ(buttons, 3);
  machineMouseButton(0, 0);
  machineMouseButton(0, 1);
  machineMouseButton(0, 1);  // no release in between: not a new press
  machineMouseButton(0, 0);
  EXPECT_EQ(mouseDriverPressCount(0), 2);
  EXPECT_EQ(mouseDriverPressCount(0), 0);  // the query resets the count
  EXPECT_EQ(mouseDriverPressCount(1), 1);
  EXPECT_EQ(mouseDriverPressCount(2), 0);
  mouseDriverSetPosition(12, 400);
  mouseDriverState(&buttons, &x, &y);
  EXPECT_EQ(x, 12);
  EXPECT_EQ(y, 349);
}

TEST_F(Input, KeyboardBufferHoldsFifteenKeysAndDropsTheRest) {
  for (int i = 0; i < 15; i++) {
    EXPECT_EQ(machineKeyPush(static_cast<uint8_t>('a' + i), 0), 0);
  }
  EXPECT_EQ(machineKeyPush('z', 0), -1);
  for (int i = 0; i < 15; i++) {
    ASSERT_EQ(keyWaiting(), 1);
    EXPECT_EQ(keyRead(), 'a' + i);
  }
  EXPECT_EQ(keyWaiting(), 0);
  // The ring wraps: the buffer works again after it was full.
  EXPECT_EQ(machineKeyPush('q', 0), 0);
  EXPECT_EQ(keyRead(), 'q');
}

TEST_F(Input, ExtendedKeysReadAsZeroThenTheScanCode) {
  struct Case {
    const char* name;
    int first, second;  // second -1: a one-part key
  } cases[] = {{"Enter", 13, -1}, {"Esc", 27, -1}, {"Backspace", 8, -1}, {"Tab", 9, -1},   {"Space", 32, -1},
               {"a", 'a', -1},    {"Y", 'Y', -1},  {"F1", 0, 59},        {"F10", 0, 68},   {"Home", 0, 71},
               {"Up", 0, 72},     {"PgUp", 0, 73}, {"Left", 0, 75},      {"Right", 0, 77}, {"End", 0, 79},
               {"Down", 0, 80},   {"PgDn", 0, 81}, {"Insert", 0, 82},    {"Delete", 0, 83}};
  for (const Case& c : cases) {
    uint8_t ascii = 0;
    uint8_t scan = 0;
    ASSERT_EQ(machineKeyByName(c.name, &ascii, &scan), 0) << c.name;
    machineKeyPush(ascii, scan);
    EXPECT_EQ(keyRead(), c.first) << c.name;
    if (c.second >= 0) {
      EXPECT_EQ(keyWaiting(), 1) << c.name;
      EXPECT_EQ(keyRead(), c.second) << c.name;
    }
    EXPECT_EQ(keyWaiting(), 0) << c.name;
  }
  uint8_t a = 0;
  uint8_t s = 0;
  EXPECT_EQ(machineKeyByName("F11", &a, &s), -1);
  EXPECT_EQ(machineKeyByName("", &a, &s), -1);
}

TEST_F(Input, ComposedFrameIsThePaletteWithThePointerFromItsMasks) {
  gfxSetFillColor(9);
  gfxBar(0, 0, 639, 349);
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  composeFrame(frame.data(), gHost->nowMicros());
  EXPECT_EQ(frame[0], 0xFF5555FFu);
  EXPECT_EQ(frame[349 * 640 + 639], 0xFF5555FFu);

  // A 2-row pointer: row 0 screen mask clears the left 8 pixels and the cursor mask inverts the left 4;
  // row 1 keeps the screen and inverts pixel 15.
  uint16_t masks[32] = {};
  for (int i = 0; i < 16; i++) {
    masks[i] = 0xFFFF;
  }
  masks[0] = 0x00FF;
  masks[16] = 0xF000;
  masks[17] = 0x0001;
  mouseDriverSetShape(2, 1, masks);
  mouseDriverShow();
  mouseDriverSetPosition(100, 50);  // the hot spot: the pointer's top-left corner is (98, 49)
  composeFrame(frame.data(), gHost->nowMicros());
  EXPECT_EQ(frame[49 * 640 + 98], 0xFFFFFFFFu);    // 0 ^ 15: white
  EXPECT_EQ(frame[49 * 640 + 102], 0xFF000000u);   // cleared, not inverted: black
  EXPECT_EQ(frame[49 * 640 + 106], 0xFF5555FFu);   // kept
  EXPECT_EQ(frame[50 * 640 + 113], 0xFFAA5500u);   // 9 ^ 15 = 6, brown
  EXPECT_EQ(gMachine.pages[0][49 * 640 + 98], 9);  // never drawn into the page

  // Hidden only for a moment (drawing), the pointer stays; hidden for longer, it goes.
  mouseDriverHide();
  uint64_t hiddenAt = gHost->nowMicros();
  composeFrame(frame.data(), hiddenAt);
  EXPECT_EQ(frame[49 * 640 + 98], 0xFFFFFFFFu);
  // The host learns when to take it away, also for a hide in the very microsecond it presents.
  EXPECT_EQ(pointerGraceEnds(hiddenAt), hiddenAt + 1 + kPointerHideGraceMicros);
  composeFrame(frame.data(), hiddenAt + 1 + kPointerHideGraceMicros);
  EXPECT_EQ(frame[49 * 640 + 98], 0xFF5555FFu);
  EXPECT_EQ(pointerGraceEnds(hiddenAt + 1 + kPointerHideGraceMicros), 0u);
  delayMs(30);
  composeFrame(frame.data(), gHost->nowMicros());
  EXPECT_EQ(frame[49 * 640 + 98], 0xFF5555FFu);
}

TEST_F(Input, PointerAtTheScreenEdgeIsClipped) {
  uint16_t masks[32] = {};
  for (int i = 16; i < 32; i++) {
    masks[i] = 0xFFFF;
  }
  mouseDriverSetShape(0, 0, masks);
  mouseDriverShow();
  mouseDriverSetPosition(639, 349);
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  composeFrame(frame.data(), gHost->nowMicros());
  EXPECT_EQ(frame[349 * 640 + 639], 0xFFFFFFFFu);
  EXPECT_EQ(frame[0], 0xFF000000u);
  EXPECT_EQ(frame[348 * 640 + 639], 0xFF000000u);
}

}  // namespace

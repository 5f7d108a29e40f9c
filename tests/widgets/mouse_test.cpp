// The Mouse over the driver: pointer hide/show/lock rules, shapes, buttons and press counts.
#include <vector>

#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "widget_fixture.h"
#include "widgets/mouse.h"

namespace {

// Records the driver calls the Mouse makes, and passes them on to the real driver.
std::vector<char> driverCalls;
// Each recorder appends one letter ('0' reset, 'S' show, 'H' hide, '9' shape) and then calls the
// real driver, so the pointer state stays real.
uint16_t recordReset() {
  driverCalls.push_back('0');
  return mouseDriverReset();
}
void recordShow() {
  driverCalls.push_back('S');
  mouseDriverShow();
}
void recordHide() {
  driverCalls.push_back('H');
  mouseDriverHide();
}
void recordShape(int hotX, int hotY, const uint16_t masks[32]) {
  driverCalls.push_back('9');
  mouseDriverSetShape(hotX, hotY, masks);
}

class MouseTest : public WidgetTest {
 protected:
  // Each test starts with an empty record, and the Mouse's driver services are pointed at the
  // recorders.
  void SetUp() override {
    WidgetTest::SetUp();
    driverCalls.clear();
    mouseDriverServices.reset = recordReset;
    mouseDriverServices.show = recordShow;
    mouseDriverServices.hide = recordHide;
    mouseDriverServices.setShape = recordShape;
  }
  // The recorded letters in call order, e.g. "0SH".
  std::string calls() const { return std::string(driverCalls.begin(), driverCalls.end()); }
};

TEST_F(MouseTest, InitialiseLeavesThePointerDisabledUntilEnable) {
  // initialise returns the driver reset result and leaves the pointer locked and not visible;
  // until enable, show and restoreAfterDrawing make no driver call.
  EXPECT_EQ(mouse.initialise(), 0xFFFF);
  EXPECT_EQ(mouse.visible, 0);
  EXPECT_EQ(mouse.locked, 1);
  mouse.show();
  mouse.restoreAfterDrawing();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  mouse.enable();
  EXPECT_EQ(mouseDriverPointerShown(), 1);
  EXPECT_EQ(mouse.visible, 1);
  mouse.disable();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  mouse.show();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  // Only reset, enable's show and disable's hide reached the driver; the show after disable made
  // no call.
  EXPECT_EQ(calls(), "0SH");
}

TEST_F(MouseTest, ShowAndHideDoNotCountNesting) {
  mouse.initialise();
  mouse.enable();
  driverCalls.clear();
  // Showing a pointer that is already visible makes no driver call.
  mouse.show();
  mouse.show();
  EXPECT_EQ(calls(), "");
  mouse.hide();
  mouse.hide();
  // The second hide adds no call, and one show then undoes both hides because nothing counts them.
  EXPECT_EQ(calls(), "H");
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  mouse.show();
  EXPECT_EQ(mouseDriverPointerShown(), 1);
}

TEST_F(MouseTest, DrawingBracketsShowOnlyAPointerTheyHid) {
  mouse.initialise();
  mouse.enable();
  // Nested drawing: the inner restore already shows the pointer again.
  mouse.hideForDrawing();
  mouse.hideForDrawing();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  // The inner restore shows the pointer again, and the outer restore has nothing left to do.
  mouse.restoreAfterDrawing();
  EXPECT_EQ(mouseDriverPointerShown(), 1);
  mouse.restoreAfterDrawing();
  EXPECT_EQ(mouseDriverPointerShown(), 1);
  // A pointer hidden by hide stays hidden through any drawing.
  mouse.hide();
  driverCalls.clear();
  mouse.hideForDrawing();
  mouse.restoreAfterDrawing();
  EXPECT_EQ(calls(), "");
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  // A pointer disabled while hidden for drawing stays hidden too.
  mouse.show();
  mouse.hideForDrawing();
  mouse.disable();
  mouse.restoreAfterDrawing();
  EXPECT_EQ(mouseDriverPointerShown(), 0);
  // The drawing flag stays set because the restore does not show a disabled pointer.
  EXPECT_EQ(mouse.hiddenForDrawing, 1);
}

TEST_F(MouseTest, SettingTheSameShapeTwiceIsOneDriverCall) {
  mouse.initialise();
  driverCalls.clear();
  mouse.setShape(kHandPointer);
  // The Mouse keeps the current shape and skips the driver when the same shape is asked for again.
  mouse.setShape(kHandPointer);
  EXPECT_EQ(calls(), "9");
  EXPECT_EQ(mouse.shape, kHandPointer);
  mouse.setShape(kBusyPointer);
  mouse.setShape(kHandPointer);
  EXPECT_EQ(calls(), "999");
  EXPECT_EQ(gMachine.hotX, 5);
  EXPECT_EQ(gMachine.hotY, 2);
  // Index 16 + 1 is the second word of the latter half of the 32 mask words handed to the driver.
  EXPECT_EQ(gMachine.shapeMasks[16 + 1], 0x0C00);
}

TEST_F(MouseTest, ButtonQueriesAnswerOnlyForOneButtonAlone) {
  mouse.initialise();
  struct Case {
    int left, right;
    int leftDown, rightDown;
  };
  // With both buttons down neither query reports a press, yet buttons holds both bits: bit 0 left,
  // bit 1 right.
  const Case cases[] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {0, 1, 0, 1}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    pressLeft(c.left);
    pressRight(c.right);
    EXPECT_EQ(mouse.leftButtonDown(), c.leftDown) << c.left << c.right;
    EXPECT_EQ(mouse.rightButtonDown(), c.rightDown) << c.left << c.right;
    EXPECT_EQ(mouse.buttons, c.left | (c.right << 1));
  }
}

TEST_F(MouseTest, PositionQueriesAreFreshAndPressCountAddsBothButtons) {
  mouse.initialise();
  moveMouse(100, 200);
  // Each query asks the driver afresh and stores the result, so mouse.x follows the latest
  // pointerX.
  EXPECT_EQ(mouse.pointerX(), 100);
  moveMouse(101, 201);
  EXPECT_EQ(mouse.pointerY(), 201);
  EXPECT_EQ(mouse.x, 101);
  mouse.setPosition(300, 40);
  EXPECT_EQ(mouse.pointerX(), 300);
  EXPECT_EQ(mouse.pointerY(), 40);

  // Reading the count clears it, so presses made earlier do not count.
  mouse.pressCount();
  pressLeft(1);
  pressLeft(0);
  pressLeft(1);
  pressLeft(0);
  pressRight(1);
  pressRight(0);
  // Two left presses plus one right press give 3; reading again at once gives 0.
  EXPECT_EQ(mouse.pressCount(), 3);
  EXPECT_EQ(mouse.pressCount(), 0);
}

TEST_F(MouseTest, FlushKeyboardDropsEveryWaitingKeystroke) {
  pushKey('a');
  pushExtendedKey(72);
  pushKey('b');
  flushKeyboard();
  EXPECT_EQ(keyWaiting(), 0);
}

TEST(TicksElapsed, CountsAcrossMidnight) {
  EXPECT_EQ(ticksElapsed(100, 105), 5u);
  // The count wraps at midnight: 2 ticks up to kTicksPerDay and 3 after it make 5.
  EXPECT_EQ(ticksElapsed(kTicksPerDay - 2, 3), 5u);
}

}  // namespace

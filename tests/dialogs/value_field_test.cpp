// Value fields: what the box shows, and the stepping of a held arrow with its delays, fives and limits.
#include "dialogs/value_field.h"

#include <vector>

#include "platform/host_internal.h"
#include "screen_fixture.h"

namespace {

constexpr int kX = 100, kY = 100, kW = 50, kH = 20;

class ValueFieldTest : public ScreenTest {
 protected:
  Panel panel;
  Button arrow;
  std::vector<int> values;        // each new value of the setting as the loop polls the mouse
  std::vector<double> changedAt;  // and when it first showed

  void SetUp() override {
    ScreenTest::SetUp();
    arrow.setUp(200, 100, "^", 0);
  }

  // Watches the setting at every poll; releases the left button once `releaseWhen` holds.
  void watch(int16_t& setting, std::function<bool(int)> releaseWhen) {
    setStateProbe([this, &setting, releaseWhen] {
      if (values.empty() || values.back() != setting) {
        values.push_back(setting);
        changedAt.push_back(nowMs());
      }
      if (releaseWhen && releaseWhen(setting)) {
        pressLeft(0);
      }
    });
  }

  // The field as it should look with `text`, drawn on page 1 from the primitives, compared with page 0.
  bool fieldShows(const char* text) {
    gfxSetActivePage(1);
    Panel reference;
    reference.setUp(kX, kY, kW, kH, 0, 1);
    reference.draw(0);
    gfxSetTextJustify(kCenterText, kBottomText);
    gfxSetColor(0);
    gfxOutTextXY(kX + kW / 2, kY + 15, text);
    gfxSetActivePage(0);
    return pictureOf(kX, kY, kX + kW, kY + kH, 0) == pictureOf(kX, kY, kX + kW, kY + kH, 1);
  }
};

TEST_F(ValueFieldTest, ShowValueStoresAndShowsWithoutClamping) {
  struct Case {
    int value, multiplier, unit;
    const char* shown;
  };
  const Case cases[] = {{150, 1, '%', "150%"}, {25, 10, 0, "250"}, {250, 10, 0, "2500"},
                        {7, 1, 0, "7"},        {-12, 1, 0, "-12"}, {0, 1, '%', "0%"}};
  for (const Case& c : cases) {
    int16_t setting = 99;
    showValue(setting, panel, kX, kY, kW, kH, c.value, c.multiplier, c.unit);
    EXPECT_EQ(setting, c.value);
    EXPECT_TRUE(fieldShows(c.shown)) << c.shown;
  }
}

TEST_F(ValueFieldTest, ClickStepsOnceAndTheArrowShowsPressedUntilTheRelease) {
  arrow.drawPressed();
  const auto pressed = pictureOf(arrow.x, arrow.y, arrow.x + arrow.width, arrow.y + arrow.height);
  arrow.drawRaised();
  const auto raised = pictureOf(arrow.x, arrow.y, arrow.x + arrow.width, arrow.y + arrow.height);
  ASSERT_NE(pressed, raised);

  int16_t setting = 5;
  int sawRaised = 0;
  setStateProbe([&] {
    if ((gMachine.buttons & 1) != 0 &&
        pictureOf(arrow.x, arrow.y, arrow.x + arrow.width, arrow.y + arrow.height) != pressed) {
      sawRaised++;
    }
  });
  pressLeft(1);
  runScript("wait 80\nup left");
  const double start = nowMs();
  spinValue(setting, &arrow, panel, kX, kY, kW, kH, 0, 100, 1, 1, 0);
  EXPECT_GE(nowMs() - start, 80.0);  // returned after the release, not before
  EXPECT_EQ(setting, 6);
  EXPECT_TRUE(fieldShows("6"));
  EXPECT_EQ(sawRaised, 0);
  EXPECT_EQ(pictureOf(arrow.x, arrow.y, arrow.x + arrow.width, arrow.y + arrow.height), raised);
}

TEST_F(ValueFieldTest, HeldArrowSticksAtTheLimit) {
  int16_t setting = 3;
  watch(setting, nullptr);
  pressLeft(1);
  runScript("wait 1500\nup left");
  spinValue(setting, nullptr, panel, kX, kY, kW, kH, 0, 100, -1, 1, '%');
  EXPECT_EQ(values, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(setting, 0);
  EXPECT_TRUE(fieldShows("0%"));
}

TEST_F(ValueFieldTest, FromTheHundredthStepTheValueMovesInFives) {
  struct Case {
    int start, step;
    std::vector<int> around;  // the values of steps 98 to 101
  };
  const Case cases[] = {
      {24, 1, {122, 123, 125, 130}},        // 123 becomes 120, then 125
      {222, -1, {124, 123, 115, 110}},      // 123 becomes 120, then 115
      {-24, -1, {-122, -123, -125, -130}},  // truncated towards zero: -120, then -125
  };
  for (const Case& c : cases) {
    values.clear();
    changedAt.clear();
    int16_t setting = static_cast<int16_t>(c.start);
    const int last = c.around.back();
    watch(setting, [last](int v) { return v == last; });
    pressLeft(1);
    spinValue(setting, nullptr, panel, kX, kY, kW, kH, -1000, 1000, c.step, 1, 0);
    ASSERT_GE(values.size(), 101u) << c.start;
    EXPECT_EQ(values[0], c.start + c.step);  // step 1
    const std::vector<int> around(values.begin() + 97, values.begin() + 101);
    EXPECT_EQ(around, c.around) << c.start;
    EXPECT_EQ(setting, last);
  }
}

TEST_F(ValueFieldTest, RepeatDelaysShortenAsTheArrowIsHeld) {
  int16_t setting = 0;
  watch(setting, [](int v) { return v >= 60; });
  pressLeft(1);
  spinValue(setting, nullptr, panel, kX, kY, kW, kH, 0, 1000, 1, 1, 0);
  ASSERT_GE(changedAt.size(), 60u);
  auto gap = [this](int step) {
    return changedAt[step] - changedAt[step - 1];
  };  // from step `step` to the next
  // 50 pauses of about 3.3 ms after steps 1 to 3, 9 after steps 4 to 30, one from step 31 on.
  for (int step : {1, 2, 3}) {
    EXPECT_NEAR(gap(step), 166.7, 12.0) << step;
  }
  for (int step : {4, 17, 30}) {
    EXPECT_NEAR(gap(step), 30.0, 6.0) << step;
  }
  for (int step : {31, 45, 58}) {
    EXPECT_LE(gap(step), 7.0) << step;
  }
}

TEST_F(ValueFieldTest, OutOfRangeSettingIsClampedByTheFirstPress) {
  int16_t setting = 0;
  showValue(setting, panel, kX, kY, kW, kH, 150, 1, '%');
  EXPECT_TRUE(fieldShows("150%"));
  pressLeft(1);
  runScript("wait 40\nup left");
  spinValue(setting, nullptr, panel, kX, kY, kW, kH, 0, 100, 1, 1, '%');
  EXPECT_EQ(setting, 100);
  EXPECT_TRUE(fieldShows("100%"));
}

TEST_F(ValueFieldTest, SpawnThresholdAtItsMaximumShowsTimesTen) {
  int16_t setting = 250;
  pressLeft(1);
  runScript("wait 40\nup left");
  spinValue(setting, nullptr, panel, kX, kY, kW, kH, 1, 250, 1, 10, 0);
  EXPECT_EQ(setting, 250);
  EXPECT_TRUE(fieldShows("2500"));
}

TEST_F(ValueFieldTest, BothButtonsDoNotHoldTheArrow) {
  int16_t setting = 5;
  setStateProbe([] { pressRight(1); });  // the right button joins at the first poll
  pressLeft(1);
  spinValue(setting, &arrow, panel, kX, kY, kW, kH, 0, 100, 1, 1, 0);
  EXPECT_EQ(setting, 6);  // one pass, and no wait for a release
  mouse.readState();
  EXPECT_EQ(mouse.buttons & 3, 3);
}

}  // namespace

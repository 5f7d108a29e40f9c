// The main screen's captions, pointer choice and click probes, without a screen.
#include <gtest/gtest.h>

#include "shell/main_clicks.h"
#include "shell/screen_display.h"
#include "sim/fast/engine.h"
#include "sim/world.h"

TEST(SpeciesCaption, CentresTheNameInEightCharacters) {
  const struct {
    const char* name;
    const char* caption;
  } cases[] = {{"", "  ----  "},         {"A", "   A    "},        {"AB", "   AB   "},
               {"ABCD", "  ABCD  "},     {"ABCDEF", " ABCDEF "},  {"ABCDEFG", "ABCDEFG "},
               {"ABCDEFGH", "ABCDEFGH"}, {"ABC", "  ABC   "}};
  for (const auto& c : cases) {
    char caption[kNameSize];
    makeSpeciesCaption(c.name, caption);
    EXPECT_STREQ(caption, c.caption) << "name \"" << c.name << "\"";
  }
}

TEST(NormalPointer, ChosenFromWordsAnywhereInTheName) {
  const struct {
    const char* name;
    int shape;
  } cases[] = {{"", 4},         {"ANTS", 4},     {"BUTTONS", 5}, {"XSUCKX", 5},
               {"MYZORP", 10},  {"FARTZORP", 10}, {"GLIMTOX", 10}, {"butt", 4}};
  for (const auto& c : cases) {
    EXPECT_EQ(pointerForName(c.name), c.shape) << c.name;
  }
}

TEST(EnvironmentProbe, TheSpotThenItsNeighboursThenItsDiagonals) {
  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  auto plantAt = [](int x, int y) {
    WorldObject* plant = takeFreeRecord();
    plant->x = static_cast<int16_t>(x);
    plant->y = static_cast<int16_t>(y);
    plant->speciesIndex = kPlantIndex;
    plant->energy = 10;
    linkIntoCell(plant);
    environment.plantCount++;
  };
  // Screen (108, 114) is world (50, 50); a diagonal and a neighbour are both there: the neighbour wins.
  plantAt(49, 49);
  plantAt(50, 51);
  int wx = -1;
  int wy = -1;
  EXPECT_EQ(probeEnvironment(108, 114, &wx, &wy), kPlantIndex);
  EXPECT_EQ(wx, 50);
  EXPECT_EQ(wy, 51);
  // Nothing within one world pixel.
  EXPECT_EQ(probeEnvironment(300, 300, &wx, &wy), -1);
  // At the corner the probes are clamped to the world, never wrapped.
  plantAt(0, 0);
  EXPECT_EQ(probeEnvironment(8, 14, &wx, &wy), kPlantIndex);
  EXPECT_EQ(wx, 0);
  EXPECT_EQ(wy, 0);
  releasePool();
}

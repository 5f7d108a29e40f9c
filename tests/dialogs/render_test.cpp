// Environment drawing: blocks, colours, explosion rings on the torus, the marker limit, status bar and pages.
#include "sim/view/render.h"

#include <cstring>
#include <set>
#include <utility>
#include <vector>

#include "screen_fixture.h"
#include "sim/run.h"
#include "sim/world.h"

namespace {

class RenderTest : public ScreenTest {
 protected:
  // Records owned by the test and linked into the lists by hand.
  WorldObject records[40] = {};
  int used = 0;

  WorldObject* object(int x, int y, int kind) {
    WorldObject* o = &records[used++];
    o->x = static_cast<int16_t>(x);
    o->y = static_cast<int16_t>(y);
    o->speciesIndex = static_cast<uint8_t>(kind);
    WorldObject*& head = environment.cells[y / kCellSize][x / kCellSize];
    o->next = head;
    head = o;
    return o;
  }
  // A new marker goes to the head of the list, as a death puts it.
  WorldObject* marker(int x, int y, int stage) {
    WorldObject* m = &records[used++];
    m->x = static_cast<int16_t>(x);
    m->y = static_cast<int16_t>(y);
    m->energy = static_cast<int16_t>(stage);
    m->next = environment.explosions;
    environment.explosions = m;
    return m;
  }
  // Colour of the block of world pixel (x, y), or -1 when its four pixels differ.
  int block(int x, int y, int page = 0) {
    const int sx = 8 + 2 * x;
    const int sy = 14 + 2 * y;
    const int c = pixelAt(sx, sy, page);
    if (pixelAt(sx + 1, sy, page) != c || pixelAt(sx, sy + 1, page) != c ||
        pixelAt(sx + 1, sy + 1, page) != c) {
      return -1;
    }
    return c;
  }
  // The world pixels whose blocks are not black.
  std::set<std::pair<int, int>> litBlocks() {
    std::set<std::pair<int, int>> lit;
    for (int y = 0; y < kWorldHeight; ++y) {
      for (int x = 0; x < kWorldWidth; ++x) {
        if (block(x, y) != 0) {
          lit.insert({x, y});
        }
      }
    }
    return lit;
  }
  void frame() {
    clearEnvironmentArea();
    drawEnvironment();
    endDirectDrawing();
  }
};

TEST_F(RenderTest, ClearingTouchesTheEnvironmentAreaOnly) {
  paintPattern();
  const auto before = copyPage();
  clearEnvironmentArea();
  EXPECT_TRUE(regionIs(8, 14, 551, 333, 0));
  const auto after = copyPage();
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (x < 8 || x > 551 || y < 14 || y > 333) {
        ASSERT_EQ(after[y * kScreenWidth + x], before[y * kScreenWidth + x]) << x << "," << y;
      }
    }
  }
}

TEST_F(RenderTest, ObjectsAreTwoByTwoBlocksInTheirColoursAtTheCornersOfTheWorld) {
  paintPattern();
  object(0, 0, 0);
  object(271, 159, 1);
  object(100, 50, kPlantIndex);
  frame();
  EXPECT_TRUE(regionIs(8, 14, 9, 15, 4));         // slot 0 red
  EXPECT_TRUE(regionIs(550, 332, 551, 333, 11));  // slot 1 light cyan
  EXPECT_TRUE(regionIs(208, 114, 209, 115, 2));   // plant green
  EXPECT_EQ(pixelAt(10, 14), 0);
  EXPECT_EQ(pixelAt(8, 16), 0);
  EXPECT_NE(pixelAt(552, 333), 0);  // the area ends at 551, 333: outside stays as it was
  EXPECT_EQ(litBlocks().size(), 3u);
  speciesColours[0] = 14;  // the colours are read at every frame
  frame();
  EXPECT_EQ(block(0, 0), 14);
  speciesColours[0] = 4;
}

TEST_F(RenderTest, ALaterObjectCoversAnEarlierOneAtTheSamePlace) {
  // List order within a cell, then cell order: the head of a cell's list is drawn first.
  object(5, 5, kPlantIndex);
  object(5, 5, 1);
  frame();
  EXPECT_EQ(block(5, 5), 2);
}

TEST_F(RenderTest, StageZeroMarkerAtTheOriginWrapsAroundTheTorus) {
  marker(0, 0, 0);
  frame();
  const std::set<std::pair<int, int>> expected = {{0, 158}, {1, 159}, {2, 0},   {1, 1},
                                                  {0, 2},   {271, 1}, {270, 0}, {271, 159}};
  EXPECT_EQ(litBlocks(), expected);
  for (const auto& p : expected) {
    EXPECT_EQ(block(p.first, p.second), 15);
  }
}

TEST_F(RenderTest, EachStageHasItsShape) {
  struct Case {
    int stage;
    std::set<std::pair<int, int>> points;
  };
  const Case cases[] = {
      {0, {{50, 48}, {51, 49}, {52, 50}, {51, 51}, {50, 52}, {49, 51}, {48, 50}, {49, 49}}},
      {1, {{50, 47}, {52, 48}, {53, 50}, {52, 52}, {50, 53}, {48, 52}, {47, 50}, {48, 48}}},
      {2, {{50, 49}, {50, 50}, {51, 50}, {50, 51}, {49, 50}}},
      {-1, {}},  // a marker not yet started is not drawn
  };
  for (const Case& c : cases) {
    std::memset(&environment, 0, sizeof environment);
    used = 0;
    marker(50, 50, c.stage);
    frame();
    EXPECT_EQ(litBlocks(), c.points) << "stage " << c.stage;
  }
}

TEST_F(RenderTest, TwentyNewestMarkersAreDrawnAndTheOlderOnesGoBackToThePool) {
  // Marker i at (10 i, 80), stage 2; marker 24 is the newest (the head).
  std::vector<WorldObject*> made;
  for (int i = 0; i < 25; ++i) {
    made.push_back(marker(10 * i, 80, 2));
  }
  frame();
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(block(10 * i, 80), i >= 5 ? 15 : 0) << "marker " << i;
  }
  EXPECT_EQ(explosionMarkerCount(), 20);
  EXPECT_EQ(freeRecordCount(), 5);
  std::set<WorldObject*> freed;
  for (WorldObject* r = environment.freeList; r != nullptr; r = r->next) {
    freed.insert(r);
  }
  EXPECT_EQ(freed, (std::set<WorldObject*>{made[0], made[1], made[2], made[3], made[4]}));
  // The list the screen keeps is the one a headless run keeps.
  EXPECT_EQ(environment.explosions, made[24]);
}

TEST_F(RenderTest, StatusBarShowsTheCountersAfterTheirLabels) {
  paintPattern();
  environment.time = 4294967295u;  // the counter is unsigned
  environment.population = 1234;
  environment.plantCount = 56;
  drawStatusBar();
  EXPECT_EQ(pixelAt(0, 339), 15);
  EXPECT_EQ(pixelAt(416, 349), 15);
  EXPECT_NE(pixelAt(417, 349), 15);
  EXPECT_NE(pixelAt(0, 338), 15);
  // The leftmost black column of each text, scanning from the given x over the text rows 342..349.
  auto firstInk = [](int from, int to) {
    for (int x = from; x <= to; ++x) {
      for (int y = 342; y <= 349; ++y) {
        if (pixelAt(x, y) == 0) {
          return x;
        }
      }
    }
    return -1;
  };
  auto lastInk = [](int from, int to) {
    for (int x = to; x >= from; --x) {
      for (int y = 342; y <= 349; ++y) {
        if (pixelAt(x, y) == 0) {
          return x;
        }
      }
    }
    return -1;
  };
  EXPECT_GE(firstInk(0, 40), 24);  // "Time:" at 24
  EXPECT_LT(lastInk(24, 66), 64);
  EXPECT_GE(firstInk(65, 160), 68);  // 4294967295: ten digits from 68
  EXPECT_LT(firstInk(65, 160), 70);
  EXPECT_GE(lastInk(65, 160), 140);
  EXPECT_GE(firstInk(168, 200), 168);  // "Population:" at 168
  EXPECT_GE(firstInk(257, 300), 260);  // 1234 from 260
  EXPECT_LT(lastInk(257, 300), 292);
  EXPECT_GE(firstInk(369, 416), 372);  // 56 from 372
  EXPECT_LT(lastInk(369, 416), 388);
}

TEST_F(RenderTest, FlipsAlternateTheShownAndTheDrawingPage) {
  EXPECT_EQ(drawPage, 0);
  EXPECT_EQ(gfxVisualPage(), 0);
  EXPECT_EQ(gfxActivePage(), 0);
  flipPages();
  EXPECT_EQ(drawPage, 1);
  EXPECT_EQ(gfxVisualPage(), 0);
  EXPECT_EQ(gfxActivePage(), 1);
  object(0, 0, 0);
  frame();  // into page 1, while page 0 is shown
  EXPECT_EQ(block(0, 0, 1), 4);
  EXPECT_NE(block(0, 0, 0), 4);
  flipPages();
  EXPECT_EQ(drawPage, 0);
  EXPECT_EQ(gfxVisualPage(), 1);
  EXPECT_EQ(gfxActivePage(), 0);
}

TEST_F(RenderTest, AfterShowFirstPageDialogsDrawOnTheShownPage) {
  flipPages();
  flipPages();
  flipPages();
  showFirstPage();
  EXPECT_EQ(drawPage, 0);
  EXPECT_EQ(gfxVisualPage(), 0);
  gfxSetFillColor(9);
  gfxBar(100, 100, 120, 110);
  EXPECT_TRUE(regionIs(100, 100, 120, 110, 9, gfxVisualPage()));
}

}  // namespace

// The environment drawn straight into the drawing page: 2 x 2 blocks, explosion rings, the two pages.
#include "sim/view/render.h"

#include <cstdint>
#include <cstring>

#include "platform/graphics.h"
#include "sim/run.h"
#include "sim/world.h"

int drawPage = 0;

namespace {

int directDrawing = 0;

// The eight points of each explosion stage, as offsets from the dead animal's position.
const int8_t kExplosionDx[3][8] = {
    {0, 1, 2, 1, 0, -1, -2, -1}, {0, 2, 3, 2, 0, -2, -3, -2}, {0, 0, 1, 0, 0, 0, -1, 0}};
const int8_t kExplosionDy[3][8] = {
    {-2, -1, 0, 1, 2, 1, 0, -1}, {-3, -2, 0, 2, 3, 2, 0, -2}, {-1, 0, 0, 0, 1, 0, 0, 0}};

// Two short writes per block. x and y must be on the world (0..271, 0..159).
inline void plotBlock(uint8_t* pixels, int x, int y, uint8_t colour) {
  uint8_t* row = pixels + (kEnvironmentTop + 2 * y) * kScreenWidth + kEnvironmentLeft + 2 * x;
  row[0] = colour;
  row[1] = colour;
  row[kScreenWidth] = colour;
  row[kScreenWidth + 1] = colour;
}

int wrapOnto(int value, int size) {
  if (value >= size) {
    return value - size;
  }
  if (value < 0) {
    return value + size;
  }
  return value;
}

}  // namespace

void beginDirectDrawing() {
  directDrawing = 1;
}

void endDirectDrawing() {
  directDrawing = 0;
}

int directDrawingActive() {
  return directDrawing;
}

void clearEnvironmentArea() {
  beginDirectDrawing();
  uint8_t* pixels = gfxPagePixels(gfxActivePage());
  const int width = kEnvironmentRight - kEnvironmentLeft + 1;
  for (int y = kEnvironmentTop; y <= kEnvironmentBottom; ++y) {
    std::memset(pixels + y * kScreenWidth + kEnvironmentLeft, 0, width);
  }
}

void drawEnvironment() {
  beginDirectDrawing();
  uint8_t* pixels = gfxPagePixels(gfxActivePage());
  for (int row = 0; row < kCellRows; ++row) {
    for (int column = 0; column < kCellColumns; ++column) {
      for (const WorldObject* object = environment.cells[row][column]; object != nullptr;
           object = object->next) {
        // Positions come from the engine; a record off the world is skipped rather than written past the
        // page.
        if (object->x < 0 || object->x >= kWorldWidth || object->y < 0 || object->y >= kWorldHeight ||
            object->speciesIndex >= kCensusKinds) {
          continue;
        }
        plotBlock(pixels, object->x, object->y, speciesColours[object->speciesIndex] & 15);
      }
    }
  }
  int drawn = 0;
  for (const WorldObject* marker = environment.explosions; marker != nullptr && drawn < kMarkerLimit;
       marker = marker->next, ++drawn) {
    const int stage = marker->energy;
    if (stage < 0 || stage > 2) {
      continue;  // a marker is drawn at stages 0..2 only
    }
    for (int i = 0; i < 8; ++i) {
      const int px = wrapOnto(marker->x + kExplosionDx[stage][i], kWorldWidth);
      const int py = wrapOnto(marker->y + kExplosionDy[stage][i], kWorldHeight);
      if (px < 0 || px >= kWorldWidth || py < 0 || py >= kWorldHeight) {
        continue;
      }
      plotBlock(pixels, px, py, 15);
    }
  }
  // Every marker after the twentieth goes back to the pool undrawn: the same pruning as a headless run.
  pruneExplosionMarkers();
}

void flipPages() {
  drawPage = 1 - drawPage;
  if (drawPage == 1) {
    gfxSetVisualPage(0);
    gfxSetActivePage(1);
  } else {
    gfxSetVisualPage(1);
    gfxSetActivePage(0);
  }
}

void showFirstPage() {
  drawPage = 0;
  gfxSetVisualPage(0);
  gfxSetActivePage(0);
}

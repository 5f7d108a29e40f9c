// zoalab --record: drawing the world into 320 x 200 frames and writing them with the FLIC writer.
#include "tools/zoalab/lab_record.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/font8x8.h"
#include "sim/world.h"
#include "tools/flicwrite/flic_writer.h"

namespace {

// The standard 16 colours, the species colours' palette.
constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
constexpr uint8_t kWhite = 15;
constexpr uint8_t kLightGrey = 7;

// Explosion shapes: eight points per stage around the dead animal.
constexpr int8_t kMarkerDx[3][8] = {
    {0, 1, 2, 1, 0, -1, -2, -1}, {0, 2, 3, 2, 0, -2, -3, -2}, {0, 0, 1, 0, 0, 0, -1, 0}};
constexpr int8_t kMarkerDy[3][8] = {
    {-2, -1, 0, 1, 2, 1, 0, -1}, {-3, -2, 0, 2, 3, 2, 0, -2}, {-1, 0, 0, 0, 1, 0, 0, 0}};

FlicWriter writer;
std::vector<uint8_t> frame(kRecordWidth* kRecordHeight);

void plotWorld(uint8_t* pixels, int x, int y, uint8_t colour) {
  if (x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight) {
    return;
  }
  pixels[(kRecordWorldTop + y) * kRecordWidth + kRecordWorldLeft + x] = colour;
}

// Text in the 8 x 8 font with its top-left corner at (x, y); clipped to the frame.
void drawText(uint8_t* pixels, int x, int y, const char* text, uint8_t colour) {
  for (; *text != 0; text++, x += 8) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(*text)];
    for (int row = 0; row < 8; row++) {
      for (int col = 0; col < 8; col++) {
        int px = x + col;
        int py = y + row;
        if ((glyph[row] & (0x80 >> col)) && px >= 0 && px < kRecordWidth && py >= 0 && py < kRecordHeight) {
          pixels[py * kRecordWidth + px] = colour;
        }
      }
    }
  }
}

}  // namespace

void drawRecordFrame(uint8_t* pixels) {
  std::memset(pixels, 0, kRecordWidth * kRecordHeight);
  // A grey line round the world shows where the torus wraps.
  for (int x = kRecordWorldLeft - 1; x <= kRecordWorldLeft + kWorldWidth; x++) {
    pixels[(kRecordWorldTop - 1) * kRecordWidth + x] = kLightGrey;
    pixels[(kRecordWorldTop + kWorldHeight) * kRecordWidth + x] = kLightGrey;
  }
  for (int y = kRecordWorldTop - 1; y <= kRecordWorldTop + kWorldHeight; y++) {
    pixels[y * kRecordWidth + kRecordWorldLeft - 1] = kLightGrey;
    pixels[y * kRecordWidth + kRecordWorldLeft + kWorldWidth] = kLightGrey;
  }
  for (int row = 0; row < kCellRows; row++) {
    for (int col = 0; col < kCellColumns; col++) {
      for (const WorldObject* o = environment.cells[row][col]; o != nullptr; o = o->next) {
        uint8_t colour = o->speciesIndex < kCensusKinds ? speciesColours[o->speciesIndex] : kWhite;
        plotWorld(pixels, o->x, o->y, colour & 15);
      }
    }
  }
  int markers = 0;
  for (const WorldObject* m = environment.explosions; m != nullptr && markers < kMarkerLimit; m = m->next) {
    markers++;
    int stage = m->energy;
    if (stage < 0 || stage > 2) {
      continue;
    }
    for (int k = 0; k < 8; k++) {
      int px = (m->x + kMarkerDx[stage][k] + kWorldWidth) % kWorldWidth;
      int py = (m->y + kMarkerDy[stage][k] + kWorldHeight) % kWorldHeight;
      plotWorld(pixels, px, py, kWhite);
    }
  }
  char text[48];
  std::snprintf(text, sizeof text, "Time: %u", environment.time);
  drawText(pixels, kRecordWorldLeft, kRecordWorldTop + kWorldHeight + 8, text, kWhite);
  for (int slot = 0; slot < kActiveSlots; slot++) {
    const char* name = speciesTable[slot].speciesName[0] != 0 ? speciesTable[slot].speciesName : "-";
    std::snprintf(text, sizeof text, "%s: %d", name, environment.speciesCount[slot]);
    int x = slot == 0 ? kRecordWorldLeft : kRecordWorldLeft + kWorldWidth / 2;
    drawText(pixels, x, kRecordWorldTop + kWorldHeight + 20, text, speciesColours[slot] & 15);
  }
}

int recordOpen(const char* path) {
  return flicWriterOpen(writer, path, kRecordWidth, kRecordHeight, kRecordSpeedMs);
}

int recordFrame() {
  uint8_t palette[768] = {};
  for (int i = 0; i < 16; i++) {
    palette[3 * i] = static_cast<uint8_t>(kColours[i] >> 16);
    palette[3 * i + 1] = static_cast<uint8_t>(kColours[i] >> 8);
    palette[3 * i + 2] = static_cast<uint8_t>(kColours[i]);
  }
  drawRecordFrame(frame.data());
  return flicWriterAddFrame(writer, frame.data(), palette);
}

int recordClose(const char* path) {
  return flicWriterClose(writer, path);
}

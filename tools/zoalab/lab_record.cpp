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
// Indexes into kColours, not RGB values.
constexpr uint8_t kWhite = 15;
constexpr uint8_t kLightGrey = 7;

// Explosion shapes: eight points per stage around the dead animal.
constexpr int8_t kMarkerDx[3][8] = {
    {0, 1, 2, 1, 0, -1, -2, -1}, {0, 2, 3, 2, 0, -2, -3, -2}, {0, 0, 1, 0, 0, 0, -1, 0}};
// Stage s of a marker plots the eight (kMarkerDx[s][k], kMarkerDy[s][k]) offsets from its
// position. Stages 0 and 1 form rings of radius 2 and 3; stage 2 is a small cross whose centre is
// plotted several times.
constexpr int8_t kMarkerDy[3][8] = {
    {-2, -1, 0, 1, 2, 1, 0, -1}, {-3, -2, 0, 2, 3, 2, 0, -2}, {-1, 0, 0, 0, 1, 0, 0, 0}};

// Shared by every record function, so only one recording can be open at a time. frame is reused
// for each frame.
FlicWriter writer;
std::vector<uint8_t> frame(kRecordWidth* kRecordHeight);

// Takes world coordinates, clips them to the world and shifts them into the frame, so nothing is
// drawn over the border or the text.
void plotWorld(uint8_t* pixels, int x, int y, uint8_t colour) {
  if (x < 0 || x >= kWorldWidth || y < 0 || y >= kWorldHeight) {
    return;
  }
  pixels[(kRecordWorldTop + y) * kRecordWidth + kRecordWorldLeft + x] = colour;
}

// Text in the 8 x 8 font with its top-left corner at (x, y); clipped to the frame.
void drawText(uint8_t* pixels, int x, int y, const char* text, uint8_t colour) {
  // Each character advances 8 pixels with no line wrapping; pixels past the frame edge are dropped
  // one by one.
  for (; *text != 0; text++, x += 8) {
    const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(*text)];
    for (int row = 0; row < 8; row++) {
      for (int col = 0; col < 8; col++) {
        int px = x + col;
        int py = y + row;
        // Bit 7 of a glyph row is its leftmost column.
        if ((glyph[row] & (0x80 >> col)) && px >= 0 && px < kRecordWidth && py >= 0 && py < kRecordHeight) {
          pixels[py * kRecordWidth + px] = colour;
        }
      }
    }
  }
}

}  // namespace

// Draws in this order: clear, border, objects, explosion markers, text. Markers come after the
// objects so they are drawn over them.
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
        // An index outside the census kinds is drawn white; & 15 keeps any colour inside the
        // 16-entry palette.
        uint8_t colour = o->speciesIndex < kCensusKinds ? speciesColours[o->speciesIndex] : kWhite;
        plotWorld(pixels, o->x, o->y, colour & 15);
      }
    }
  }
  int markers = 0;
  // Only the first kMarkerLimit markers of the list are drawn. A marker whose stage is outside
  // 0..2 still uses up one of those places but draws nothing.
  for (const WorldObject* m = environment.explosions; m != nullptr && markers < kMarkerLimit; m = m->next) {
    markers++;
    int stage = m->energy;
    if (stage < 0 || stage > 2) {
      continue;
    }
    for (int k = 0; k < 8; k++) {
      // Offsets wrap round the torus. Adding the width first keeps the operand of % non-negative:
      // x 1 with dx -2 gives (1 - 2 + 272) % 272 = 271.
      int px = (m->x + kMarkerDx[stage][k] + kWorldWidth) % kWorldWidth;
      int py = (m->y + kMarkerDy[stage][k] + kWorldHeight) % kWorldHeight;
      plotWorld(pixels, px, py, kWhite);
    }
  }
  char text[48];
  std::snprintf(text, sizeof text, "Time: %u", environment.time);
  drawText(pixels, kRecordWorldLeft, kRecordWorldTop + kWorldHeight + 8, text, kWhite);
  for (int slot = 0; slot < kActiveSlots; slot++) {
    // A species with an empty name is shown as "-". Slot 0 is written at the world's left edge and
    // slot 1 from its middle.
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
  // Only the first 16 of the 256 palette entries are filled; the rest stay black.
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

// The state is the writer's counters and offsets, its two palettes and two frames, then the file's bytes.
int recordSaveState(const char* path, std::string* state) {
  if (writer.file == nullptr || std::fflush(writer.file) != 0) {
    return -1;
  }
  const size_t area = static_cast<size_t>(kRecordWidth) * kRecordHeight;
  state->clear();
  const int32_t counters[4] = {writer.frames, static_cast<int32_t>(writer.firstFrameOffset),
                               static_cast<int32_t>(writer.secondFrameOffset), writer.failed};
  state->append(reinterpret_cast<const char*>(counters), sizeof counters);
  state->append(reinterpret_cast<const char*>(writer.firstPalette), 768);
  state->append(reinterpret_cast<const char*>(writer.previousPalette), 768);
  FlicBytes blank(area, 0);
  const FlicBytes& first = writer.firstPixels.size() == area ? writer.firstPixels : blank;
  const FlicBytes& previous = writer.previousPixels.size() == area ? writer.previousPixels : blank;
  state->append(reinterpret_cast<const char*>(first.data()), area);
  state->append(reinterpret_cast<const char*>(previous.data()), area);
  // The recording is written aside until it is closed: its bytes so far are in the temporary file.
  std::FILE* in = std::fopen(writer.output.temporary.empty() ? path : writer.output.temporary.c_str(), "rb");
  if (in == nullptr) {
    return -1;
  }
  char chunk[1 << 16];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) {
    state->append(chunk, n);
  }
  const int failed = std::ferror(in);
  std::fclose(in);
  return failed ? -1 : 0;
}

// Checks the state before touching any file. It needs the fixed part (16 + 1536 + 2 * 64000 =
// 129536 bytes), a non-negative frame count, a failed flag of 0 or 1, and both frame offsets
// within the saved file bytes. With frames it also needs at least 128 file bytes, the size of an
// FLC header. It then opens a fresh writer and puts back its counters, palettes and, when there
// are frames, both pixel buffers.
int recordResume(const char* path, const std::string& state) {
  const size_t area = static_cast<size_t>(kRecordWidth) * kRecordHeight;
  const size_t fixed = 16 + 2 * 768 + 2 * area;
  if (state.size() < fixed) {
    std::fprintf(stderr, "zoalab: the recording kept with the world is damaged\n");
    return -1;
  }
  int32_t counters[4];
  std::memcpy(counters, state.data(), sizeof counters);
  const size_t fileBytes = state.size() - fixed;
  if (counters[0] < 0 || counters[3] < 0 || counters[3] > 1 || (counters[0] > 0 && fileBytes < 128) ||
      static_cast<uint32_t>(counters[1]) > fileBytes || static_cast<uint32_t>(counters[2]) > fileBytes) {
    std::fprintf(stderr, "zoalab: the recording kept with the world is damaged\n");
    return -1;
  }
  if (recordOpen(path) != 0) {
    return -1;
  }
  const char* p = state.data() + 16;
  writer.frames = counters[0];
  writer.firstFrameOffset = static_cast<uint32_t>(counters[1]);
  writer.secondFrameOffset = static_cast<uint32_t>(counters[2]);
  writer.failed = counters[3];
  std::memcpy(writer.firstPalette, p, 768);
  std::memcpy(writer.previousPalette, p + 768, 768);
  p += 2 * 768;
  if (writer.frames > 0) {
    writer.firstPixels.assign(p, p + area);
    writer.previousPixels.assign(p + area, p + 2 * area);
  }
  p += 2 * area;
  // Writes the saved bytes from the start of the newly opened file, so the next frame is appended
  // after them.
  if (std::fseek(writer.file, 0, SEEK_SET) != 0 || std::fwrite(p, 1, fileBytes, writer.file) != fileBytes) {
    std::fprintf(stderr, "flicwrite: can't write %s\n", path);
    writer.failed = 1;
    return -1;
  }
  return 0;
}

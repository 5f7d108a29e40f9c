// Building FLIC bytes by hand for the player's tests, and a screen in memory to decode them onto.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player/flic_file.h"
#include "tools/flicwrite/flic_writer.h"

// A 320 x 200 screen with its palette, in memory, filled with a marker colour so writes can be seen.
struct TestScreen {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(320 * 200, 0xEE);
  uint8_t palette[768] = {};
  PlayerScreen screen = {pixels.data(), palette, 320, 200, 0, 1};

  int at(int x, int y) const { return pixels[static_cast<size_t>(y) * 320 + x]; }
  // Pixels that no longer hold the marker colour.
  int written() const;
};

// A chunk: its 6-byte header (size including it) and data; size may be forced for damaged files.
FlicBytes chunk(int type, const FlicBytes& data, long forcedSize = -1);
// A frame header (size including it, F1FAh or another type, chunk count) and its chunk bytes.
FlicBytes frame(int chunkCount, const FlicBytes& chunks, long forcedSize = -1, int type = 0xF1FA);
// A 128-byte file header.
FlicBytes fileHeader(int magic, int frames, int width, int height, uint32_t speed, uint32_t firstFrame,
                     uint32_t secondFrame);
// Decodes one frame's chunk bytes onto screen with an animation of width x height at (x, y).
void decode(TestScreen& s, int chunkCount, const FlicBytes& chunks, int width = 320, int height = 200,
            int x = 0, int y = 0);
// A file in the test's scratch folder; writeFile stores bytes there and returns its path.
std::string scratchPath(const std::string& name);
std::string writeFile(const std::string& name, const FlicBytes& bytes);
FlicBytes operator+(FlicBytes a, const FlicBytes& b);
FlicBytes bytesOf(std::initializer_list<int> values);

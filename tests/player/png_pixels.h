// Reading a PNG written by a shot or by flicframes, for the player's tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct PngPixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // 3 bytes a pixel, row-major

  uint32_t at(int x, int y) const {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

// 0, or -1 when the file cannot be read as a PNG.
int readPng(const std::string& path, PngPixels& out);

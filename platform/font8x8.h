// The 8x8 screen font: 256 glyphs of code page 850, one byte a row, most significant bit leftmost.
#pragma once

#include <cstdint>

extern const uint8_t kFont8x8[256][8];

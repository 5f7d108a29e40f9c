// Enlarging a composed frame into a window's own pixels, for windows drawn without a graphics renderer.
#include "platform/frame_scale.h"

#include <cstring>
#include <vector>

void scaleFrameNearest(const uint32_t* src, int srcW, int srcH, uint32_t* dst, int dstPitch, int outW, int outH,
                       int areaX, int areaY, int areaW, int areaH) {
  auto row = [&](int y) { return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(dst) + y * dstPitch); };
  // Holds, for each output column of the area, the source column whose span covers that column's
  // centre: with srcW 640 and areaW 1280, columns 0 and 1 both read source column 0 and column 2
  // reads column 1.
  std::vector<int> columns(static_cast<size_t>(areaW));
  for (int x = 0; x < areaW; x++) {
    columns[static_cast<size_t>(x)] = static_cast<int>((2LL * x + 1) * srcW / (2LL * areaW));
  }
  // The source row used last: when the next output row samples the same row, the row above is
  // copied instead of sampled again; -1 matches no row.
  int previous = -1;
  for (int y = 0; y < outH; y++) {
    uint32_t* out = row(y);
    if (y < areaY || y >= areaY + areaH) {
      std::memset(out, 0, static_cast<size_t>(outW) * sizeof(uint32_t));
      continue;
    }
    int sy = static_cast<int>((2LL * (y - areaY) + 1) * srcH / (2LL * areaH));
    if (sy == previous) {
      std::memcpy(out, row(y - 1), static_cast<size_t>(outW) * sizeof(uint32_t));  // a repeated row
      continue;
    }
    previous = sy;
    std::memset(out, 0, static_cast<size_t>(areaX) * sizeof(uint32_t));
    const uint32_t* in = src + static_cast<size_t>(sy) * static_cast<size_t>(srcW);
    uint32_t* pixel = out + areaX;
    for (int x = 0; x < areaW; x++) {
      // Alpha is forced opaque, whatever the frame pixel holds.
      pixel[x] = in[columns[static_cast<size_t>(x)]] | 0xFF000000u;
    }
    std::memset(out + areaX + areaW, 0, static_cast<size_t>(outW - areaX - areaW) * sizeof(uint32_t));
  }
}

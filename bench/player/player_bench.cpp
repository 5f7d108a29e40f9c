// Decoding speed of the FLIC chunks that make up an animation: a full-screen BYTE_RUN first frame, and a
// DELTA_FLC frame of the kind a recorded simulation holds (a few hundred moving dots) and of a busier
// animation (a quarter of the lines changing in long stretches).
#include <benchmark/benchmark.h>

#include <vector>

#include "player/flic_file.h"
#include "tools/flicwrite/flic_writer.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;

uint32_t seed = 1;
uint32_t nextRandom() {
  seed = seed * 1103515245u + 12345u;
  return seed >> 16;
}

// A picture with flat areas, gradients and noise: runs and literals both.
std::vector<uint8_t> picture() {
  std::vector<uint8_t> p(kWidth * kHeight);
  for (int y = 0; y < kHeight; y++) {
    for (int x = 0; x < kWidth; x++) {
      uint8_t v = static_cast<uint8_t>(y < 60 ? 1 : (y < 130 ? (x / 5 + y / 3) : nextRandom() % 6));
      p[y * kWidth + x] = v;
    }
  }
  return p;
}

FlicBytes frameChunks(int type, const FlicBytes& data) {
  FlicBytes chunks;
  appendChunk(chunks, type, data);
  return chunks;
}

void decodeLoop(benchmark::State& state, const FlicBytes& chunks) {
  std::vector<uint8_t> pixels(kWidth * kHeight);
  uint8_t palette[768] = {};
  PlayerScreen screen = {pixels.data(), palette, kWidth, kHeight, 0, 1};
  for (auto _ : state) {
    decodeFrameChunks(chunks.data(), static_cast<uint32_t>(chunks.size()), 1, screen, 0, 0, kWidth, kHeight);
    benchmark::DoNotOptimize(pixels.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(chunks.size()));
  state.counters["chunk_bytes"] = static_cast<double>(chunks.size());
}

void BM_ByteRunFullScreen(benchmark::State& state) {
  std::vector<uint8_t> p = picture();
  FlicBytes data;
  encodeByteRun(p.data(), kWidth, kHeight, data);
  decodeLoop(state, frameChunks(kByteRun, data));
}
BENCHMARK(BM_ByteRunFullScreen);

// Dots moving on black, as in a recorded simulation: every dot's old and new place changes.
void BM_DeltaFlcMovingDots(benchmark::State& state) {
  std::vector<uint8_t> a(kWidth * kHeight, 0);
  std::vector<uint8_t> b(kWidth * kHeight, 0);
  for (int k = 0; k < 400; k++) {
    int x = static_cast<int>(nextRandom() % (kWidth - 1));
    int y = static_cast<int>(nextRandom() % kHeight);
    a[y * kWidth + x] = 4;
    b[y * kWidth + x + 1] = 4;
  }
  FlicBytes data;
  encodeDeltaFlc(a.data(), b.data(), kWidth, kHeight, data);
  decodeLoop(state, frameChunks(kDeltaFlc, data));
}
BENCHMARK(BM_DeltaFlcMovingDots);

// A busier change: every fourth line rewritten over most of its width, with fills and literals.
void BM_DeltaFlcBusyLines(benchmark::State& state) {
  std::vector<uint8_t> a = picture();
  std::vector<uint8_t> b = a;
  for (int y = 0; y < kHeight; y += 4) {
    for (int x = 20; x < 300; x++) {
      b[y * kWidth + x] = static_cast<uint8_t>(x < 160 ? 9 : nextRandom());
    }
  }
  FlicBytes data;
  encodeDeltaFlc(a.data(), b.data(), kWidth, kHeight, data);
  decodeLoop(state, frameChunks(kDeltaFlc, data));
}
BENCHMARK(BM_DeltaFlcBusyLines);

}  // namespace

BENCHMARK_MAIN();

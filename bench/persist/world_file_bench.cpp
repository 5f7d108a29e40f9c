// Saving and loading a full world (500 animals and 100 plants, the largest pool the panels allow): encoding,
// the atomic save to disk (with its flush), decoding with the invariant check, and the load from disk.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bench/crowded_world.h"
#include "persist/world_file.h"
#include "sim/run.h"

namespace {

// The crowded world after a few hundred ticks, with its pool full.
void fullWorld() {
  setCrowdedWorld(7);
  allocatePool();
  startSimulation(0);
  for (int t = 0; t < 300; t++) {
    advanceTick();
  }
}

std::string folder() {
  char pattern[] = "/tmp/zoaworld-bench-XXXXXX";
  return mkdtemp(pattern) != nullptr ? pattern : "/tmp";
}

void BM_EncodeWorld(benchmark::State& state) {
  fullWorld();
  std::string bytes;
  for (auto _ : state) {
    encodeWorld(std::string(), &bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["pool"] = environment.poolSize;
  releasePool();
}
BENCHMARK(BM_EncodeWorld);

void BM_DecodeWorld(benchmark::State& state) {
  fullWorld();
  std::string bytes;
  encodeWorld(std::string(), &bytes);
  std::string attachment;
  char why[200];
  for (auto _ : state) {
    if (decodeWorld(bytes.data(), bytes.size(), &attachment, why, sizeof why) != 0) {
      state.SkipWithError(why);
      break;
    }
  }
  releasePool();
}
BENCHMARK(BM_DecodeWorld);

void BM_SaveWorldFile(benchmark::State& state) {
  fullWorld();
  const std::string path = folder() + "/FULL.ZOW";
  for (auto _ : state) {
    if (saveWorldFile(path.c_str(), std::string()) != 0) {
      state.SkipWithError("cannot save");
      break;
    }
  }
  releasePool();
}
BENCHMARK(BM_SaveWorldFile)->Unit(benchmark::kMicrosecond);

void BM_LoadWorldFile(benchmark::State& state) {
  fullWorld();
  const std::string path = folder() + "/FULL.ZOW";
  saveWorldFile(path.c_str(), std::string());
  std::string attachment;
  char why[200];
  for (auto _ : state) {
    if (loadWorldFile(path.c_str(), &attachment, why, sizeof why) != 0) {
      state.SkipWithError(why);
      break;
    }
  }
  releasePool();
}
BENCHMARK(BM_LoadWorldFile)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

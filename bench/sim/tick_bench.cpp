// Speed of one tick in a full, crowded world, and proof that a tick allocates no memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/crowded_world.h"
#include "sim/fast/engine.h"
#include "sim/run.h"

static std::atomic<long> allocations{0};

void* operator new(std::size_t size) {
  allocations++;
  if (void* p = std::malloc(size ? size : 1)) {
    return p;
  }
  throw std::bad_alloc();
}
// The counting operator new above takes its memory from malloc, so free is the matching release.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

// The world as it stands before the measured tick: every record, the environment and the generator.
struct Snapshot {
  std::vector<WorldObject*> records;
  std::vector<WorldObject> contents;
  Environment environment;
  uint16_t rngState;
};

static void collect(std::vector<WorldObject*>& out, WorldObject* head) {
  for (WorldObject* o = head; o != nullptr; o = o->next) {
    out.push_back(o);
  }
}

static void take(Snapshot& s) {
  s.records.clear();
  collect(s.records, environment.freeList);
  collect(s.records, environment.explosions);
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      collect(s.records, environment.cells[row][column]);
    }
  }
  s.contents.clear();
  for (WorldObject* o : s.records) {
    s.contents.push_back(*o);
  }
  s.environment = environment;
  s.rngState = rngState;
}

static void restore(const Snapshot& s) {
  for (size_t i = 0; i < s.records.size(); i++) {
    *s.records[i] = s.contents[i];
  }
  environment = s.environment;
  rngState = s.rngState;
  // The cells changed outside the passes: the next tick takes them as they are.
  forgetScanOrder();
}

// 250 animals of each of two species and 100 plants in one central group, placed from the seed.
static void buildCrowdedWorld(int seed) {
  setCrowdedWorld(seed);
  effectsOn = 0;
  if (environment.poolSize == 0) {
    allocatePool();
  }
  startSimulation(0);
  while (environment.plantCount < 100) {
    sproutPlants();
  }
}

// Worlds placed from different seeds take turns, so that the processor cannot learn one tick by heart.
constexpr int WORLDS = 32;

static void BM_TickOfACrowdedWorld(benchmark::State& state) {
  std::vector<Snapshot> worlds(WORLDS);
  for (int i = 0; i < WORLDS; i++) {
    buildCrowdedWorld(1000 + i);
    take(worlds[i]);
  }
  int next = 0;
  long allocatedDuringTicks = 0;
  std::vector<double> tickTimes;
  tickTimes.reserve(1 << 20);
  // Timed by hand around the tick alone: pausing the benchmark's own timers reads the process CPU
  // clock, which costs more than a tick on some machines.
  for (auto _ : state) {
    restore(worlds[next]);
    next = (next + 1) % WORLDS;
    const long before = allocations.load();
    const auto start = std::chrono::steady_clock::now();
    advanceTick();
    benchmark::DoNotOptimize(environment.population);
    const auto end = std::chrono::steady_clock::now();
    allocatedDuringTicks += allocations.load() - before;
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    if (tickTimes.size() < tickTimes.capacity()) {
      tickTimes.push_back(seconds);
    }
  }
  // The median of single ticks, which a busy machine's preemptions do not move.
  std::nth_element(tickTimes.begin(), tickTimes.begin() + tickTimes.size() / 2, tickTimes.end());
  state.counters["median_tick_us"] = tickTimes.empty() ? 0.0 : tickTimes[tickTimes.size() / 2] * 1e6;
  state.counters["animals"] = worlds[0].environment.population;
  state.counters["plants"] = worlds[0].environment.plantCount;
  state.counters["allocations_per_tick"] =
      benchmark::Counter(static_cast<double>(allocatedDuringTicks), benchmark::Counter::kAvgIterations);
  releasePool();
}
BENCHMARK(BM_TickOfACrowdedWorld)
    ->UseManualTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// A free-running world: ticks follow each other without restoring, as in a real run.
static void BM_FreeRunningTicks(benchmark::State& state) {
  buildCrowdedWorld(1234);
  const long before = allocations.load();
  long ticks = 0;
  for (auto _ : state) {
    advanceTick();
    ticks++;
    if (environment.population == 0) {
      state.PauseTiming();
      startSimulation(0);
      state.ResumeTiming();
    }
  }
  state.counters["allocations_per_tick"] = static_cast<double>(allocations.load() - before) / ticks;
  state.counters["animals_at_end"] = environment.population;
  releasePool();
}
BENCHMARK(BM_FreeRunningTicks)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

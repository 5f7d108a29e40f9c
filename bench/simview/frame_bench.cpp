// Speed of one frame of a run: clearing the environment, drawing every object, the status bar, the flip.
#include <benchmark/benchmark.h>

#include "platform/graphics.h"
#include "platform/host.h"
#include "sim/fast/engine.h"
#include "sim/run.h"
#include "sim/view/render.h"

// A world of about `animals` animals of each of the two species and `plants` plants, spread over the torus,
// a few ticks old so that explosion markers are about.
static void buildWorld(int animals, int plants) {
  setSimulationDefaults();
  for (int i = 0; i < kSpeciesSlots; i++) {
    setSpeciesDefaults(speciesTable[i]);
  }
  WorldSettings& s = simulation.settings;
  s.initialPop = static_cast<int16_t>(animals);
  s.maxTotalPop = static_cast<int16_t>(2 * animals);
  s.plantMaxPop = static_cast<int16_t>(plants);
  s.plantPattern = 0;
  s.plantSproutRate = 100;
  s.randomOn = 0;
  s.randomSeed = 77;
  effectsOn = 0;
  explodingDeath = 1;
  releasePool();
  allocatePool();
  startSimulation(0);
  for (int i = 0; i < 3; i++) {
    advanceTick();
  }
  for (int i = 0; i < 10000 && environment.plantCount < plants; i++) {
    sproutPlants();
  }
}

static void BM_FrameOfAFullWorld(benchmark::State& state) {
  HostOptions options;
  options.headless = true;
  if (hostOpen(options) != 0) {
    state.SkipWithError("no headless host");
    return;
  }
  buildWorld(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  showFirstPage();
  for (auto _ : state) {
    clearEnvironmentArea();
    drawEnvironment();
    endDirectDrawing();
    drawStatusBar();
    flipPages();
  }
  showFirstPage();
  state.counters["animals"] = environment.population;
  state.counters["plants"] = environment.plantCount;
  state.counters["markers"] = explosionMarkerCount();
  state.counters["frames_per_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  releasePool();
  hostClose();
}
// The crowded world of the engine's benchmark (500 animals, 100 plants) and a full one (2000 and 1000).
BENCHMARK(BM_FrameOfAFullWorld)
    ->Args({250, 100})
    ->Args({1000, 1000})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

// Turbo runs against the laboratory on one crowded world: ticks per second of zoatrix --turbo (headless,
// and in a window when a display is there) and of zoalab's loop over the very same ticks, in one process.
//
// Start-up and shutdown cost the same in a short and a long run, so each side is timed twice and only the
// difference counts: the ticks the longer run added. With Random off both sides run the same ticks from the
// same seed, so the ratio compares the same work; `turbo_vs_lab` is the figure (1.0: turbo as fast as
// zoalab).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "bench/crowded_world.h"
#include "persist/simulation_file.h"
#include "platform/host.h"
#include "shell/startup.h"
#include "sim/services.h"
#include "sim/world.h"
#include "tools/zoalab/lab_options.h"
#include "tools/zoalab/lab_run.h"

namespace {

// The crowded world of the engine's benchmark (250 animals of each of two species, 500 at most, 100 plants
// in one central group) as CROWDED.ZOA with its two species files, Random off.
void saveCrowdedWorld() {
  setCrowdedWorld(1000);
  std::snprintf(speciesTable[0].speciesName, kNameSize, "CROWDA");
  std::snprintf(speciesTable[1].speciesName, kNameSize, "CROWDB");
  std::snprintf(simulation.name, kNameSize, "CROWDED");
  saveSimulationSpecies();
  if (saveSimulation(simulation) != 0) {
    std::abort();
  }
}

// A fresh directory with the world and the scripts: the command-line start begins the run at once; after
// `ms` milliseconds Space stops it, Escape and y end the program.
std::string prepareDirectory() {
  char pattern[] = "/tmp/zoatrix-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
    std::abort();
  }
  saveCrowdedWorld();
  for (const char* ms : {"1000", "4000"}) {
    std::ofstream(std::string(pattern) + "/run" + ms + ".script")
        << "wait " << ms << "\nkey Space\nwait 100\nkey Esc\nwait 700\nkey y\nwait 500\n";
  }
  return pattern;
}

double secondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// One whole zoatrix --turbo run of CROWDED; returns its real seconds and the ticks it ran.
double turboRun(const std::string& script, int headless, uint32_t* ticks) {
  HostOptions options;
  options.headless = headless != 0;
  options.turbo = true;
  options.scriptPath = script;
  char program[] = "zoatrix";
  char name[] = "CROWDED";
  char* argv[] = {program, name, nullptr};
  auto start = std::chrono::steady_clock::now();
  runZoatrix(2, argv, options);
  double seconds = secondsSince(start);
  *ticks = environment.time;
  return seconds;
}

// One zoalab run of CROWDED over `ticks` ticks (one CSV row at the end); returns its real seconds.
double labRun(uint32_t ticks) {
  std::string count = std::to_string(ticks);
  const char* argv[] = {"zoalab", "CROWDED", "--ticks", count.c_str(), "--every", count.c_str()};
  static LabOptions options;
  char error[256];
  if (parseLabOptions(6, argv, &options, error, sizeof error) != 0) {
    std::abort();
  }
  resetEngineServices();  // zoalab's own: messages to standard error, no sound
  std::FILE* out = std::fopen("/dev/null", "w");
  auto start = std::chrono::steady_clock::now();
  runLab(options, 0, out);
  double seconds = secondsSince(start);
  std::fclose(out);
  return seconds;
}

void compare(benchmark::State& state, int headless) {
  if (!headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display for a window");
    return;
  }
  std::string dir = prepareDirectory();
  double ticks = 0;
  double turboSeconds = 0;
  double labSeconds = 0;
  for (auto _ : state) {
    uint32_t shortTicks = 0;
    uint32_t longTicks = 0;
    double turboShort = turboRun(dir + "/run1000.script", headless, &shortTicks);
    double turboLong = turboRun(dir + "/run4000.script", headless, &longTicks);
    double labShort = labRun(shortTicks);
    double labLong = labRun(longTicks);
    double extra = turboLong - turboShort;
    state.SetIterationTime(extra > 0 ? extra : 1e-9);
    ticks += longTicks - shortTicks;
    turboSeconds += extra;
    labSeconds += labLong - labShort;
  }
  double turboRate = turboSeconds > 0 ? ticks / turboSeconds : 0;
  double labRate = labSeconds > 0 ? ticks / labSeconds : 0;
  state.counters["turbo_ticks_per_s"] = turboRate;
  state.counters["lab_ticks_per_s"] = labRate;
  state.counters["turbo_vs_lab"] = labRate > 0 ? turboRate / labRate : 0;
  state.counters["ticks_added"] = ticks / static_cast<double>(state.iterations());
  std::string command = "rm -rf '" + dir + "'";
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("temporary directory not removed");
  }
}

void TurboHeadless(benchmark::State& state) {
  compare(state, 1);
}

void TurboWindow(benchmark::State& state) {
  compare(state, 0);
}

}  // namespace

BENCHMARK(TurboHeadless)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK(TurboWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_MAIN();

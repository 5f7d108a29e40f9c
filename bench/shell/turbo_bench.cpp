// The run loop at MAX speed under --turbo on the headless host: whole zoatrix runs, in ticks per second.
// Start-up and shutdown (the synthesiser's soundfont among them) cost the same in a short and a long run,
// so each iteration times both and counts only the difference: the ticks the longer run added.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "persist/simulation_file.h"
#include "platform/host.h"
#include "shell/startup.h"
#include "sim/world.h"

namespace {

// A fresh directory holding the default simulation (Random off) and the script of one run: the
// command-line start begins at once, Space stops it, Escape and y end the program.
std::string prepareDirectory() {
  char pattern[] = "/tmp/zoatrix-bench-XXXXXX";
  if (mkdtemp(pattern) == nullptr || chdir(pattern) != 0) {
    std::abort();
  }
  setSimulationDefaults();
  std::snprintf(simulation.name, NAME_SIZE, "BENCH");
  simulation.settings.randomOn = 0;
  simulation.settings.randomSeed = 1234;
  if (saveSimulation(simulation) != 0) {
    std::abort();
  }
  for (const char* length : {"1000", "6000"}) {
    std::ofstream(std::string(pattern) + "/run" + length + ".script")
        << "wait " << length << "\nkey Space\nwait 100\nkey Esc\nwait 700\nkey y\nwait 500\n";
  }
  return pattern;
}

// One whole program run; returns its seconds of real time and the ticks it ran.
double timedRun(const std::string& script, uint32_t* ticks) {
  HostOptions options;
  options.headless = true;
  options.turbo = true;
  options.scriptPath = script;
  char program[] = "zoatrix";
  char name[] = "bench";
  char* argv[] = {program, name, nullptr};
  auto start = std::chrono::steady_clock::now();
  runZoatrix(2, argv, options);
  auto end = std::chrono::steady_clock::now();
  *ticks = environment.time;
  return std::chrono::duration<double>(end - start).count();
}

void TurboRun(benchmark::State& state) {
  std::string dir = prepareDirectory();
  double ticks = 0;
  double seconds = 0;
  for (auto _ : state) {
    uint32_t shortTicks = 0;
    uint32_t longTicks = 0;
    double shortSeconds = timedRun(dir + "/run1000.script", &shortTicks);
    double longSeconds = timedRun(dir + "/run6000.script", &longTicks);
    double extra = longSeconds - shortSeconds;
    state.SetIterationTime(extra > 0 ? extra : 1e-9);
    ticks += longTicks - shortTicks;
    seconds += extra;
  }
  state.counters["ticks_per_second"] = benchmark::Counter(seconds > 0 ? ticks / seconds : 0);
  state.counters["ticks_added"] = benchmark::Counter(ticks / static_cast<double>(state.iterations()));
  std::string command = "rm -rf '" + dir + "'";
  if (std::system(command.c_str()) != 0) {
    state.SkipWithError("temporary directory not removed");
  }
}

}  // namespace

BENCHMARK(TurboRun)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);
BENCHMARK_MAIN();

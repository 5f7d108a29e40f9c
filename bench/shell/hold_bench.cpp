// How fast a held value arrow steps, on the host at hand: a window when a display is there, and the headless
// host for comparison. A script holds the left button down for a while; spinValue steps the value meanwhile,
// and the value it reaches counts its passes.
//
// The schedule a pass count is measured against: passes 1..3 wait 50 pauses of one countdown tick (300 Hz)
// each, about 0.167 s; passes 4..30 wait 9 ticks, 0.03 s (33 steps a second); then one tick a pass. So a hold
// of 0.4 s gives 3 passes, 1.0 s about 20, 1.5 s about 88 (drawing adds a little to each pass).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dialogs/value_field.h"
#include "platform/host.h"
#include "platform/mousedrv.h"
#include "widgets/panel.h"

namespace {

// The passes expected for a hold of ms (the schedule above, drawing taken as free).
double expectedPasses(double ms) {
  const double tick = 1000.0 / 300.0;
  double t = 0;
  int pass = 1;
  for (;; pass++) {
    double wait = pass < 4 ? 50 * tick : (pass <= 30 ? 9 * tick : tick);
    if (t + wait > ms) {
      return pass;
    }
    t += wait;
  }
}

void holdArrow(benchmark::State& state, int headless) {
  if (!headless && std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display for a window");
    return;
  }
  const int holdMs = static_cast<int>(state.range(0));
  char path[] = "/tmp/zoatrix-hold-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) {
    std::abort();
  }
  close(fd);
  // The button goes down half a second after start (the window settles first) and up holdMs later.
  std::ofstream(path) << "wait 500\ndown left\nwait " << holdMs << "\nup left\nwait 500\n";
  double passes = 0;
  for (auto _ : state) {
    HostOptions options;
    options.headless = headless != 0;
    options.scriptPath = path;
    if (hostOpen(options) != 0) {
      state.SkipWithError("host not opened");
      break;
    }
    Panel panel;
    int16_t setting = 0;
    int16_t dummy = 0;
    showValue(dummy, panel, 100, 100, 60, 20, 0, 1, 0);
    // Waits for the press (as the dialog's loop does), then steps until the release.
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
    while ((buttons & 1) == 0) {
      mouseDriverState(&buttons, &x, &y);
    }
    spinValue(setting, nullptr, panel, 100, 100, 60, 20, 0, 30000, 1, 1, 0);
    passes += setting;
    hostClose();
  }
  std::remove(path);
  state.counters["passes"] = passes / static_cast<double>(state.iterations());
  state.counters["expected"] = expectedPasses(holdMs);
}

void HoldWindow(benchmark::State& state) {
  holdArrow(state, 0);
}

void HoldHeadless(benchmark::State& state) {
  holdArrow(state, 1);
}

}  // namespace

BENCHMARK(HoldWindow)->Arg(400)->Arg(1000)->Arg(1500)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(HoldHeadless)->Arg(400)->Arg(1000)->Arg(1500)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();

// The SDL host's presentation: composing the shown page with the pointer, uploading it and showing it scaled.
//
// Needs a display; without one (no DISPLAY) SDL's dummy video driver and the software renderer stand in.
// When no window can be opened at all the benchmarks are skipped.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/host_internal.h"
#include "platform/sdl_video.h"

namespace {

int gVideoState = 0;  // 0 not tried, 1 open, -1 unavailable

int openVideo(int windowW, int windowH) {
  if (gVideoState == 0) {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("SDL_VIDEODRIVER", "dummy", 0);
    }
    gVideoState = -1;
    if (SDL_Init(SDL_INIT_VIDEO) == 0 && sdlVideoOpen("sdl_present_bench") == 0) {
      gVideoState = 1;
    }
  }
  if (gVideoState == 1) {
    sdlVideoSetWindowSize(windowW, windowH);
    SDL_PumpEvents();
  }
  return gVideoState;
}

// A busy page: every colour in stripes, so the conversion has no shortcut.
void fillMachine() {
  machineReset();
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++) {
    gMachine.pages[0][i] = static_cast<uint8_t>((i / 7 + i / kScreenWidth) & 15);
  }
  gMachine.showCounter = 0;  // pointer shown
  gMachine.mouseX = 300;
  gMachine.mouseY = 160;
}

void presentFrame(benchmark::State& state) {
  if (openVideo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))) != 1) {
    state.SkipWithError("no window can be opened here");
    return;
  }
  fillMachine();
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  uint64_t now = 1000000;
  state.SetLabel(sdlVideoRendererName());
  for (auto _ : state) {
    composeFrame(frame.data(), now);
    sdlVideoPresent(frame.data(), kScreenWidth, kScreenHeight);
    now += 14286;
  }
}

}  // namespace

// Window sizes: the first size the host chooses, a wide window (letterboxed) and a large one.
BENCHMARK(presentFrame)
    ->Args({960, 720})
    ->Args({1280, 720})
    ->Args({1600, 1200})
    ->Unit(benchmark::kMicrosecond);

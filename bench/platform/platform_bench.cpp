// Speed of the drawing primitives (bar, line, text, put-image) and of composing a presented frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/host_internal.h"
#include "platform/mousedrv.h"

namespace {

// Opens the host in headless mode. Every benchmark below calls it first and hostClose last, so
// each one starts from a freshly opened host.
void openHeadless() {
  HostOptions o;
  o.headless = true;
  hostOpen(o);
}

void BM_BarFullScreen(benchmark::State& state) {
  openHeadless();
  int c = 0;
  for (auto _ : state) {
    // The fill colour cycles through 0..15 (c++ & 15), so consecutive bars differ; the 17th pass
    // is back to colour 0.
    gfxSetFillColor(c++ & 15);
    gfxBar(0, 0, 639, 349);
  }
  // Items are pixels: the corners are inclusive, so the bar from (0,0) to (639,349) covers 640 ×
  // 350.
  state.SetItemsProcessed(state.iterations() * 640 * 350);
  hostClose();
}
BENCHMARK(BM_BarFullScreen);

void BM_BarButtonFace(benchmark::State& state) {
  openHeadless();
  for (auto _ : state) {
    gfxSetFillColor(7);
    // A 20 × 20 bar (102..121 inclusive each way), so per-call overhead weighs more here than fill
    // throughput.
    gfxBar(102, 102, 121, 121);
  }
  hostClose();
}
BENCHMARK(BM_BarButtonFace);

void BM_LineDiagonal(benchmark::State& state) {
  openHeadless();
  gfxSetColor(15);
  for (auto _ : state) {
    gfxLine(0, 0, 349, 349);
  }
  // Items are the 350 points of the diagonal, one for each row from 0 to 349.
  state.SetItemsProcessed(state.iterations() * 350);
  hostClose();
}
BENCHMARK(BM_LineDiagonal);

void BM_TextLine(benchmark::State& state) {
  openHeadless();
  gfxSetColor(0);
  gfxSetTextJustify(kCenterText, kCenterTextV);
  const char* text = "Really quit and go back to DOS? (Y/N)";
  for (auto _ : state) {
    gfxOutTextXY(300, 28, text);
  }
  // 37 is the character count of the text above, so the rate reads as characters drawn.
  state.SetItemsProcessed(state.iterations() * 37);
  hostClose();
}
BENCHMARK(BM_TextLine);

void BM_PutImage32(benchmark::State& state) {
  openHeadless();
  std::vector<uint8_t> pixels(32 * 32);
  for (size_t i = 0; i < pixels.size(); i++) {
    pixels[i] = static_cast<uint8_t>(i * 7 & 15);
  }
  std::vector<uint8_t> image(518);
  gfxEncodeImage(32, 32, pixels.data(), image.data());
  // The mode comes from the registered Arg, giving one run with kCopyPut and one with kXorPut.
  int mode = static_cast<int>(state.range(0));
  for (auto _ : state) {
    gfxPutImage(200, 100, image.data(), mode, 518);
  }
  hostClose();
}
BENCHMARK(BM_PutImage32)->Arg(kCopyPut)->Arg(kXorPut);

void BM_ComposeFrame(benchmark::State& state) {
  openHeadless();
  uint8_t* page = gfxPagePixels(0);
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++) {
    // A pattern over all 16 colours, e.g. i = 1 gives 31 >> 4 = 1, so composing has varied pixels
    // to convert.
    page[i] = static_cast<uint8_t>(i * 31 >> 4 & 15);
  }
  // With Arg 1 the pointer is shown at (320,175), so the composed frame includes it; Arg 0
  // measures the page alone.
  if (state.range(0)) {
    mouseDriverShow();
    mouseDriverSetPosition(320, 175);
  }
  std::vector<uint32_t> frame(kScreenWidth * kScreenHeight);
  for (auto _ : state) {
    composeFrame(frame.data(), gHost->nowMicros());
    benchmark::DoNotOptimize(frame.data());
  }
  state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
  hostClose();
}
BENCHMARK(BM_ComposeFrame)->Arg(0)->Arg(1);

}  // namespace

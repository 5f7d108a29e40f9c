// What drawing the widgets costs: a button, a dialog frame, a text field key and a framed sprite frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/host_internal.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"
#include "widgets/sprite.h"
#include "widgets/textfield.h"

namespace {

// Unlike the platform benchmarks, this opens the host only once per process and never closes it.
// The static flag makes later calls no-ops, so every benchmark shares the same screen and enabled
// mouse.
void openHeadless() {
  static int opened = 0;
  if (!opened) {
    HostOptions options;
    options.headless = true;
    hostOpen(options);
    graphicsScreen.open();
    mouse.enable();
    opened = 1;
  }
}

void BM_TextButtonRaisedAndPressed(benchmark::State& state) {
  openHeadless();
  Button b;
  // Each pass draws both states, so one iteration costs one raised and one pressed draw.
  b.setUp(100, 100, " CANCEL ", 0);
  for (auto _ : state) {
    b.drawRaised();
    b.drawPressed();
  }
}
BENCHMARK(BM_TextButtonRaisedAndPressed);

void BM_DialogFrame(benchmark::State& state) {
  openHeadless();
  FramedPanel frame;
  frame.setUp(8, 15, 442, 320, 0);
  for (auto _ : state) {
    frame.draw(1);
  }
}
BENCHMARK(BM_DialogFrame);

void BM_TextFieldInsertAndBackspace(benchmark::State& state) {
  openHeadless();
  TextField field;
  field.setUp(40, 200, 59, 0);
  field.setText("the quick brown fox jumps over the lazy dog");
  field.draw();
  machineKeyPush(0, 71);  // Home: every typed key is an insert
  field.poll();
  // Each pass types 'x' and then backspace (8). The text returns to its starting content and
  // length, so the field never fills up however many iterations run.
  for (auto _ : state) {
    machineKeyPush('x', 0);
    field.poll();
    machineKeyPush(8, 0);
    field.poll();
  }
}
BENCHMARK(BM_TextFieldInsertAndBackspace);

void BM_SpriteFramedFrame(benchmark::State& state) {
  openHeadless();
  AnimatedSprite sprite;
  sprite.x = 300;
  sprite.y = 150;
  std::vector<uint8_t> image(kFrameBytes, 0x5A);
  image[0] = 31;
  image[1] = 0;
  image[2] = 31;
  image[3] = 0;
  // The sprite takes ownership of its own copy of the buffer. Only frame 0 is set, and only frame
  // 0 is drawn.
  sprite.frames[0].reset(new uint8_t[kFrameBytes]);
  std::memcpy(sprite.frames[0].get(), image.data(), kFrameBytes);
  for (auto _ : state) {
    sprite.drawFrameFramed(0);
  }
}
BENCHMARK(BM_SpriteFramedFrame);

}  // namespace

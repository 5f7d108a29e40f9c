// sdl_demo: a small program on the real host: a test picture, the pointer, and a log of what input arrives.
//
//   sdl_demo [--headless] [--script FILE] [--check] [--idle-seconds N]
// Draws colour bars, an edge frame and text, shows the pointer and logs every keystroke ("key A S") and
// every pointer change ("mouse X Y BUTTONS") on stdout; "b" sounds the speaker at 440 Hz for 300 ms;
// Escape ends it with status 0. When the host ends it (window closed, SIGINT), "shutdown" is logged.
// --check: the smoke run: the program must have seen exactly the input of sdl_smoke.script (status 1 if not).
// --flips N: runs N paced page flips as the run loop does (a small drawing into the hidden page, then the
// flip at the next 70 Hz retrace) and reports the flip rate and how many frames the window presented.
// --idle-seconds N: only polls the mouse and the keyboard, as a dialog waiting for a click does, for N
// seconds of BIOS ticks, then ends with status 0 (to measure what waiting costs).
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "platform/sdl_video.h"
#include "platform/speaker.h"

namespace {

void drawTestPicture() {
  gfxSetActivePage(0);
  gfxSetVisualPage(0);
  gfxResetState();
  gfxSetFillColor(0);
  gfxBar(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  // One bar per colour index, with its number.
  for (int c = 0; c < 16; c++) {
    gfxSetFillColor(c);
    gfxBar(20 + c * 37, 40, 20 + c * 37 + 32, 140);
    char label[4];
    std::snprintf(label, sizeof label, "%d", c);
    gfxSetColor(c == 15 ? 8 : 15);
    gfxSetTextJustify(kCenterText, kTopText);
    gfxOutTextXY(20 + c * 37 + 16, 86, label);
  }
  // The screen's edge pixels, to see that nothing of the page is cut off.
  gfxSetColor(14);
  gfxRectangle(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  gfxSetColor(12);
  gfxLine(0, 0, kScreenWidth - 1, kScreenHeight - 1);
  gfxSetColor(10);
  gfxCircle(320, 250, 60);
  gfxSetColor(15);
  gfxSetTextJustify(kCenterText, kTopText);
  gfxOutTextXY(320, 12, "zoatrix SDL host: move, click, type; Escape ends");
}

void drawStatus(int x, int y, int buttons, const char* lastKey) {
  gfxSetFillColor(1);
  gfxBar(8, 320, 631, 340);
  gfxSetColor(15);
  gfxSetTextJustify(kLeftText, kTopText);
  char line[96];
  std::snprintf(line, sizeof line, "mouse %3d %3d  buttons %d  last key %s", x, y, buttons, lastKey);
  gfxOutTextXY(14, 326, line);
}

void onShutdown() {
  std::printf("shutdown\n");
  std::fflush(stdout);
}

// What sdl_smoke.script types, as keyRead returns it.
const int kExpectedKeys[] = {'a', 0, 59, 'H', 'i', 0, 72, 27};

}  // namespace

int main(int argc, char** argv) {
  // Our own options first: the host's parser refuses options it does not know.
  int check = 0;
  long idleSeconds = 0;
  long flips = 0;
  int kept = 1;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--check") == 0) {
      check = 1;
    } else if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc) {
      idleSeconds = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--flips") == 0 && i + 1 < argc) {
      flips = std::strtol(argv[++i], nullptr, 10);
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  HostOptions options;
  options.title = "sdl_demo";
  if (hostParseOptions(argc, argv, options) != 0) {
    return 2;
  }
  if (argc > 1) {
    std::fprintf(stderr,
                 "usage: sdl_demo [--headless] [--script FILE] [--check] [--idle-seconds N] [--flips N]\n");
    return 2;
  }
  if (hostOpen(options) != 0) {
    return 1;
  }
  hostOnShutdown(onShutdown);
  drawTestPicture();
  mouseDriverReset();
  mouseDriverShow();

  if (flips > 0) {
    // Both pages get the picture; then each flip draws a moving bar into the hidden page and shows it.
    drawTestPicture();
    gfxSetActivePage(1);
    drawTestPicture();
    gfxSetVisualPage(0);
    gfxSetFlipPacing(1);
    long presentedBefore = sdlVideoFramesPresented();
    uint32_t startTicks = tickCount();
    for (long i = 0; i < flips; i++) {
      int hidden = 1 - gfxVisualPage();
      gfxSetActivePage(hidden);
      gfxSetFillColor(static_cast<int>(i % 15) + 1);
      gfxBar(20, 160, 619, 230);
      gfxSetVisualPage(hidden);
    }
    uint32_t ticks = tickCount() - startTicks;
    long presented = sdlVideoFramesPresented() - presentedBefore;
    std::printf("%ld flips in %u BIOS ticks (%.1f a second), %ld frames presented\n", flips, ticks,
                ticks > 0 ? static_cast<double>(flips) * 18.2065 / ticks : 0.0, presented);
    hostClose();
    return 0;
  }

  if (idleSeconds > 0) {
    // A waiting loop as the dialogs have: nothing is drawn, the input is polled continuously.
    uint32_t start = tickCount();
    uint32_t ticks = static_cast<uint32_t>(idleSeconds * 182 / 10);
    struct rusage before;
    getrusage(RUSAGE_SELF, &before);
    while (tickCount() - start < ticks) {
      uint16_t buttons = 0;
      int16_t x = 0;
      int16_t y = 0;
      mouseDriverState(&buttons, &x, &y);
      if (keyWaiting()) {
        keyRead();
      }
    }
    struct rusage after;
    getrusage(RUSAGE_SELF, &after);
    long cpuMicros =
        (after.ru_utime.tv_sec - before.ru_utime.tv_sec + after.ru_stime.tv_sec - before.ru_stime.tv_sec) *
            1000000L +
        (after.ru_utime.tv_usec - before.ru_utime.tv_usec) +
        (after.ru_stime.tv_usec - before.ru_stime.tv_usec);
    long loopMicros = static_cast<long>(static_cast<long long>(ticks) * 10000000000LL / 182065);
    std::printf("waiting loop: %ld ms of processor time in %ld ms (%.1f%% of one core)\n", cpuMicros / 1000,
                loopMicros / 1000, 100.0 * static_cast<double>(cpuMicros) / static_cast<double>(loopMicros));
    hostClose();
    return 0;
  }

  std::vector<int> keys;
  int lastX = -1;
  int lastY = -1;
  int lastButtons = -1;
  char lastKey[16] = "-";
  for (;;) {
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
    mouseDriverState(&buttons, &x, &y);
    if (x != lastX || y != lastY || buttons != lastButtons) {
      std::printf("mouse %d %d %d\n", x, y, buttons);
      std::fflush(stdout);
      lastX = x;
      lastY = y;
      lastButtons = buttons;
      drawStatus(x, y, buttons, lastKey);
    }
    if (!keyWaiting()) {
      continue;
    }
    int k = keyRead();
    keys.push_back(k);
    if (k == 0) {
      int scan = keyRead();
      keys.push_back(scan);
      std::printf("key 0 %d\n", scan);
      std::snprintf(lastKey, sizeof lastKey, "0 %d", scan);
    } else {
      std::printf("key %d\n", k);
      std::snprintf(lastKey, sizeof lastKey, "%d", k);
    }
    std::fflush(stdout);
    drawStatus(lastX, lastY, lastButtons, lastKey);
    if (k == 'b') {
      speakerSound(440);
      delayMs(300);
      speakerOff();
    }
    if (k == 27) {
      break;
    }
  }

  int status = 0;
  if (check) {
    std::vector<int> expected(std::begin(kExpectedKeys), std::end(kExpectedKeys));
    if (keys != expected) {
      std::fprintf(stderr, "sdl_demo: the keystrokes differ from the script's\n");
      status = 1;
    }
    uint16_t buttons = 0;
    int16_t x = 0;
    int16_t y = 0;
    mouseDriverState(&buttons, &x, &y);
    if (x != 300 || y != 200 || buttons != 0) {
      std::fprintf(stderr, "sdl_demo: pointer at %d,%d buttons %d, the script left it at 300,200 0\n", x, y,
                   buttons);
      status = 1;
    }
    if (mouseDriverPressCount(0) != 1 || mouseDriverPressCount(1) != 1) {
      std::fprintf(stderr, "sdl_demo: the script's two clicks were not counted once each\n");
      status = 1;
    }
  }
  hostClose();
  return status;
}

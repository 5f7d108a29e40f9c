// The web host: the program in a browser page, under the page's own script (platform/web/page.js).
//
// The program polls in loops of its own, which a browser page must never do: every wait of the host (an
// idle poll, a pause, the retrace of a run) sleeps through Asyncify, which unwinds the program's stack into
// the browser and rewinds it when the wait is over, and a busy loop (a turbo run) yields at least every
// kYieldMicros. While the program sleeps, the page's handlers queue pointer and key input here; the next
// pump hands it to the machine, as the SDL host does with its window events.
//
// With --headless (a script given in the page's address) the headless host's virtual clock and script run
// under the page instead: the same script gives the same pixels as zoatrix --headless, and the page shows
// the program's progress while it plays.
#include <emscripten.h>

#include <cstdint>
#include <cstring>

#include "platform/held_click.h"
#include "platform/host_internal.h"
#include "platform/web/web_audio.h"

// The page's side of the host (page.js): present a frame, sleep (Asyncify: the program's stack unwinds
// until the page wakes it), and tell that the program wants the page's attention.
EM_JS(void, zoaWebPresent, (const uint8_t* rgba, int width, int height), {
  Module.zoaPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, zoaWebSleep, (int ms), {
  Asyncify.handleSleep(function(wakeUp) { Module.zoaPage.sleep(ms, wakeUp); });
});
EM_JS(double, zoaWebNow, (), { return performance.now(); });

namespace {

constexpr uint64_t kPresentMicros = 1000000 / 60;  // at most one picture a display refresh
constexpr uint64_t kYieldMicros = 12000;           // longest the program keeps the page from its events
// A click is held down for the program at least kMinimumPressMicros (platform/held_click.h), as on the SDL
// host: a quick tap whose press and release come in one batch would otherwise come and go between two polls.

struct InputEvent {
  int kind;  // 0 pointer (a = x, b = y, c = buttons), 1 key (a = ascii, b = scan)
  int a, b, c;
};
constexpr int kQueueSize = 256;
InputEvent sQueue[kQueueSize];
int sQueued = 0;

double sStartMs = 0;
uint64_t sLastPresent = 0;
uint64_t sLastYield = 0;
uint64_t sGraceEnds = 0;
int sPresentedOnce = 0;
uint32_t sFrame[kScreenWidth * kScreenHeight];
uint8_t sRgba[kScreenWidth * kScreenHeight * 4];
int sButtons = 0;  // what the page says is held
uint64_t sPressedAt[2] = {0, 0};
int sReleasePending[2] = {0, 0};

uint64_t realMicros() {
  return static_cast<uint64_t>((zoaWebNow() - sStartMs) * 1000.0);
}

// Lets the page have its turn for about ms milliseconds (0: just its pending events); input wakes it early.
// The browser's timers wait at least 4 ms once they follow one another, so a shorter wait only lets the
// page have its turn: the caller, which waits for a moment and not for a number of sleeps, comes back.
constexpr int kShortestTimerMs = 4;
void pageSleep(int ms) {
  zoaWebSleep(ms < kShortestTimerMs ? 0 : ms);
  sLastYield = realMicros();
}

void present(uint64_t now) {
  composeFrame(sFrame, now);
  int width = 0;
  int height = 0;
  composedFrameSize(&width, &height);
  int pixels = width * height;
  for (int i = 0; i < pixels; i++) {
    uint32_t p = sFrame[i];
    sRgba[4 * i] = static_cast<uint8_t>(p >> 16);
    sRgba[4 * i + 1] = static_cast<uint8_t>(p >> 8);
    sRgba[4 * i + 2] = static_cast<uint8_t>(p);
    sRgba[4 * i + 3] = 255;
  }
  zoaWebPresent(sRgba, width, height);
  sPresentedOnce = 1;
  // A pointer hidden a moment ago is still drawn; when the hide lasts, the picture goes once more without.
  sGraceEnds = pointerGraceEnds(now);
}

void pressButton(int button, int down, uint64_t now) {
  if (down) {
    if (sReleasePending[button]) {
      sReleasePending[button] = 0;
      machineMouseButton(button, 0);
    }
    sPressedAt[button] = now;
    machineMouseButton(button, 1);
  } else if (now - sPressedAt[button] < kMinimumPressMicros) {
    sReleasePending[button] = 1;
  } else {
    sReleasePending[button] = 0;
    machineMouseButton(button, 0);
  }
}

void takeInput(uint64_t now) {
  for (int i = 0; i < sQueued; i++) {
    const InputEvent& e = sQueue[i];
    if (e.kind == 0) {
      if (e.a >= 0) {
        machineMouseMove(e.a, e.b);  // (-1: the buttons alone, as when the page loses the focus)
      }
      for (int button = 0; button < 2; button++) {
        int down = (e.c >> button) & 1;
        if (down != ((sButtons >> button) & 1)) {
          pressButton(button, down, now);
        }
      }
      sButtons = e.c;
    } else {
      machineKeyPush(static_cast<uint8_t>(e.a), static_cast<uint8_t>(e.b));
    }
  }
  sQueued = 0;
  for (int button = 0; button < 2; button++) {
    if (sReleasePending[button] && now - sPressedAt[button] >= kMinimumPressMicros) {
      sReleasePending[button] = 0;
      machineMouseButton(button, 0);
    }
  }
}

// The page's picture, when it changed and a refresh is due (or a hidden pointer's grace has ended).
void presentIfDue(uint64_t shownAt, uint64_t realNow) {
  int graceOver = sGraceEnds != 0 && shownAt >= sGraceEnds;
  if (!(gMachine.frameDirty || graceOver || !sPresentedOnce)) {
    return;
  }
  if (sPresentedOnce && realNow - sLastPresent < kPresentMicros) {
    return;
  }
  sLastPresent = realNow;
  gMachine.frameDirty = 0;
  present(shownAt);
}

// On the browser's clock.
class WebHost : public Host {
 public:
  int open(const HostOptions&) override {
    sStartMs = zoaWebNow();
    sLastPresent = 0;
    sLastYield = 0;
    sPresentedOnce = 0;
    sQueued = 0;
    webAudioOpen(0);
    return 0;
  }
  void close() override { webAudioClose(); }

  void pump() override {
    uint64_t now = realMicros();
    takeInput(now);
    if (scriptActive()) {
      int state = scriptAdvance(now);
      if (state != 0) {
        hostEndProgram(state > 0 ? 3 : 2);
      }
    }
    webAudioRenderTo(now);
    presentIfDue(now, now);
    if (now - sLastYield >= kYieldMicros) {
      pageSleep(0);
    }
  }

  uint64_t nowMicros() override { return realMicros(); }

  // Never returns before us have passed (a retrace wait that ended early would let a run go too fast).
  void sleepMicros(uint64_t us) override {
    uint64_t end = realMicros() + us;
    for (;;) {
      uint64_t now = realMicros();
      if (now >= end) {
        return;
      }
      webAudioRenderTo(now);
      pageSleep(static_cast<int>((end - now + 999) / 1000));
    }
  }

  void idle() override { waitQuietly(); }

  // As on the window host: a poll that found input or followed drawing, a turbo run's poll, and the polls
  // while a button is down or soon after input came do not wait, so a quick tap is seen in every pass.
  void pollEnded(int input, int drawn) override {
    if (input || drawn || gMachine.countdownEndedSincePoll || turboRunPoll() || gMachine.buttons != 0 ||
        gMachine.inputReads - gMachine.readsAtInput < kMinimumPressReads) {
      return;
    }
    waitQuietly();
  }

  uint32_t startTickCount() override { return wallTicksSinceMidnight(); }
  int isHeadless() override { return 0; }

 private:
  // Sleeps until input comes or the host has something to do (a picture, a script line, a pause's end).
  void waitQuietly() {
    uint64_t now = realMicros();
    uint64_t due = UINT64_MAX;
    if (gMachine.frameDirty || !sPresentedOnce) {
      due = sLastPresent + kPresentMicros;
    }
    if (sGraceEnds != 0 && sGraceEnds < due) {
      due = sGraceEnds;
    }
    if (scriptActive() && scriptNextDue() < due) {
      due = scriptNextDue();
    }
    if (countdownEndMicros() < due) {
      due = countdownEndMicros();
    }
    for (int button = 0; button < 2; button++) {
      if (sReleasePending[button] && sPressedAt[button] + kMinimumPressMicros < due) {
        due = sPressedAt[button] + kMinimumPressMicros;
      }
    }
    uint64_t wait = idleWaitMicros(tickUnseen(now), now, due, tickStartMicros(now), nextTickMicros(now));
    if (wait >= 1000) {
      pageSleep(static_cast<int>(wait / 1000));
    } else if (now - sLastYield >= kYieldMicros) {
      pageSleep(0);
    }
  }
};

// On the virtual clock: the headless host does the work; the page shows the picture and gets its turn
// every kYieldMicros of real time, which lets no virtual time pass.
class VirtualWebHost : public Host {
 public:
  int open(const HostOptions& options) override {
    inner_ = createHeadlessHost();
    sStartMs = zoaWebNow();
    sLastPresent = 0;
    sLastYield = 0;
    sPresentedOnce = 0;
    return inner_->open(options);
  }
  void close() override {
    if (inner_ != nullptr) {
      inner_->close();
      delete inner_;
      inner_ = nullptr;
    }
  }
  void pump() override {
    inner_->pump();
    breathe();
  }
  uint64_t nowMicros() override { return inner_->nowMicros(); }
  void sleepMicros(uint64_t us) override {
    inner_->sleepMicros(us);
    breathe();
  }
  void idle() override { inner_->idle(); }
  void pollStep() override { inner_->pollStep(); }
  void pollEnded(int input, int drawn) override { inner_->pollEnded(input, drawn); }
  uint32_t startTickCount() override { return inner_->startTickCount(); }
  int isHeadless() override { return 1; }

 private:
  void breathe() {
    uint64_t real = realMicros();
    if (real - sLastYield < kYieldMicros) {
      return;
    }
    if (real - sLastPresent >= kPresentMicros) {
      sLastPresent = real;
      present(inner_->nowMicros());
    }
    pageSleep(0);
  }
  Host* inner_ = nullptr;
};

}  // namespace

Host* createWebHost(int virtualClock) {
  if (virtualClock) {
    return new VirtualWebHost();
  }
  return new WebHost();
}

// ---- the page's calls ------------------------------------------------------------------------------------
extern "C" {

// The pointer over the canvas, in screen pixels, with the buttons held (bit 0 left, bit 1 right).
EMSCRIPTEN_KEEPALIVE void zoaWebPointer(int x, int y, int buttons) {
  if (sQueued > 0 && sQueue[sQueued - 1].kind == 0 && sQueue[sQueued - 1].c == buttons) {
    sQueue[sQueued - 1].a = x;  // a move after a move: only the latest position matters
    sQueue[sQueued - 1].b = y;
    return;
  }
  if (sQueued < kQueueSize) {
    sQueue[sQueued++] = {0, x, y, buttons};
  }
}

// A key by its name in the script format (a character, Enter, Esc, Up, F1...). Returns 1 when the program
// takes such keys (the page then keeps the browser from acting on it), 0 when it does not.
EMSCRIPTEN_KEEPALIVE int zoaWebKey(const char* name) {
  uint8_t ascii = 0;
  uint8_t scan = 0;
  if (machineKeyByName(name, &ascii, &scan) != 0) {
    return 0;
  }
  if (sQueued < kQueueSize) {
    sQueue[sQueued++] = {1, ascii, scan, 0};
  }
  return 1;
}

// Ticks of runs since the program started.
EMSCRIPTEN_KEEPALIVE double zoaWebTicks() {
  return static_cast<double>(gMachine.runTicks);
}

}  // extern "C"

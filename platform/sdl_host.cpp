// The SDL2 host: a real window, mouse, keyboard, clock and audio device under the platform services.
//
// All SDL state is file-static (here and in sdl_video.cpp / sdl_audio.cpp). Each pump turns the pending
// window events into the emulated mouse and keyboard (at most once a millisecond: the program polls far
// more often), lets a script's due lines act, and presents the shown page when the picture changed and a
// display refresh is due. A quiet waiting loop sleeps in SDL's event wait, so input ends the wait at once.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "platform/held_click.h"
#include "platform/host_internal.h"
#include "platform/sdl_audio.h"
#include "platform/sdl_keymap.h"
#include "platform/sdl_pacing.h"
#include "platform/sdl_video.h"
#include "platform/sdl_x11.h"

namespace {

constexpr uint64_t kEventPumpMicros = 1000;  // window events are fetched at most this often

uint64_t sCounterStart = 0;
uint64_t sCounterFrequency = 1;
PresentPacer sPacer;
int sWindowDirty = 0;     // the window needs the picture again (exposed, resized)
uint64_t sGraceEnds = 0;  // when a pointer drawn during its hide grace must be taken away again
int sQuit = 0;            // SIGINT, or a window closed under a program that does not ask first
int sSdlUp = 0;
int sDisplayGone = 0;  // the connection to the display broke: SDL's video must not be touched again
// The pointer position the host last gave the machine, to notice when the program (or a script) moved it.
int sHostMouseX = 0;
int sHostMouseY = 0;
int sWarpPending = 0;  // the motion event of our own pointer warp is still to come
int sWarpX = 0;
int sWarpY = 0;
uint64_t sLastEventPump = 0;
int sEventsWaiting = 1;      // an event wait saw input: the next pump fetches events whatever the time
uint64_t sPendingSince = 0;  // host time + 1 when a presentation became pending; 0 none
// The frame being composed and the one the window shows: a composed frame equal to the shown one is not
// presented again (hiding and showing the pointer around a drawing often changes nothing visible).
uint32_t sFrames[2][kScreenWidth * kScreenHeight];
uint32_t* sFrame = sFrames[0];
uint32_t* sShownFrame = sFrames[1];
int sShownW = 0;  // 0: nothing presented yet
int sShownH = 0;

// The window was killed from outside or the display went away: the program ends as when the window is
// closed under a program that does not ask (sound stopped, status 0), without a word from Xlib.
void displayLost() {
  sDisplayGone = 1;
  hostEndProgram(0);
}

uint64_t counterMicros() {
  uint64_t elapsed = SDL_GetPerformanceCounter() - sCounterStart;
  // Split so that the multiplication cannot overflow for fine-grained counters.
  return elapsed / sCounterFrequency * 1000000 + elapsed % sCounterFrequency * 1000000 / sCounterFrequency;
}

void mouseToMachine(int wx, int wy) {
  int sx = 0;
  int sy = 0;
  sdlVideoWindowToScreen(wx, wy, kScreenWidth, kScreenHeight, &sx, &sy);
  machineMouseMove(sx, sy);
  sHostMouseX = gMachine.mouseX;
  sHostMouseY = gMachine.mouseY;
}

int machineButton(uint8_t sdlButton) {
  if (sdlButton == SDL_BUTTON_LEFT) {
    return 0;
  }
  if (sdlButton == SDL_BUTTON_RIGHT) {
    return 1;
  }
  return -1;
}

// A quick click is held down until the program has had time to see it (held_click.h). While a release is
// held back the host's polls do not wait: a program that polls between waits would otherwise see the
// press in only one or two of its reads, and a tap could fall between the reads that matter.
HeldClick sClicks[2] = {};

void pressButton(int button, int down, uint64_t now) {
  HeldClick& click = sClicks[button];
  if (down) {
    if (click.releasePending) {
      click.releasePending = 0;
      machineMouseButton(button, 0);
    }
    heldClickPress(&click, now, gMachine.inputReads);
    machineMouseButton(button, 1);
  } else if (heldClickRelease(&click, now, gMachine.inputReads)) {
    machineMouseButton(button, 0);
  }
}

// Releases held back by pressButton, once the program has seen their press long enough.
void releaseHeldClicks(uint64_t now) {
  for (int button = 0; button < 2; button++) {
    if (heldClickReleaseDue(&sClicks[button], now, gMachine.inputReads)) {
      machineMouseButton(button, 0);
    }
  }
}

// 1 while a run polls outside a pause: the run is paced by its flips (or by nothing in turbo), and a
// wait in its polls would only make a tick miss its retrace.
int runPoll() {
  return (gMachine.flipPacing && !gMachine.countdownActive) ? 1 : 0;
}

int releaseHeldBack() {
  return (sClicks[0].releasePending || sClicks[1].releasePending) ? 1 : 0;
}

// A keypad cursor key held back until the end of the event batch: text from the same press cancels it.
int sKeypadPending = 0;
BiosKeystroke sKeypadKey = {0, 0};

void pushKeystroke(BiosKeystroke k) {
  machineKeyPush(k.ascii, k.scan);  // a full buffer drops the key and beeps
}

void flushKeypadKey() {
  if (sKeypadPending) {
    sKeypadPending = 0;
    pushKeystroke(sKeypadKey);
  }
}

void handleWindowEvent(const SDL_WindowEvent& w, uint64_t now) {
  switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
      // The window manager asks us to close: a program that asks before quitting gets the request,
      // any other is switched off as the machine would be.
      if (!hostCloseRequest()) {
        sQuit = 1;
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      sWindowDirty = 1;
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      sdlVideoResized(now);
      sWindowDirty = 1;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // Buttons released while another window had the input would otherwise stay down for ever. A press
      // that came in the same batch is still held for its moment, so the program sees that click.
      for (int button = 0; button < 2; button++) {
        if (gMachine.buttons & (1 << button)) {
          pressButton(button, 0, now);
        }
      }
      break;
    default:
      break;
  }
}

void handleEvent(const SDL_Event& e, uint64_t now) {
  switch (e.type) {
    case SDL_QUIT:
      sQuit = 1;  // SIGINT or SIGTERM (a closed window comes as SDL_WINDOWEVENT_CLOSE alone)
      break;
    case SDL_WINDOWEVENT:
      handleWindowEvent(e.window, now);
      break;
    case SDL_MOUSEMOTION:
      if (sWarpPending && e.motion.x == sWarpX && e.motion.y == sWarpY) {
        sWarpPending = 0;  // our own warp arriving: the machine already has its position
        break;
      }
      mouseToMachine(e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int button = machineButton(e.button.button);
      if (button >= 0) {
        mouseToMachine(e.button.x, e.button.y);
        pressButton(button, e.type == SDL_MOUSEBUTTONDOWN ? 1 : 0, now);
      }
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode key = e.key.keysym.sym;
      uint16_t mod = e.key.keysym.mod;
      if (sdlKeyTogglesFullscreen(key, mod)) {
        if (!e.key.repeat) {
          sdlVideoToggleFullscreen();
          sWindowDirty = 1;
        }
        break;
      }
      flushKeypadKey();
      BiosKeystroke k;
      int gives = sdlKeyToBios(key, mod, &k);
      if (gives == 1) {
        pushKeystroke(k);  // auto-repeat comes as further key-down events: repeated keystrokes
      } else if (gives == 2) {
        sKeypadPending = 1;
        sKeypadKey = k;
      }
      break;
    }
    case SDL_TEXTINPUT: {
      sKeypadPending = 0;  // the keypad typed a digit: Num Lock was on after all
      BiosKeystroke keys[SDL_TEXTINPUTEVENT_TEXT_SIZE];
      int count = sdlTextToBios(e.text.text, keys, SDL_TEXTINPUTEVENT_TEXT_SIZE);
      for (int i = 0; i < count; i++) {
        pushKeystroke(keys[i]);
      }
      break;
    }
    default:
      break;
  }
}

// The program (mouse driver function 4) or a script moved the pointer: bring the host pointer along while
// it is over our window, so the next real motion continues from there.
void followMachinePointer() {
  if (gMachine.mouseX == sHostMouseX && gMachine.mouseY == sHostMouseY) {
    return;
  }
  sHostMouseX = gMachine.mouseX;
  sHostMouseY = gMachine.mouseY;
  if (SDL_GetMouseFocus() == nullptr) {
    return;
  }
  sdlVideoWarpTo(gMachine.mouseX, gMachine.mouseY, kScreenWidth, kScreenHeight, &sWarpX, &sWarpY);
  sWarpPending = 1;
}

// 1 when something may need presenting: the picture changed, the window needs it, or a pointer hidden
// during its grace must be taken away.
int presentPending(uint64_t now) {
  int graceOver = sGraceEnds != 0 && now >= sGraceEnds;
  return (gMachine.frameDirty || sWindowDirty || graceOver || !sPacer.presentedOnce) ? 1 : 0;
}

// The next moment the host has something to do by itself: a pending presentation (at the start of the
// next refresh period, or now), the end of a pointer's hide grace, a script line, the end of a running
// pause; now while a quick click's release is held back. UINT64_MAX when none.
uint64_t nextHostDue(uint64_t now) {
  uint64_t due = UINT64_MAX;
  if (presentPending(now)) {
    if (pacerDue(&sPacer, now)) {
      return now;
    }
    uint64_t next = ((sPacer.lastPeriod + 1) * 1000000 + sPacer.refreshHz - 1) / sPacer.refreshHz;
    due = next;
  }
  if (sGraceEnds != 0 && sGraceEnds < due) {
    due = sGraceEnds;
  }
  if (scriptActive() && scriptNextDue() < due) {
    due = scriptNextDue();
  }
  if (countdownEndMicros() < due) {
    due = countdownEndMicros();  // a pause ends on time, not at the end of a longer wait
  }
  if (releaseHeldBack()) {
    due = now;  // a quick click is held: the program polls at full speed until it has seen it
  }
  return due;
}

// With ZOA_TIMING in the environment: when the first picture that is not all black reached the window.
void reportFirstPicture(const uint32_t* frame, int pixels) {
  static int wanted = SDL_getenv("ZOA_TIMING") != nullptr ? 1 : 0;  // asked once, not at every presentation
  static int reported = 0;
  if (reported || !wanted) {
    return;
  }
  for (int i = 0; i < pixels; i++) {
    if ((frame[i] & 0xFFFFFF) != 0) {
      reported = 1;
      std::fprintf(stderr, "zoatrix: first picture %.2f s after start\n", secondsSinceProcessStart());
      return;
    }
  }
}

// With ZOA_TIMING in the environment: how many ticks a second the runs made (a flip a tick), measured
// from the first flip of a run to the last.
void reportRunPace() {
  if (SDL_getenv("ZOA_TIMING") == nullptr) {
    return;
  }
  uint64_t count = 0;
  uint64_t first = 0;
  uint64_t last = 0;
  runFlipStats(&count, &first, &last);
  if (count < 2 || last <= first) {
    return;
  }
  double seconds = static_cast<double>(last - first) / 1e6;
  std::fprintf(stderr, "%s: %llu run frames in %.2f s: %.1f a second; %ld pictures presented\n",
               gHostOptions.title.c_str(),
               static_cast<unsigned long long>(count), seconds, static_cast<double>(count - 1) / seconds,
               sdlVideoFramesPresented());
}

// At most one picture per display refresh, and only when it changed; never waits for the display.
// A service point (deferring) presents only a picture that has waited a whole refresh period.
void presentIfDue(uint64_t now, int deferring) {
  if (!presentPending(now)) {
    sPendingSince = 0;
    return;
  }
  if (sPendingSince == 0) {
    sPendingSince = now + 1;
  }
  if (deferring && now + 1 - sPendingSince < 1000000 / sPacer.refreshHz) {
    return;
  }
  if (!pacerDue(&sPacer, now)) {
    return;
  }
  sPendingSince = 0;
  gMachine.frameDirty = 0;
  composeFrame(sFrame, now);
  int width = 0;
  int height = 0;
  composedFrameSize(&width, &height);  // the player's 320 x 200 screen while it is open
  size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
  if (sWindowDirty || width != sShownW || height != sShownH || std::memcmp(sFrame, sShownFrame, bytes) != 0) {
    sWindowDirty = 0;
    sdlVideoPresent(sFrame, width, height);
    reportFirstPicture(sFrame, width * height);
    pacerPresented(&sPacer, now);
    uint32_t* shown = sFrame;
    sFrame = sShownFrame;
    sShownFrame = shown;
    sShownW = width;
    sShownH = height;
  }
  // A pointer hidden a moment ago is still drawn (so brief hides for drawing do not flicker); when the
  // hide lasts beyond the grace, the picture must be shown once more without it.
  // (A hide in the very microsecond of this presentation counts too: it must not leave the pointer shown.)
  sGraceEnds = pointerGraceEnds(now);
}

class SdlHost : public Host {
 public:
  int open(const HostOptions& options) override {
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL turns SIGINT into a quit event, which ends the program at once. Closing the window must not
    // become one as well: it is a request the program may answer with a question.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // A click that gives the window the input focus is a click as well. (SDL drops a press that it
    // handles within 10 ms of a focus change: with the program busy for longer, as during start-up,
    // a click long after the window got focus could fall into that window and be lost.)
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    sdlX11CatchErrors();
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      std::fprintf(stderr, "%s: cannot open a window: %s\n", options.title.c_str(), SDL_GetError());
      return -1;
    }
    // Without a desktop SDL may settle for a driver that shows nothing: a window nobody sees is no use.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && SDL_getenv("SDL_VIDEODRIVER") == nullptr &&
        (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0)) {
      std::fprintf(stderr, "%s: no display to open a window on (run it on a desktop, or use --headless)\n",
                   options.title.c_str());
      SDL_Quit();
      return -1;
    }
    sSdlUp = 1;
    sCounterStart = SDL_GetPerformanceCounter();
    sCounterFrequency = SDL_GetPerformanceFrequency();
    if (sCounterFrequency == 0) {
      sCounterFrequency = 1;
    }
    if (sdlVideoOpen(options.title.c_str()) != 0) {
      SDL_Quit();
      sSdlUp = 0;
      return -1;
    }
    sDisplayGone = 0;
    sdlVideoWatchConnection(displayLost);
    pacerReset(&sPacer, sdlVideoRefreshRate());
    sdlAudioOpen(options.title.c_str());  // without a device the program runs silent
    SDL_StartTextInput();
    sWindowDirty = 1;
    sGraceEnds = 0;
    sQuit = 0;
    sWarpPending = 0;
    sLastEventPump = 0;
    sEventsWaiting = 1;
    sPendingSince = 0;
    sShownW = 0;
    sShownH = 0;
    sHostMouseX = gMachine.mouseX;
    sHostMouseY = gMachine.mouseY;
    return 0;
  }

  void close() override {
    if (!sSdlUp) {
      return;
    }
    reportRunPace();
    if (sDisplayGone) {
      sdlAudioClose();  // the rest of SDL would talk to the lost display
      sSdlUp = 0;
      return;
    }
    SDL_StopTextInput();
    sdlAudioClose();
    sdlVideoClose();
    SDL_Quit();
    sSdlUp = 0;
  }

  void pump() override { pumpAndPresent(0); }

  void service() override { pumpAndPresent(1); }

  void pumpAndPresent(int deferring) {
    if (!sSdlUp || sDisplayGone) {
      return;
    }
    uint64_t now = nowMicros();
    if (sEventsWaiting || now - sLastEventPump >= kEventPumpMicros) {
      sEventsWaiting = 0;
      sLastEventPump = now;
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        handleEvent(e, now);
      }
      flushKeypadKey();
    }
    releaseHeldClicks(now);
    if (sQuit) {
      hostEndProgram(0);
    }
    if (scriptActive()) {
      int state = scriptAdvance(now);
      if (state != 0) {
        hostEndProgram(state > 0 ? 3 : 2);
      }
    }
    followMachinePointer();
    if (sdlVideoService(now)) {
      sWindowDirty = 1;
    }
    presentIfDue(now, deferring);
  }

  uint64_t nowMicros() override { return sSdlUp ? counterMicros() : 0; }

  void sleepMicros(uint64_t us) override { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

  void idle() override { waitQuietly(); }

  // Only a poll that found no input and followed no drawing waits: a loop that draws (a run, above all a
  // turbo run) never sleeps in its polls, and one that input keeps busy answers at once.
  void pollEnded(int input, int drawn) override {
    // A pause that has just ended lets the program go on: the poll after it (the state of a held button,
    // say) must not wait. A run's polls never wait (its pauses still do): its flips pace it, or nothing
    // in turbo. Input is followed as the DOS program followed it, by polling at full speed: while a
    // button is down, and until the program has read its input a few passes' worth of times since the
    // last input arrived (a loop that asks for several buttons in turn sees a press in every pass).
    if (input || drawn || gMachine.countdownEndedSincePoll || runPoll() || gMachine.buttons != 0 ||
        gMachine.inputReads - gMachine.readsAtInput < kMinimumPressReads) {
      return;
    }
    waitQuietly();
  }

  int wakesLate() override { return 1; }

  int audioPresent() override { return sdlAudioPresent(); }

  uint32_t startTickCount() override { return wallTicksSinceMidnight(); }

  int isHeadless() override { return 0; }

 private:
  // Waits for input, at most until the clock moves on or the host has something to do by itself (see
  // idleWaitMicros). Whole milliseconds wait in SDL's event wait, which input ends at once; the event it
  // returns is handled here, and the rest of the queue by the next pump.
  void waitQuietly() {
    if (!sSdlUp || sDisplayGone) {
      return;
    }
    uint64_t now = nowMicros();
    uint64_t wait =
        idleWaitMicros(tickUnseen(now), now, nextHostDue(now), tickStartMicros(now), nextTickMicros(now));
    if (wait >= 1000) {
      SDL_Event e;
      if (SDL_WaitEventTimeout(&e, static_cast<int>(wait / 1000)) == 1) {
        handleEvent(e, nowMicros());
        sEventsWaiting = 1;
      } else {
        sLastEventPump = nowMicros();  // the wait fetched the window's events itself: none came
      }
    } else if (wait > 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(wait));
    }
  }
};

}  // namespace

// The caller owns the host (hostClose deletes it); its SDL state stays file-static, so one is open at a time.
Host* createSdlHost() {
  return new SdlHost();
}

// runSimulation: music on to the next tune, start or continue the world, then tick, draw and flip until
// a stop key, a click or Auto-Stop. The engine itself stays free of the screen; this loop joins them.
#include "shell/run_loop.h"

#include "dialogs/panel_text.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "platform/soundkit.h"
#include "shell/main_screen.h"
#include "shell/screen_display.h"
#include "shell/startup.h"
#include "sim/run.h"
#include "sim/view/render.h"
#include "sim/world.h"
#include "widgets/mouse.h"

namespace {

// A stop key ends the loop (1); "m" and "s" switch the music and the effects when sound is usable; "t" or
// "T" switches turbo (flips no longer wait for the display; the ticks stay the same ones).
int handleRunKey() {
  int key = keyRead();
  if (key == 't' || key == 'T') {
    hostSetTurbo(hostTurbo() ? 0 : 1);
  }
  if (soundStatus > 0) {
    if (key == 'm') {
      toggleMusic();
    } else if (key == 's') {
      effectsOn = (effectsOn + 1) % 2;
    }
  }
  return key == ' ' || key == 27 || key == 13 ? 1 : 0;
}

void drawFrame() {
  clearEnvironmentArea();
  drawEnvironment();
  drawStatusBar();
}

// After a Begin that could not place its animals the world is empty: the environment and the status bar
// show it at once, and the message about it stays on top.
void showEmptyWorld() {
  static uint8_t message[4096];
  const unsigned size = gfxImageSize(100, 18, 500, 28);
  const int keep = size <= sizeof message;
  if (keep) {
    gfxGetImage(100, 18, 500, 28, message);
  }
  redrawMainScreen(0);
  mouse.hideForDrawing();
  drawStatusBar();
  if (keep) {
    gfxPutImage(100, 18, message, kCopyPut);
  }
  mouse.restoreAfterDrawing();
}

int speciesAlive() {
  int alive = 0;
  for (int slot = 0; slot < kActiveSlots; slot++) {
    if (environment.speciesCount[slot] > 0) {
      alive++;
    }
  }
  return alive;
}

}  // namespace

int runSimulation(int begin) {
  mouse.hide();
  mouse.pressCount();  // clicks made before the run do not stop it

  if (musicOn != 0) {
    if (soundKitSequencePlaying()) {
      soundKitStopSequence();
    }
    musicIndex = (musicIndex + 1) % kTuneCount;
    playTune(musicIndex);
  }

  if (begin == 1 || environment.time == 0) {
    if (startSimulation(tickCount()) != 0) {
      showEmptyWorld();
      mouse.show();
      return 0;
    }
  }

  // Both pages get the whole screen, so that every flip shows a complete picture.
  flipPages();
  redrawMainScreen(1);
  flipPages();
  redrawMainScreen(1);
  beginDirectDrawing();

  gfxSetFlipPacing(1);
  int frameOwed = 0;  // the last tick's frame was not drawn (turbo)
  for (;;) {
    environment.time++;
    if (keyWaiting() && handleRunKey()) {
      break;
    }
    if (mouse.pressCount() > 0) {
      break;
    }
    interactionPass();
    movementPass();
    sproutPlants();

    // In turbo a frame nobody would see is not drawn; what its drawing does to the pool (the explosion
    // markers beyond the newest twenty go back to it) happens all the same.
    frameOwed = gfxFrameWillShow() ? 0 : 1;
    if (frameOwed) {
      pruneExplosionMarkers();
    } else {
      drawFrame();
      flipPages();
    }

    if (autoStop != 0 && speciesAlive() < autoStop) {
      break;
    }
    if (programSpeed == 1) {
      pauseMs(100);
    } else if (programSpeed == 2) {
      pauseMs(400);
    }
  }
  gfxSetFlipPacing(0);

  flushKeyboard();
  if (drawPage == 0) {
    drawFrame();  // the last frame is on page 1: page 0 gets it too
  } else if (frameOwed) {
    showFirstPage();
    drawFrame();  // the last tick was not drawn: page 0 shows it now
  }
  showFirstPage();
  endDirectDrawing();
  mouse.show();
  // The click that stopped the run does nothing on the main screen.
  while (mouse.leftButtonDown() || mouse.rightButtonDown()) {
  }
  return 0;
}

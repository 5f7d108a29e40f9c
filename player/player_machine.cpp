// The player's machine on the platform's player screen, fine clock and BIOS keyboard services.
#include "player/player_machine.h"

#include <cstring>

#include "platform/player_screen.h"

// The record is zeroed first, so screen.open is 0 until openScreen succeeds and closeMachine after
// a failed open leaves the video mode alone; the clock opened before the screen gets its rate set
// back to 0 when the screen fails.
int openMachine(PlayerMachine& machine) {
  std::memset(&machine, 0, sizeof machine);
  // The keyboard has nothing to open.
  openClock(machine.clock);
  int status = openScreen(machine.screen);
  if (status != 0) {
    closeClock(machine.clock);
    return status;
  }
  return 0;
}

void closeMachine(PlayerMachine& machine) {
  closeScreen(machine.screen);
  closeClock(machine.clock);
}

int openScreen(PlayerScreen& screen) {
  std::memset(&screen, 0, sizeof screen);
  // The mode in force is saved before switching, so closeScreen, or a mode that did not take, can
  // set it again.
  screen.previousMode = static_cast<int16_t>(playerVideoMode());
  playerSetVideoMode(kPlayerVideoMode);
  if (playerVideoMode() != kPlayerVideoMode) {
    playerSetVideoMode(screen.previousMode);
    return kFlicNoScreen;
  }
  screen.open = 1;
  screen.width = kPlayerScreenWidth;
  screen.height = kPlayerScreenHeight;
  screen.pixels = playerScreenPixels();
  screen.palette = playerScreenPalette();
  return 0;
}

void closeScreen(PlayerScreen& screen) {
  // A screen that was never opened, or is already closed, has a zeroed record, and setting its
  // previousMode of 0 would change the mode.
  if (!screen.open) {
    return;
  }
  playerSetVideoMode(screen.previousMode);
  std::memset(&screen, 0, sizeof screen);
}

void setPaletteEntry(PlayerScreen& screen, int index, int red, int green, int blue) {
  if (screen.palette == nullptr) {
    return;
  }
  // The index is masked so that the entry always lies within the 768 bytes: index 256 writes entry
  // 0, and a component of 70 is stored as 6.
  uint8_t* entry = screen.palette + 3 * (index & 255);
  entry[0] = static_cast<uint8_t>(red & 63);
  entry[1] = static_cast<uint8_t>(green & 63);
  entry[2] = static_cast<uint8_t>(blue & 63);
  playerScreenChanged();
}

void screenDrawn(PlayerScreen& screen) {
  if (screen.open) {
    playerScreenChanged();
  }
}

int openClock(PlayerClock& clock) {
  clock.rate = kPlayerClockRate;
  return 0;
}

void closeClock(PlayerClock& clock) {
  clock.rate = 0;
}

uint32_t clockNow(const PlayerClock&) {
  return playerClockNow();
}

int keyWaiting(PlayerKeyboard& keyboard) {
  uint16_t word = 0;
  // Only a peek: the key stays in the buffer, and the copy in the record shows what readKey will
  // then take.
  if (!playerKeyPeek(&word)) {
    return 0;
  }
  keyboard.keyCode = word;
  // The character is the low byte of the word.
  keyboard.keyChar = static_cast<uint8_t>(word);
  return 1;
}

int readKey(PlayerKeyboard& keyboard) {
  uint16_t word = playerKeyTake();
  keyboard.keyCode = word;
  keyboard.keyChar = static_cast<uint8_t>(word);
  return keyboard.keyChar;
}

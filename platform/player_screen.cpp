// The player's 320 x 200, 256-colour screen, its fine clock and its key test, on the open host.
#include "platform/player_screen.h"

#include <cstring>

#include "platform/host_internal.h"

namespace {

struct PlayerScreenState {
  int open;
  uint8_t pixels[kPlayerScreenWidth * kPlayerScreenHeight];
  uint8_t palette[kPlayerPaletteSize * 3];
};
PlayerScreenState screen;

// The first entries of the palette the BIOS loads with the mode: the 16 standard colours, then a grey ramp.
// The rest start black; an animation sets the colours it uses.
const uint8_t kGreyRamp[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};

void loadDefaultPalette() {
  std::memset(screen.palette, 0, sizeof screen.palette);
  for (int i = 0; i < 16; i++) {
    uint32_t rgb = kPalette16[i];
    screen.palette[3 * i] = static_cast<uint8_t>((rgb >> 16 & 0xFF) >> 2);
    screen.palette[3 * i + 1] = static_cast<uint8_t>((rgb >> 8 & 0xFF) >> 2);
    screen.palette[3 * i + 2] = static_cast<uint8_t>((rgb & 0xFF) >> 2);
    screen.palette[3 * (16 + i)] = kGreyRamp[i];
    screen.palette[3 * (16 + i) + 1] = kGreyRamp[i];
    screen.palette[3 * (16 + i) + 2] = kGreyRamp[i];
  }
}

// A 6-bit DAC component as 8 bits: 0 stays 0, 63 becomes 255.
inline uint32_t expand6(uint8_t v) {
  v &= 63;
  return static_cast<uint32_t>(v << 2 | v >> 4);
}

}  // namespace

int playerVideoMode() {
  return screen.open ? kPlayerVideoMode : kTextVideoMode;
}

void playerSetVideoMode(int mode) {
  if (mode == kPlayerVideoMode && gHost != nullptr) {
    screen.open = 1;
    std::memset(screen.pixels, 0, sizeof screen.pixels);
    loadDefaultPalette();
  } else {
    screen.open = 0;
  }
  gMachine.frameDirty = 1;
  gMachine.drawnSincePoll = 1;
}

uint8_t* playerScreenPixels() {
  return screen.open ? screen.pixels : nullptr;
}

uint8_t* playerScreenPalette() {
  return screen.open ? screen.palette : nullptr;
}

void playerScreenChanged() {
  gMachine.frameDirty = 1;
  gMachine.drawnSincePoll = 1;
}

void playerScreenReset() {
  screen.open = 0;
}

int playerScreenCompose(uint32_t* out) {
  if (!screen.open) {
    return 0;
  }
  uint32_t argb[kPlayerPaletteSize];
  for (int i = 0; i < kPlayerPaletteSize; i++) {
    argb[i] = 0xFF000000u | expand6(screen.palette[3 * i]) << 16 | expand6(screen.palette[3 * i + 1]) << 8 |
              expand6(screen.palette[3 * i + 2]);
  }
  for (int i = 0; i < kPlayerScreenWidth * kPlayerScreenHeight; i++) {
    out[i] = argb[screen.pixels[i]];
  }
  return 1;
}

void composedFrameSize(int* width, int* height) {
  *width = screen.open ? kPlayerScreenWidth : kScreenWidth;
  *height = screen.open ? kPlayerScreenHeight : kScreenHeight;
}

uint32_t playerClockNow() {
  platformPoll();
  if (gHost == nullptr) {
    return 0;
  }
  return static_cast<uint32_t>(gHost->nowMicros() * kPlayerClockRate / 1000000u);
}

int playerKeyPeek(uint16_t* word) {
  platformPoll();
  gMachine.inputReads++;
  if (gMachine.pendingScan >= 0) {
    *word = static_cast<uint16_t>(gMachine.pendingScan << 8);
    return 1;
  }
  if (gMachine.keyCount == 0) {
    return 0;
  }
  *word = gMachine.keys[gMachine.keyHead];
  return 1;
}

uint16_t playerKeyTake() {
  uint16_t word = 0;
  while (!playerKeyPeek(&word)) {
    if (gHost == nullptr) {
      return 0;  // no host: no keyboard will ever deliver a key
    }
  }
  if (gMachine.pendingScan >= 0) {
    gMachine.pendingScan = -1;
    return word;
  }
  gMachine.keyHead = (gMachine.keyHead + 1) % kKeyBufferSize;
  gMachine.keyCount--;
  return word;
}

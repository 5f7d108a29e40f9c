// The emulated machine state: power-on state, input arriving from the hosts, named keys, frame composition.
#include <strings.h>

#include <cctype>
#include <cstring>

#include "platform/host_internal.h"
#include "platform/speaker_internal.h"

// Shared by the input hooks, the keyboard reader and the frame composer; machineReset zeroes all
// of it, so any field not set there starts at zero.
MachineState gMachine;

// The driver's own pointer before the program sets one: an arrow pointing up-left, hot spot at its tip.
static const uint16_t kDefaultPointer[32] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
                                             0x003F, 0x001F, 0x01FF, 0x10FF, 0x30FF, 0xF87F, 0xF87F, 0xFC3F,
                                             0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
                                             0x7F80, 0x7C00, 0x6C00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000};

void machineReset() {
  std::memset(&gMachine, 0, sizeof gMachine);
  gMachine.mouseX = kScreenWidth / 2;
  gMachine.mouseY = kScreenHeight / 2;
  // A negative counter hides the pointer: composeFrame draws it only when showCounter is 0 or
  // more, or during the grace after a hide.
  gMachine.showCounter = -1;
  std::memcpy(gMachine.shapeMasks, kDefaultPointer, sizeof kDefaultPointer);
  // -1 means no second half of an extended key is waiting; 0 would count as one, because
  // keyWaiting tests pendingScan >= 0.
  gMachine.pendingScan = -1;
  gMachine.frameDirty = 1;
  playerScreenReset();
}

void machineMouseMove(int x, int y) {
  // Clamped to the screen: x of -5 becomes 0, and x of kScreenWidth becomes kScreenWidth - 1. Only
  // a real change marks new input and a frame to redraw.
  x = x < 0 ? 0 : (x >= kScreenWidth ? kScreenWidth - 1 : x);
  y = y < 0 ? 0 : (y >= kScreenHeight ? kScreenHeight - 1 : y);
  if (x != gMachine.mouseX || y != gMachine.mouseY) {
    gMachine.mouseX = x;
    gMachine.mouseY = y;
    gMachine.inputSincePoll = 1;
    gMachine.readsAtInput = gMachine.inputReads;
    gMachine.frameDirty = 1;
  }
}

void machineMouseButton(int button, int down) {
  if (button < 0 || button > 1) {
    return;
  }
  // Button 0 is bit value 1 and button 1 is bit value 2 in buttons.
  uint16_t bit = static_cast<uint16_t>(1 << button);
  // A press counts only when the button goes from up to down, so a repeated down report does not
  // add to pressCounts.
  if (down && !(gMachine.buttons & bit)) {
    gMachine.buttons |= bit;
    gMachine.pressCounts[button]++;
  } else if (!down) {
    gMachine.buttons &= static_cast<uint16_t>(~bit);
  }
  // Every button report counts as input, even one that changes nothing.
  gMachine.inputSincePoll = 1;
  gMachine.readsAtInput = gMachine.inputReads;
}

int machineKeyPush(uint8_t ascii, uint8_t scan) {
  gMachine.inputSincePoll = 1;
  gMachine.readsAtInput = gMachine.inputReads;
  // A full buffer drops the key and beeps, but the attempt still counts as input.
  if (gMachine.keyCount >= kKeyBufferSize) {
    speakerBell();
    return -1;
  }
  // The tail of the ring is the head plus the count, wrapped. With the 15-slot buffer, head 12 and
  // count 5 give slot 2.
  int slot = (gMachine.keyHead + gMachine.keyCount) % kKeyBufferSize;
  // The scan code goes in the high byte and the ASCII code in the low byte. keyRead splits them,
  // and an ASCII code of 0 makes it return the scan code at the next read.
  gMachine.keys[slot] = static_cast<uint16_t>(scan << 8 | ascii);
  gMachine.keyCount++;
  return 0;
}

struct NamedKey {
  const char* name;
  uint8_t ascii;
  uint8_t scan;
};

static const NamedKey kNamedKeys[] = {
    {"Enter", 13, 0}, {"Esc", 27, 0},    {"Escape", 27, 0}, {"Space", 32, 0}, {"Backspace", 8, 0},
    {"Tab", 9, 0},    {"Delete", 0, 83}, {"Insert", 0, 82}, {"Home", 0, 71},  {"End", 0, 79},
    {"Up", 0, 72},    {"Down", 0, 80},   {"Left", 0, 75},   {"Right", 0, 77}, {"PgUp", 0, 73},
    {"PgDn", 0, 81},  {"F1", 0, 59},     {"F2", 0, 60},     {"F3", 0, 61},    {"F4", 0, 62},
    {"F5", 0, 63},    {"F6", 0, 64},     {"F7", 0, 65},     {"F8", 0, 66},    {"F9", 0, 67},
    {"F10", 0, 68},
};

int machineKeyByName(const char* name, uint8_t* ascii, uint8_t* scan) {
  if (name == nullptr || name[0] == 0) {
    return -1;
  }
  // A one-character name stands for its own ASCII code. Longer names match the table ignoring
  // case, so "esc" gives 27.
  if (name[1] == 0) {
    *ascii = static_cast<uint8_t>(name[0]);
    *scan = 0;
    return 0;
  }
  for (const NamedKey& k : kNamedKeys) {
    if (strcasecmp(k.name, name) == 0) {
      *ascii = k.ascii;
      *scan = k.scan;
      return 0;
    }
  }
  return -1;
}

uint64_t pointerGraceEnds(uint64_t nowMicros) {
  // Returns 0 while the pointer is shown, when no hide time is recorded, or once the grace has
  // passed.
  if (gMachine.showCounter >= 0 || gMachine.pointerHiddenAt == 0) {
    return 0;
  }
  // pointerHiddenAt is the moment of the hide + 1, so nowMicros + 1 never falls below it.
  if (nowMicros + 1 - gMachine.pointerHiddenAt >= kPointerHideGraceMicros) {
    return 0;
  }
  return gMachine.pointerHiddenAt + kPointerHideGraceMicros;
}

void composeFrame(uint32_t* out, uint64_t nowMicros) {
  if (playerScreenCompose(out)) {
    return;  // the player's 256-colour screen is up: no pages, no pointer
  }
  const uint8_t* page = gMachine.pages[gMachine.visualPage];
  uint32_t argb[16];
  for (int i = 0; i < 16; i++) {
    argb[i] = 0xFF000000u | kPalette16[i];
  }
  // Only the low four bits of each page byte pick one of the 16 palette colours.
  for (int i = 0; i < kScreenWidth * kScreenHeight; i++) {
    out[i] = argb[page[i] & 15];
  }
  int shown = gMachine.showCounter >= 0 || pointerGraceEnds(nowMicros) != 0;
  if (!shown) {
    return;
  }
  int left = gMachine.mouseX - gMachine.hotX;
  int top = gMachine.mouseY - gMachine.hotY;
  for (int row = 0; row < 16; row++) {
    int y = top + row;
    if (y < 0 || y >= kScreenHeight) {
      continue;
    }
    uint16_t screenMask = gMachine.shapeMasks[row];
    uint16_t cursorMask = gMachine.shapeMasks[16 + row];
    for (int col = 0; col < 16; col++) {
      int x = left + col;
      if (x < 0 || x >= kScreenWidth) {
        continue;
      }
      uint16_t bit = static_cast<uint16_t>(0x8000 >> col);
      int v = page[y * kScreenWidth + x] & 15;
      // A cleared screen-mask bit turns the pixel to colour 0, and a set cursor-mask bit then
      // flips its index, so 0 becomes 15.
      if (!(screenMask & bit)) {
        v = 0;
      }
      if (cursorMask & bit) {
        v ^= 15;
      }
      out[y * kScreenWidth + x] = argb[v];
    }
  }
}

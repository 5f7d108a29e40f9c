// The BIOS keyboard buffer as the program reads it: key waiting and key read with extended keys.
#include "platform/keyboard.h"

#include "platform/host_internal.h"

int keyWaiting() {
  platformPoll();
  gMachine.inputReads++;
  return (gMachine.pendingScan >= 0 || gMachine.keyCount > 0) ? 1 : 0;
}

int keyRead() {
  while (!keyWaiting()) {
    if (gHost == nullptr) {
      return 0;  // no host: no keyboard will ever deliver a key
    }
  }
  if (gMachine.pendingScan >= 0) {
    int scan = gMachine.pendingScan;
    gMachine.pendingScan = -1;
    return scan;
  }
  uint16_t word = gMachine.keys[gMachine.keyHead];
  gMachine.keyHead = (gMachine.keyHead + 1) % kKeyBufferSize;
  gMachine.keyCount--;
  int ascii = word & 0xFF;
  if (ascii == 0) {
    gMachine.pendingScan = word >> 8;
  }
  return ascii;
}

// The sound kit's frame: start and close, the resource library's elements, the millisecond countdown.
#include "platform/soundkit.h"

#include <cstdlib>
#include <cstring>

#include <strings.h>

#include "platform/clock.h"
#include "platform/rsclib.h"
#include "platform/soundkit_internal.h"

void soundKitInit() {
  soundKitEffectInstall();
  soundKitMusicInstall();
}

void soundKitClose() {
  soundKitMusicRemove();
  soundKitEffectRemove();
  rscCloseLibrary();
}

int soundKitOpenLibrary(const char* path) {
  if (path == nullptr) {
    return 0;
  }
  // rscOpenLibrary gives 0 on success, so that maps to 1 and any other result to 0.
  return rscOpenLibrary(path) == 0 ? 1 : 0;
}

long soundKitOpenElement(const char* name) {
  if (name == nullptr) {
    return -1;
  }
  long length = rscOpenElement(name);
  // Any negative result from the library becomes -1, so callers need to check only one failure
  // value.
  return length < 0 ? -1 : length;
}

size_t soundKitReadElement(void* buffer, size_t n) {
  if (buffer == nullptr) {
    return 0;
  }
  return rscRead(buffer, n);
}

int soundKitTuneName(int index, char name[13]) {
  if (rscElementName(index, name) != 0) {
    return -1;
  }
  size_t length = std::strlen(name);
  // The name must end in ".MID" in any case; for "A.mid" (length 5) the test compares from index
  // 1, and names shorter than four characters are refused.
  return length >= 4 && strcasecmp(name + length - 4, ".MID") == 0 ? 0 : -1;
}

uint8_t* soundKitLoadElement(const char* name, size_t* size) {
  if (size != nullptr) {
    *size = 0;
  }
  long length = soundKitOpenElement(name);
  // An empty element (length 0) is refused like a missing one, so no zero-byte block is ever
  // allocated; *size stays 0 from above.
  if (length <= 0) {
    return nullptr;
  }
  uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length)));
  if (block == nullptr) {
    return nullptr;
  }
  // An entry that points past the end of a damaged library reads short: only the bytes read count.
  size_t got = rscRead(block, static_cast<size_t>(length));
  if (got == 0) {
    std::free(block);
    return nullptr;
  }
  if (size != nullptr) {
    *size = got;
  }
  return block;
}

void soundKitCountdownStart(int ms) {
  countdownStart(ms);
}

int soundKitCountdownRunning() {
  return countdownRunning();
}

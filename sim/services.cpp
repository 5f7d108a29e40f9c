// Default engine hooks and the setter that replaces them.
#include "sim/services.h"

#include <cstdio>
#include <new>

static void defaultPlayEffect(int) {}

// Reporting that no effect is playing lets the check in disposeOfDead pass, so the starve effect
// is asked for whenever effects are on.
static int defaultEffectPlaying() {
  return 0;
}

static void defaultShowMessage(const char* text) {
  std::fprintf(stderr, "%s\n", text);
}

// The pool is small (32 bytes a record); a modern heap has room for any limit the settings allow.
static long defaultFreeMemory() {
  // A fixed 67,108,864 bytes, whatever the heap really holds.
  return 64L * 1024 * 1024;
}

static void* defaultAllocateRecord(std::size_t size) {
  // The nothrow form gives null on failure instead of throwing, as the hook's contract asks.
  return ::operator new(size, std::nothrow);
}

static void defaultFreeRecord(void* record) {
  ::operator delete(record);
}

static const EngineServices defaults = {defaultPlayEffect, defaultEffectPlaying,  defaultShowMessage,
                                        defaultFreeMemory, defaultAllocateRecord, defaultFreeRecord};

// Starts as the defaults, so the engine's calls work before any hooks are installed.
static EngineServices current = defaults;

// Each member is set from the argument on its own, so a member left null goes back to its default
// even when an earlier call had installed another. current never holds a null pointer, which the
// forwarders below rely on.
void setEngineServices(const EngineServices& services) {
  current.playEffect = services.playEffect ? services.playEffect : defaults.playEffect;
  current.effectPlaying = services.effectPlaying ? services.effectPlaying : defaults.effectPlaying;
  current.showMessage = services.showMessage ? services.showMessage : defaults.showMessage;
  current.freeMemory = services.freeMemory ? services.freeMemory : defaults.freeMemory;
  current.allocateRecord = services.allocateRecord ? services.allocateRecord : defaults.allocateRecord;
  current.freeRecord = services.freeRecord ? services.freeRecord : defaults.freeRecord;
}

void resetEngineServices() {
  current = defaults;
}

void playEffect(int effect) {
  current.playEffect(effect);
}

int effectPlaying() {
  return current.effectPlaying();
}

void showMessage(const char* text) {
  current.showMessage(text);
}

long freeMemory() {
  return current.freeMemory();
}

void* allocateRecord(std::size_t size) {
  return current.allocateRecord(size);
}

void freeRecord(void* record) {
  current.freeRecord(record);
}

// Replaceable hooks through which the engine reaches outward: sound effects, messages and memory.
#pragma once

#include <cstddef>

// The six digitised effects, in the order the sound kit loads them.
enum Effect {
  openEffect = 0,
  closeEffect,
  spawnEffect,
  starveEffect,
  eatMeatEffect,
  eatPlantEffect,
  kEffectCount
};

// The hooks. A null member means "use the default". None of them may draw from the simulation generator.
struct EngineServices {
  void (*playEffect)(int effect);             // default: nothing
  int (*effectPlaying)();                     // "is a digitised effect playing": default 0
  void (*showMessage)(const char* text);      // default: the text and a newline on standard error
  long (*freeMemory)();                       // free heap in bytes for the pool's memory test: default plenty
  void* (*allocateRecord)(std::size_t size);  // memory of one pool record, null on failure: default the heap
  void (*freeRecord)(void* record);           // gives a record's memory back: default the heap
};

// Installs other hooks (the shell's sound kit and message box); null members fall back to the defaults.
void setEngineServices(const EngineServices& services);
// Puts every hook back to its default.
void resetEngineServices();

// The engine's calls through the hooks.
void playEffect(int effect);
int effectPlaying();
void showMessage(const char* text);
long freeMemory();
void* allocateRecord(std::size_t size);
void freeRecord(void* record);

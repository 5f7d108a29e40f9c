// Command line of zoalab, the headless laboratory: the options and their parser.
#pragma once

#include <cstdint>

constexpr int kMaxDumpTimes = 4096;
constexpr int kMaxOptionText = 1024;

struct LabOptions {
  char name[kMaxOptionText];  // the simulation to load, NAME of NAME.ZOA
  uint32_t ticks;             // loop iterations to run (default 1000)
  int seedGiven;              // 1: --seed was given
  int16_t seed;               // 0..32767
  uint32_t every;             // a CSV row every K ticks (default 1)
  int dumpCount;
  uint32_t dumpAt[kMaxDumpTimes];   // ticks after whose row the whole state is printed, ascending, no repeats
  int noExplosions;                 // 1: Exploding Death off
  char saveName[kMaxOptionText];    // "" or the name to save the simulation under after the run
  char plotPath[kMaxOptionText];    // "" or the SVG file to write
  char recordPath[kMaxOptionText];  // "" or the FLC animation to record (a frame every K ticks)
  int check;                        // 1: check the world's invariants after placement and every tick
  int plainEngine;                  // 1: --engine plain, the ticks by the plain engine
  int ticksGiven;                   // 1: --ticks was given
  int everyGiven;                   // 1: --every was given
  int dumpGiven;                    // 1: --dump-at was given
  char resumePath[kMaxOptionText];  // "" or the world file to continue (instead of NAME)
  int saveWorldGiven;               // 1: --save-world-at was given
  uint32_t saveWorldAt;             // the time after whose output the world is saved
  char saveWorldPath[kMaxOptionText];   // "" or the world file --save-world-at writes
  uint32_t checkpointEvery;             // 0, or save the world every K ticks (--checkpoint-every K FILE)
  char checkpointPath[kMaxOptionText];  // "" or the world file replaced at every checkpoint
};

// Parses argv[1..argc-1]. Returns 0 when the options are good, 1 when --help (or -h) was asked for, -1 with a
// one-line explanation in error otherwise.
// A whole non-negative decimal number no greater than limit into value: 0, or -1 (value untouched).
int parseCount(const char* text, uint64_t limit, uint64_t* value);
int parseLabOptions(int argc, const char* const* argv, LabOptions* options, char* error, int errorSize);

// The text zoalab --help prints.
extern const char kLabUsage[];

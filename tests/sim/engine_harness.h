// The differential harness of the two engines: a world run tick by tick by the plain engine and by the fast
// one (both widths of its lanes), the whole state compared after every tick: every field of every record of
// the pool, the order of every cell list, of the free list and of the marker list, the generator's state,
// the counts and the time.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "sim/fast/engine.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"

namespace harness {

// The pool's records come from one arena, in the order they are allocated, so that a record has the same
// number in every run of a process: the states of two runs are compared record by record.
constexpr int ARENA_RECORDS = 4096;
alignas(WorldObject) inline unsigned char arena[ARENA_RECORDS * sizeof(WorldObject)];
inline int arenaUsed = 0;

inline void* arenaRecord(std::size_t size) {
  if (size != sizeof(WorldObject) || arenaUsed >= ARENA_RECORDS) {
    return nullptr;
  }
  return arena + sizeof(WorldObject) * static_cast<size_t>(arenaUsed++);
}
inline void keepRecord(void*) {}
inline void quiet(const char*) {}

// The arena's hooks, emptied: call before the pool is allocated.
inline void useArena() {
  EngineServices services = {};
  services.allocateRecord = arenaRecord;
  services.freeRecord = keepRecord;
  services.showMessage = quiet;
  setEngineServices(services);
  arenaUsed = 0;
}

inline int numberOf(const WorldObject* record) {
  if (record == nullptr) {
    return -1;
  }
  return static_cast<int>((reinterpret_cast<const unsigned char*>(record) - arena) / sizeof(WorldObject));
}

// The state as numbers: the header, then the fields of every record in arena order.
constexpr int CELL_COUNT = kCellRows * kCellColumns;
constexpr int HEADER = 8 + kSpeciesSlots + CELL_COUNT;
constexpr int RECORD_FIELDS = 14 + kGeneCount;
const char* const recordFieldNames[RECORD_FIELDS] = {
    "next",       "x",         "y",           "stepFraction",   "speed",          "heading",
    "processed",  "nextSpeed", "nextHeading", "spawnThreshold", "energyFraction", "speciesIndex",
    "metabolism", "energy",    "genes[0]",    "genes[1]",       "genes[2]",       "genes[3]",
    "genes[4]",   "genes[5]",  "genes[6]",    "genes[7]",       "genes[8]"};

using State = std::vector<int32_t>;

inline State captureState() {
  const Environment& env = environment;
  State s;
  s.reserve(HEADER + static_cast<size_t>(env.poolSize) * RECORD_FIELDS);
  s.push_back(static_cast<int32_t>(env.time));
  s.push_back(rngState);
  s.push_back(env.population);
  s.push_back(env.plantCount);
  s.push_back(env.poolSize);
  s.push_back(numberOf(env.freeList));
  s.push_back(numberOf(env.explosions));
  s.push_back(arenaUsed);
  for (int k = 0; k < kSpeciesSlots; k++) {
    s.push_back(env.speciesCount[k]);
  }
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      s.push_back(numberOf(env.cells[row][column]));
    }
  }
  for (int i = 0; i < arenaUsed; i++) {
    const WorldObject& o =
        *std::launder(reinterpret_cast<const WorldObject*>(arena + sizeof(WorldObject) * i));
    const int32_t fields[RECORD_FIELDS] = {
        numberOf(o.next), o.x,         o.y,           o.stepFraction,   o.speed,          o.heading,
        o.processed,      o.nextSpeed, o.nextHeading, o.spawnThreshold, o.energyFraction, o.speciesIndex,
        o.metabolism,     o.energy,    o.genes[0],    o.genes[1],       o.genes[2],       o.genes[3],
        o.genes[4],       o.genes[5],  o.genes[6],    o.genes[7],       o.genes[8]};
    s.insert(s.end(), fields, fields + RECORD_FIELDS);
  }
  return s;
}

// What value i of a state stands for.
inline std::string describe(size_t i) {
  static const char* const header[8] = {"time",     "rngState", "population",           "plantCount",
                                        "poolSize", "freeList", "explosions (markers)", "records"};
  std::ostringstream text;
  if (i < 8) {
    text << header[i];
  } else if (i < 8 + kSpeciesSlots) {
    text << "speciesCount[" << i - 8 << "]";
  } else if (i < HEADER) {
    const size_t cell = i - 8 - kSpeciesSlots;
    text << "head of cell (row " << cell / kCellColumns << ", column " << cell % kCellColumns << ")";
  } else {
    text << "record " << (i - HEADER) / RECORD_FIELDS << " "
         << recordFieldNames[(i - HEADER) % RECORD_FIELDS];
  }
  return text.str();
}

// The first difference of two states, or "" when they agree.
inline std::string firstDifference(const State& plain, const State& fast) {
  const size_t n = plain.size() < fast.size() ? plain.size() : fast.size();
  for (size_t i = 0; i < n; i++) {
    if (plain[i] != fast[i]) {
      std::ostringstream text;
      text << describe(i) << ": plain " << plain[i] << ", fast " << fast[i];
      return text.str();
    }
  }
  if (plain.size() != fast.size()) {
    return "the number of records";
  }
  return "";
}

// The engines compared: the plain one, and the fast one with 256-bit lanes where the processor has them and
// with 128-bit lanes (or plain loops) as every processor runs it.
enum Run { PLAIN_RUN, FAST_WIDE_RUN, FAST_NARROW_RUN };
inline const char* runName(int run) {
  return run == PLAIN_RUN ? "plain" : run == FAST_WIDE_RUN ? "fast (wide lanes)" : "fast (narrow lanes)";
}
inline void chooseRun(int run) {
  useEngine(run == PLAIN_RUN ? kPlainEngine : kFastEngine);
  useWideCensus(run == FAST_NARROW_RUN ? 0 : 1);
}

// A world to run: begin() allocates the pool (from the arena), sets the world up and begins it, returning
// false when it cannot begin; between(t), when given, changes the world after tick t as the program may.
struct World {
  std::string name;
  std::function<bool()> begin;
  int ticks;
  std::function<void(int)> between;
};

// Where two runs of a world parted, and how long the comparison took until then.
struct Verdict {
  bool agree = true;
  bool began = false;
  int ticksCompared = 0;
  std::string what;
  double seconds = 0;
};

// Runs the world once by the plain engine, then by the fast one with each width, comparing the whole state
// after the placement and after every tick.
inline Verdict compareEngines(const World& world) {
  const auto start = std::chrono::steady_clock::now();
  Verdict verdict;
  std::vector<State> plain;
  const int runs[] = {PLAIN_RUN, FAST_WIDE_RUN, FAST_NARROW_RUN};
  for (const int run : runs) {
    useArena();
    chooseRun(run);
    const bool began = world.begin();
    if (run == PLAIN_RUN) {
      verdict.began = began;
    }
    for (int t = 0; began && t <= world.ticks; t++) {
      if (t > 0) {
        advanceTick();
        if (world.between) {
          world.between(t);
        }
      }
      State state = captureState();
      if (run == PLAIN_RUN) {
        plain.push_back(std::move(state));
        continue;
      }
      const std::string difference = firstDifference(plain[static_cast<size_t>(t)], state);
      if (!difference.empty()) {
        std::ostringstream text;
        text << world.name << ": " << runName(run) << " parts from plain at tick " << t << ", " << difference;
        verdict.agree = false;
        verdict.what = text.str();
        verdict.ticksCompared = t;
        break;
      }
      verdict.ticksCompared = t;
    }
    if (began != verdict.began && verdict.agree) {
      verdict.agree = false;
      verdict.what = world.name + ": " + runName(run) + " began differently";
    }
    releasePool();
    if (!verdict.agree) {
      break;
    }
  }
  chooseRun(FAST_WIDE_RUN);
  resetEngineServices();
  verdict.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return verdict;
}

}  // namespace harness

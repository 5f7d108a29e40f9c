// The records of a zoalab experiment over seeds: its setup, one result row per seed, population samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kExperimentSpecies = 2;  // slots 0 and 1, the only ones that take part in a run
constexpr int kSpeciesNameText = 9;

// What makes two runs files parts of one experiment: everything that decides the runs' results.
struct ExperimentSetup {
  char name[16];  // the simulation, upper case as it is loaded
  int firstSeed;  // the seed range, 0..32767
  int lastSeed;
  uint32_t ticks;    // tick limit of every run
  int untilExtinct;  // 1: a run stops when fewer species are alive than at its start
  int noExplosions;  // 1: Exploding Death off
  uint32_t every;    // population samples (and genotype rows) at the multiples of this
  char speciesName[kExperimentSpecies][kSpeciesNameText];  // names of slots 0 and 1 ("" unnamed)
};

// One seed's run, as a row of the runs file.
struct RunRecord {
  int seed;
  uint32_t ticks;                       // ticks run (the time when it stopped)
  int64_t extinct[kExperimentSpecies];  // tick the species died out, -1 when it did not
  int finalCount[kExperimentSpecies];   // animals when the run stopped
  int peak[kExperimentSpecies];         // most animals at any time; 0: the species was never present
  int metabolism[kExperimentSpecies];   // mean metabolism at the end in hundredths, -1 when none alive
  int geneSets[kExperimentSpecies];     // distinct gene sets alive at the end
};

// Populations at one sample time (time = index * every).
struct PopSample {
  int32_t species[kExperimentSpecies];
  int32_t plants;
};

// Everything one seed's run produces.
struct SeedResult {
  int failed;  // 1: the simulation could not be begun (the message is on stderr)
  RunRecord record;
  std::vector<PopSample> samples;  // times 0, every, 2 every, ... up to the ticks run
  std::string genotypes;           // the rows of the genotypes file, when asked for
};

// How a run ended, from its record: "limit", "died0", "died1" or "died-both".
const char* runEnding(const RunRecord& record);

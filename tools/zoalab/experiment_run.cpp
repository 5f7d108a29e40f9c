// One seed of an experiment: the whole run exactly as zoalab NAME --seed S makes it, with what it records.
#include "tools/zoalab/experiment_run.h"

#include <cstdio>

#include "sim/run.h"
#include "sim/world.h"
#include "tools/zoalab/genotypes.h"
#include "tools/zoalab/lab_options.h"
#include "tools/zoalab/lab_run.h"

namespace {

int speciesAlive() {
  int alive = 0;
  for (int s = 0; s < kExperimentSpecies; s++) {
    alive += environment.speciesCount[s] > 0 ? 1 : 0;
  }
  return alive;
}

// The record's end-of-run columns that describe the living animals.
void recordEnd(RunRecord* record) {
  for (int s = 0; s < kExperimentSpecies; s++) {
    std::vector<GeneSet> sets = censusGeneSets(s);
    int64_t sum = 0;
    int count = 0;
    for (const GeneSet& set : sets) {
      sum += set.metabolismSum;
      count += set.count;
    }
    record->finalCount[s] = environment.speciesCount[s];
    record->metabolism[s] = count > 0 ? meanHundredths(sum, count) : -1;
    record->geneSets[s] = static_cast<int>(sets.size());
  }
}

}  // namespace

void runExperimentSeed(const ExperimentSetup& setup, const char* simulationName, int seed, int wantGenotypes,
                       SeedResult* result) {
  result->failed = 0;
  result->samples.clear();
  result->genotypes.clear();
  RunRecord& record = result->record;
  record = RunRecord{};
  record.seed = seed;
  static LabOptions options;
  options = LabOptions{};
  std::snprintf(options.name, sizeof options.name, "%s", simulationName);
  options.seedGiven = 1;
  options.seed = static_cast<int16_t>(seed);
  options.noExplosions = setup.noExplosions;
  // The clock is not read: with a seed given, Begin never draws one from it.
  if (beginLabRun(options, 0) != 0) {
    result->failed = 1;
    return;
  }
  int aliveAtStart = speciesAlive();
  for (int s = 0; s < kExperimentSpecies; s++) {
    record.extinct[s] = -1;
  }
  for (uint32_t tick = 0;; tick++) {
    for (int s = 0; s < kExperimentSpecies; s++) {
      int count = environment.speciesCount[s];
      record.peak[s] = count > record.peak[s] ? count : record.peak[s];
      // Dying out is for good: no animal of a slot appears once its last one is gone.
      if (count == 0 && record.peak[s] > 0 && record.extinct[s] < 0) {
        record.extinct[s] = environment.time;
      }
    }
    if (environment.time % setup.every == 0) {
      result->samples.push_back(
          PopSample{{environment.speciesCount[0], environment.speciesCount[1]}, environment.plantCount});
      if (wantGenotypes) {
        appendGenotypeRows(&result->genotypes, seed, environment.time);
      }
    }
    if (tick == setup.ticks || (setup.untilExtinct && speciesAlive() < aliveAtStart)) {
      break;
    }
    advanceTick();
  }
  record.ticks = environment.time;
  recordEnd(&record);
  releasePool();
}

// One seed of an experiment: the whole run exactly as zoalab NAME --seed S makes it, with what it records.
#include "tools/zoalab/experiment_run.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "persist/world_file.h"
#include "sim/run.h"
#include "sim/world.h"
#include "tools/zoalab/genotypes.h"
#include "tools/zoalab/lab_history.h"
#include "tools/zoalab/lab_options.h"
#include "tools/zoalab/lab_run.h"

SeedCheckpoints seedCheckpoints;
int runningInWorker = 0;

namespace {

volatile std::sig_atomic_t stopRequest = 0;

void onStopSignal(int signal) {
  stopRequest = signal;
}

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

SeedProgress progress;

// Saves the seed's world and progress; a failure is reported and the run goes on (the previous checkpoint
// stays).
void saveCheckpoint(const std::string& path, int finished) {
  progress.experiment = seedCheckpoints.experiment;
  progress.finished = finished;
  std::string attachment;
  encodeSeedProgress(progress, &attachment);
  if (saveWorldFile(path.c_str(), attachment) != 0) {
    std::fprintf(stderr, "zoalab: cannot write the checkpoint %s\n", path.c_str());
  }
}

// The seed's checkpoint, when there is one: 2 when the seed has ended (result filled, the pool released),
// 1 when its world is in place to continue (progress filled), 0 when it must begin, -1 when the checkpoint
// belongs to another experiment (message given).
int takeCheckpoint(const std::string& path, int seed, SeedResult* result) {
  if (access(path.c_str(), F_OK) != 0) {
    return 0;
  }
  std::string attachment;
  char why[256];
  if (resumeLabWorld(path.c_str(), &attachment, why, sizeof why) != 0) {
    std::fprintf(stderr, "zoalab: the checkpoint %s cannot be used (%s); seed %d begins again\n",
                 path.c_str(), why, seed);
    return 0;
  }
  if (decodeSeedProgress(attachment, &progress) != 1 || progress.seed != seed) {
    std::fprintf(stderr, "zoalab: the checkpoint %s holds no progress of seed %d; the seed begins again\n",
                 path.c_str(), seed);
    releasePool();
    return 0;
  }
  if (progress.experiment != seedCheckpoints.experiment) {
    std::fprintf(stderr, "zoalab: the checkpoint %s is from another experiment (%s)\n", path.c_str(),
                 progress.experiment.c_str());
    releasePool();
    return -1;
  }
  if (progress.finished) {
    *result = progress.result;
    releasePool();
    return 2;
  }
  return 1;
}

}  // namespace

std::string seedCheckpointPath(const char* name, int seed) {
  char file[64];
  std::snprintf(file, sizeof file, "/%s-%05d.ZOW", name, seed);
  return seedCheckpoints.dir + file;
}

void catchStopSignals() {
  struct sigaction action = {};
  action.sa_handler = onStopSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1}) {
    sigaction(signal, &action, nullptr);
  }
}

int stopSignal() {
  return stopRequest;
}

void endStopped(int inWorker) {
  if (!inWorker) {
    std::fprintf(stderr,
                 "zoalab: stopped by signal %d; every running seed saved its checkpoint in %s: the same "
                 "command continues the experiment\n",
                 static_cast<int>(stopRequest), seedCheckpoints.dir.c_str());
    std::fflush(stderr);
  }
  _exit(128 + static_cast<int>(stopRequest));
}

void runExperimentSeed(const ExperimentSetup& setup, const char* simulationName, int seed, int wantGenotypes,
                       SeedResult* result) {
  result->failed = 0;
  result->samples.clear();
  result->genotypes.clear();
  const int checkpoints = !seedCheckpoints.dir.empty();
  const std::string path = checkpoints ? seedCheckpointPath(setup.name, seed) : std::string();
  int resumed = 0;
  if (checkpoints) {
    int got = takeCheckpoint(path, seed, result);
    if (got < 0) {
      result->failed = 1;
      return;
    }
    if (got == 2) {
      return;
    }
    resumed = got;
  }
  SeedResult& r = resumed ? progress.result : *result;
  RunRecord& record = r.record;
  if (!resumed) {
    progress = SeedProgress{};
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
    progress.aliveAtStart = speciesAlive();
    progress.seed = seed;
    for (int s = 0; s < kExperimentSpecies; s++) {
      record.extinct[s] = -1;
    }
  }
  const int aliveAtStart = progress.aliveAtStart;
  // A checkpoint is taken after the time's records: a seed continued from one goes on with the next tick.
  int done = resumed;
  for (;;) {
    if (!done) {
      for (int s = 0; s < kExperimentSpecies; s++) {
        int count = environment.speciesCount[s];
        record.peak[s] = count > record.peak[s] ? count : record.peak[s];
        // Dying out is for good: no animal of a slot appears once its last one is gone.
        if (count == 0 && record.peak[s] > 0 && record.extinct[s] < 0) {
          record.extinct[s] = environment.time;
        }
      }
      if (environment.time % setup.every == 0) {
        r.samples.push_back(
            PopSample{{environment.speciesCount[0], environment.speciesCount[1]}, environment.plantCount});
        if (wantGenotypes) {
          appendGenotypeRows(&r.genotypes, seed, environment.time);
        }
      }
    }
    if (environment.time == setup.ticks || (setup.untilExtinct && speciesAlive() < aliveAtStart)) {
      break;
    }
    if (checkpoints && !done && environment.time % seedCheckpoints.every == 0) {
      progress.result.record = record;
      if (&r != &progress.result) {
        progress.result.samples = r.samples;
        progress.result.genotypes = r.genotypes;
      }
      saveCheckpoint(path, 0);
    }
    done = 0;
    if (checkpoints && stopSignal() != 0) {
      progress.result.record = record;
      if (&r != &progress.result) {
        progress.result.samples = r.samples;
        progress.result.genotypes = r.genotypes;
      }
      saveCheckpoint(path, 0);
      releasePool();
      endStopped(runningInWorker);
    }
    advanceTick();
  }
  record.ticks = environment.time;
  recordEnd(&record);
  if (resumed) {
    *result = progress.result;
  }
  if (checkpoints) {
    progress.result = *result;
    saveCheckpoint(path, 1);
  }
  releasePool();
}

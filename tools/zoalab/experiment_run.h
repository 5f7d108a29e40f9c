// One seed of an experiment: the whole run exactly as zoalab NAME --seed S makes it, with what it records.
#pragma once

#include <cstdint>
#include <string>

#include "tools/zoalab/experiment_types.h"

// Where the seeds keep their checkpoints (--checkpoint-dir): a world file for each seed, replaced every
// `every` ticks while it runs and once more, with everything it produced, when it has ended.
struct SeedCheckpoints {
  std::string dir;         // "" for none
  uint32_t every = 1000;   // ticks between a running seed's checkpoints
  std::string experiment;  // the experiment line: a checkpoint of another experiment is refused
};
extern SeedCheckpoints seedCheckpoints;

// The checkpoint of seed in the checkpoint folder: DIR/NAME-SEED.ZOW.
std::string seedCheckpointPath(const char* name, int seed);

// Runs seed with setup (the simulation named by setup.name as the user gave it in simulationName), filling
// result. wantGenotypes: write the genotype rows at every sample time. Messages go to standard error. With
// checkpoints, a seed that has ended is taken from its checkpoint, one that was running continues from it.
void runExperimentSeed(const ExperimentSetup& setup, const char* simulationName, int seed, int wantGenotypes,
                       SeedResult* result);

// Stopping on a signal (with checkpoints): SIGTERM, SIGINT, SIGHUP and SIGUSR1 make every running seed write
// its checkpoint at the end of its tick and the experiment end with status 128 + the signal.
void catchStopSignals();
int stopSignal();  // 0, or the signal that asked to stop
// Ends this process after a stop: the main process says how to continue, a worker only ends.
[[noreturn]] void endStopped(int inWorker);
extern int runningInWorker;

// Command line of zoalab's experiments over seeds (NAME --seeds A-B ...) and of zoalab merge.
#pragma once

#include <vector>

#include "tools/zoalab/experiment_types.h"
#include "tools/zoalab/lab_options.h"

struct ExperimentOptions {
  int merge;                            // 1: zoalab merge RUNS.csv...
  ExperimentSetup setup;                // name (upper case), seeds, ticks, until-extinct, explosions, every
  char simulationName[kMaxOptionText];  // NAME as given
  char runsPath[kMaxOptionText];        // --runs: required for an experiment, optional for merge
  char summaryPath[kMaxOptionText];     // "" or --summary
  char bandsPath[kMaxOptionText];       // "" or --plot-bands
  char genotypesPath[kMaxOptionText];   // "" or --genotypes
  int jobs;                             // --jobs; 0: the number of processors
  int shardIndex;                       // --shard I/N, 1 <= I <= N; 0 when not sharded
  int shardCount;
  char checkpointDir[kMaxOptionText];  // "" or --checkpoint-dir: the seeds' checkpoints
  uint32_t checkpointEvery;            // --checkpoint-every K: ticks between a seed's checkpoints
  std::vector<const char*> inputs;     // merge: the runs files
};

// 1 when argv asks for an experiment (--seeds among the options) or for zoalab merge.
int isExperimentCommand(int argc, const char* const* argv);

// Parses an experiment's or merge's command line. Returns 0 when good, 1 for --help, -1 with a one-line
// explanation in error otherwise.
int parseExperimentOptions(int argc, const char* const* argv, ExperimentOptions* options, char* error,
                           int errorSize);

// Parses the experiment line that heads a runs file ("zoalab NAME --seeds A-B --ticks N ..." split into
// words): only the options that decide the runs may appear. 0, or -1 with an explanation.
int parseExperimentLine(int argc, const char* const* argv, ExperimentSetup* setup, char* error,
                        int errorSize);

// The experiment line for setup, without the leading "# " and the line end.
void formatExperimentLine(const ExperimentSetup& setup, char* text, int size);

extern const char kExperimentUsage[];

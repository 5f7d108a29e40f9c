// What a zoalab run keeps in the attachment of the world files it saves, so that a run resumed from one
// writes exactly the files the uninterrupted run would have: a single run's output so far, or one
// experiment seed's progress.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/zoalab/experiment_types.h"
#include "tools/zoalab/svg_plot.h"

// A single run (zoalab NAME ... with --save-world-at or --checkpoint-every).
struct LabHistory {
  uint64_t endTime;                 // the time at which the run stops
  uint32_t every;                   // --every
  std::vector<uint32_t> dumpAt;     // --dump-at
  std::string output;               // everything written to standard output so far (CSV rows and dumps)
  std::vector<PlotSample> samples;  // the plot's samples so far (a sample for every row)
  int recording;                    // 1: record holds the recording so far
  std::string record;               // lab_record's state (recordSaveState)
};

// One seed of an experiment with --checkpoint-dir.
struct SeedProgress {
  std::string experiment;  // the experiment line of its runs file: a checkpoint serves only that experiment
  int seed;
  int finished;       // 1: the run has ended and result holds everything it produced
  int aliveAtStart;   // species alive after the placement
  SeedResult result;  // the record (peaks and extinctions so far), samples and genotype rows so far
};

void encodeLabHistory(const LabHistory& history, std::string* out);
void encodeSeedProgress(const SeedProgress& progress, std::string* out);
// Reads an attachment: 1 when it holds a history (filled in), 0 when it holds none (empty, or another kind),
// -1 when it is damaged.
int decodeLabHistory(const std::string& in, LabHistory* history);
int decodeSeedProgress(const std::string& in, SeedProgress* progress);

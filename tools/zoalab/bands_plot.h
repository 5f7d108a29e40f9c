// The band plot of an experiment: median and 10th-90th percentile band of each population over time.
#pragma once

#include <vector>

#include "tools/zoalab/experiment_types.h"

// The three percentiles of one series at one sample time, over the runs whose value is known then; known 0
// when no run's is.
struct BandPoint {
  int known;
  int p10;
  int median;
  int p90;
};

// The band of series (0, 1: the species, 2: the plants) at sample index j. A species that died out (or was
// never present) counts 0 after its run stopped; the other values of a stopped run are unknown.
BandPoint bandAt(const std::vector<RunRecord>& records, const std::vector<std::vector<PopSample>>& samples,
                 int series, size_t j);

// Writes the SVG picture in the style of zoalab --plot, each series drawn as long as at least half of the
// runs give it a value. Returns 0, or -1 when the file cannot be written.
int writeBandsPlot(const char* path, const ExperimentSetup& setup, const std::vector<RunRecord>& records,
                   const std::vector<std::vector<PopSample>>& samples);

// The band plot of an experiment: median and 10th-90th percentile band of each population over time.
#pragma once

#include <vector>

#include "tools/zoalab/experiment_types.h"

// The three percentiles of one series at one sample time over all runs. A species that died out (or was
// never present) counts 0 after its run stopped; the other populations of a stopped run are unknown. A
// percentile is exact when no value the unknown ones may have (0 or more) could change it; otherwise it is
// not drawn.
struct BandPoint {
  int known;  // runs whose value is known
  int p10;
  int median;
  int p90;
  int exact10;
  int exactMedian;
  int exact90;
};

// The band of series (0, 1: the species, 2: the plants) at sample index j.
BandPoint bandAt(const std::vector<RunRecord>& records, const std::vector<std::vector<PopSample>>& samples,
                 int series, size_t j);

// Writes the SVG picture in the style of zoalab --plot: each band and median line as far as it is exact.
// Returns 0, or -1 when the file cannot be written.
int writeBandsPlot(const char* path, const ExperimentSetup& setup, const std::vector<RunRecord>& records,
                   const std::vector<std::vector<PopSample>>& samples);

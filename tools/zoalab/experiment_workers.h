// Worker processes of an experiment: seeds run J at once in forked children (the engine keeps its state in
// globals, so one process runs one seed at a time), their results handed on in order.
#pragma once

#include <functional>

#include "tools/zoalab/experiment_types.h"

// runSeed(i, result) runs the i-th of count seeds; consume(i, result) receives the results for i = 0, 1, 2,
// ... in that order, whatever order they finish in. With jobs 1 everything happens in this process; otherwise
// min(jobs, count) children take the next seed as they become free. Returns 0, or -1 after a message on
// standard error when a worker failed (results after the failure are not consumed).
int runSeedsInWorkers(int count, int jobs, const std::function<void(int, SeedResult*)>& runSeed,
                      const std::function<void(int, SeedResult&)>& consume);

// The number of processors this process may run on, at least 1.
int processorCount();

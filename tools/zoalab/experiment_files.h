// The files of an experiment: the runs file (a row a seed) and the populations file beside it, written and
// read back, so that zoalab merge can combine shards.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/zoalab/experiment_types.h"

// The experiment as a runs file (or several, merged) holds it.
struct ExperimentData {
  ExperimentSetup setup;
  int shardIndex;  // 0 when the file holds the whole range
  int shardCount;
  std::vector<RunRecord> records;               // ascending seeds
  std::vector<std::vector<PopSample>> samples;  // beside records, once the populations file has been read
};

extern const char kRunsColumns[];
extern const char kPopColumns[];

// FILE.csv -> FILE.pop.csv; any other name gets .pop.csv appended.
std::string popPathFor(const char* runsPath);

// The head of a runs or populations file: the experiment line, the species names, the shard (when sharded)
// and the column names.
void writeFileHead(std::FILE* out, const ExperimentSetup& setup, int shardIndex, int shardCount,
                   const char* columns);

void appendRunRow(std::string* text, const RunRecord& record);
void appendPopRows(std::string* text, int seed, uint32_t every, const std::vector<PopSample>& samples);

// 1 when the two setups are of one experiment.
int sameSetup(const ExperimentSetup& a, const ExperimentSetup& b);

// Reads a runs file into data (setup, shard, records). 0, or -1 with "PATH line N: what" in error.
int readRunsFile(const char* path, ExperimentData* data, std::string* error);

// Reads the populations file beside the runs file that filled data, filling data->samples. It must belong to
// the same experiment and shard and hold every sample of every record. 0, or -1 with the error.
int readPopFile(const char* path, ExperimentData* data, std::string* error);

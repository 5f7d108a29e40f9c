// zoalab's experiments over seeds and zoalab merge: from the command line to the files.
#include "tools/zoalab/experiment.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "persist/output_file.h"
#include "persist/safe_write.h"
#include "sim/world.h"
#include "tools/zoalab/bands_plot.h"
#include "tools/zoalab/experiment_files.h"
#include "tools/zoalab/experiment_options.h"
#include "tools/zoalab/experiment_run.h"
#include "tools/zoalab/experiment_stats.h"
#include "tools/zoalab/experiment_workers.h"
#include "tools/zoalab/genotypes.h"
#include "tools/zoalab/lab_run.h"

namespace {

// Filled by experimentMain from the command line; runExperiment then writes the simulation and
// species names into its setup.
ExperimentOptions options;

// An output file that reports every failure once. It is written into a temporary file beside its name and
// renamed over it only when every file of the step has been written (commit), so that a failure leaves any
// older files as they were.
struct Output {
  // State shared by open, close, commit and the destructor, which ends it on every path out of the
  // owner's scope.
  OutputFile output;
  // Null until open succeeds and again after close, so put and close then do nothing.
  std::FILE* file = nullptr;
  int open(const char* p) {
    file = openOutput(&output, p);
    if (file == nullptr) {
      std::fprintf(stderr, "zoalab: cannot write %s: %s\n", p, output.why);
      return -1;
    }
    return 0;
  }
  // Writing to an Output that was never opened is allowed: runExperiment puts genotype text
  // whether or not a genotypes file was asked for.
  void put(const std::string& text) {
    if (file != nullptr) {
      std::fwrite(text.data(), 1, text.size(), file);
    }
  }
  // Closes the file, keeping it aside until commit: 0, or -1 after the message (nothing is then renamed).
  int close() {
    if (file == nullptr) {
      return 0;
    }
    // Cleared before closing, so a second close or a late put never touches the closed stream.
    file = nullptr;
    if (closeOutput(&output) != 0) {
      std::fprintf(stderr, "zoalab: cannot write %s: %s\n", output.path.c_str(), output.why);
      return -1;
    }
    return 0;
  }
  // Callers commit only after every close of the step has succeeded, so one failed file keeps all
  // the older files.
  int commit() {
    if (commitOutput(&output) != 0) {
      std::fprintf(stderr, "zoalab: cannot write %s: %s\n", output.path.c_str(), output.why);
      return -1;
    }
    return 0;
  }
  // Runs on every return, so an early return abandons whatever was opened and left uncommitted.
  ~Output() { abandonOutput(&output); }
};

// Opened, closed and committed on its own, so a failure here cannot undo the runs files already
// committed.
int writeSummaryFile(const char* path, const ExperimentData& data) {
  Output out;
  if (out.open(path) != 0) {
    return -1;
  }
  writeSummary(out.file, data.setup, data.records);
  // The short circuit commits only a file that closed without error.
  return out.close() != 0 || out.commit() != 0 ? -1 : 0;
}

// The summary and the band plot, from the records (and samples) of the whole experiment.
int writeResults(const ExperimentOptions& o, const ExperimentData& data) {
  // Both results are attempted even when the first fails; either failure makes the status 1.
  int status = 0;
  if (o.summaryPath[0] != 0 && writeSummaryFile(o.summaryPath, data) != 0) {
    status = 1;
  }
  if (o.bandsPath[0] != 0 && writeBandsPlot(o.bandsPath, data.setup, data.records, data.samples) != 0) {
    // writeBandsPlot reports no reason of its own, so the message is printed here.
    std::fprintf(stderr, "zoalab: cannot write the plot %s\n", o.bandsPath);
    status = 1;
  }
  return status;
}

// Species names go into the files' heads as one printable line each.
void takeSpeciesName(char* field, const char* name) {
  // Copies at most kSpeciesNameText - 1 bytes and always ends the field; bytes outside 0x20..0x7E
  // become '?', so "Ab\n" is stored as "Ab?".
  int i = 0;
  for (; name[i] != 0 && i < kSpeciesNameText - 1; i++) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    field[i] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  field[i] = 0;
}

int runExperiment(ExperimentOptions& o) {
  ExperimentSetup& setup = o.setup;
  // The seeds of this shard: positions I, I+N, ... of the range, counting the first seed as position 1.
  std::vector<int> seeds;
  // Example: seeds 10..15 with shardCount 3 and shardIndex 2 give positions 1..6 and keep
  // positions 2 and 5, the seeds 11 and 14. A shardCount of 0 keeps every seed.
  for (int seed = setup.firstSeed; seed <= setup.lastSeed; seed++) {
    int position = seed - setup.firstSeed + 1;
    if (o.shardCount == 0 || (position - o.shardIndex) % o.shardCount == 0) {
      seeds.push_back(seed);
    }
  }
  // Load and begin once here, so that a missing or unfit simulation is reported once, before any file is
  // written and any worker started.
  LabOptions check = {};
  std::snprintf(check.name, sizeof check.name, "%s", o.simulationName);
  check.seedGiven = 1;
  // The check uses the first seed of the whole range, whatever the shard.
  check.seed = static_cast<int16_t>(setup.firstSeed);
  if (beginLabRun(check, 0) != 0) {
    return 1;
  }
  // The names are copied while the check run is still loaded; releasePool comes after them.
  std::snprintf(setup.name, sizeof setup.name, "%s", simulation.name);
  for (int s = 0; s < kExperimentSpecies; s++) {
    takeSpeciesName(setup.speciesName[s], speciesTable[s].speciesName);
  }
  releasePool();
  if (o.checkpointDir[0] != 0) {
    char line[400];
    formatExperimentLine(setup, line, sizeof line);
    seedCheckpoints.dir = o.checkpointDir;
    seedCheckpoints.every = o.checkpointEvery;
    seedCheckpoints.experiment = line;
    struct stat info;
    // EEXIST also comes back for a plain file of that name, so stat must confirm a folder before
    // it is used.
    if ((mkdir(o.checkpointDir, 0777) != 0 && errno != EEXIST) || stat(o.checkpointDir, &info) != 0 ||
        !S_ISDIR(info.st_mode)) {
      std::fprintf(stderr, "zoalab: cannot use %s as the checkpoint folder\n", o.checkpointDir);
      return 1;
    }
    // Saves killed half-way leave temporary files beside the checkpoints: those of dead processes go.
    removeDeadSaveTemporariesIn(o.checkpointDir);
    // Stop signals are caught only when checkpoints are written.
    catchStopSignals();
  }

  Output runs;
  Output pops;
  Output genotypes;
  std::string popPath = popPathFor(o.runsPath);
  // All files are opened before any worker starts, so an unwritable path fails before any
  // simulation time is spent.
  if (runs.open(o.runsPath) != 0 || pops.open(popPath.c_str()) != 0 ||
      (o.genotypesPath[0] != 0 && genotypes.open(o.genotypesPath) != 0)) {
    return 1;  // the files opened are abandoned: the old ones stay
  }
  writeFileHead(runs.file, setup, o.shardIndex, o.shardCount, kRunsColumns);
  writeFileHead(pops.file, setup, o.shardIndex, o.shardCount, kPopColumns);
  if (genotypes.file != nullptr) {
    std::fputs(kGenotypesHeader, genotypes.file);
  }

  ExperimentData data;
  data.setup = setup;
  data.shardIndex = o.shardIndex;
  data.shardCount = o.shardCount;
  // Samples are kept in memory only for the band plot; otherwise they go straight into the
  // populations file.
  int wantBands = o.bandsPath[0] != 0;
  int wantGenotypes = o.genotypesPath[0] != 0;
  // -1 means no seed failed; only the first failed seed is kept and reported, and a failed seed
  // writes no rows.
  int failedSeed = -1;
  std::string text;
  int jobs = o.jobs > 0 ? o.jobs : processorCount();
  // The first callback runs one seed into its result; the second takes each result and appends its
  // rows. A nonzero return is treated as a failure of the experiment.
  int workers = runSeedsInWorkers(
      static_cast<int>(seeds.size()), jobs,
      [&](int i, SeedResult* result) {
        runExperimentSeed(setup, o.simulationName, seeds[static_cast<size_t>(i)], wantGenotypes, result);
      },
      [&](int i, SeedResult& result) {
        if (result.failed) {
          failedSeed = failedSeed < 0 ? seeds[static_cast<size_t>(i)] : failedSeed;
          return;
        }
        // One buffer is reused for every row group to avoid a new allocation per seed.
        text.clear();
        appendRunRow(&text, result.record);
        runs.put(text);
        text.clear();
        appendPopRows(&text, result.record.seed, setup.every, result.samples);
        pops.put(text);
        genotypes.put(result.genotypes);
        data.records.push_back(result.record);
        if (wantBands) {
          // The samples are moved only after appendPopRows has already used them for the
          // populations file.
          data.samples.push_back(std::move(result.samples));
        }
      });
  if (stopSignal() != 0) {
    endStopped(0);
  }
  int status = workers == 0 ? 0 : 1;
  if (failedSeed >= 0) {
    std::fprintf(stderr, "zoalab: the run of seed %d could not be begun\n", failedSeed);
    status = 1;
  }
  // Each close is tried even after an earlier failure, so every file that fails is reported.
  status = runs.close() != 0 ? 1 : status;
  status = pops.close() != 0 ? 1 : status;
  status = genotypes.close() != 0 ? 1 : status;
  if (status != 0 || runs.commit() != 0 || pops.commit() != 0 || genotypes.commit() != 0) {
    return 1;
  }
  // The summary and plot are written only after the runs files have been committed.
  return writeResults(o, data);
}

// Every seed of the range exactly once, from the shards' runs files.
int mergeRuns(const ExperimentOptions& o, ExperimentData* merged) {
  // Populations files are read for the band plot and for the merged populations file written
  // beside a merged runs file.
  int wantSamples = o.bandsPath[0] != 0 || o.runsPath[0] != 0;
  std::vector<RunRecord> records;
  std::vector<std::vector<PopSample>> samples;
  std::vector<const char*> sources;
  const char* first = nullptr;
  std::string error;
  for (size_t k = 0; k < o.inputs.size(); k++) {
    // A shell pattern such as shard-*.csv also names the populations files beside the runs files.
    int isPopFile = 0;
    // Example: given a.csv and popPathFor("a.csv"), the second input is skipped, since it is read
    // through the first.
    for (const char* other : o.inputs) {
      isPopFile = isPopFile || popPathFor(other) == o.inputs[k];
    }
    if (isPopFile) {
      continue;
    }
    ExperimentData part;
    if (readRunsFile(o.inputs[k], &part, &error) != 0 ||
        (wantSamples && readPopFile(popPathFor(o.inputs[k]).c_str(), &part, &error) != 0)) {
      std::fprintf(stderr, "zoalab: %s\n", error.c_str());
      return 1;
    }
    if (first == nullptr) {
      merged->setup = part.setup;
      first = o.inputs[k];
    } else if (!sameSetup(part.setup, merged->setup)) {
      std::fprintf(stderr, "zoalab: %s is from another experiment than %s\n", o.inputs[k], first);
      return 1;
    }
    for (size_t r = 0; r < part.records.size(); r++) {
      records.push_back(part.records[r]);
      // Empty sample lists keep samples aligned index for index with records and sources.
      samples.push_back(wantSamples ? std::move(part.samples[r]) : std::vector<PopSample>());
      sources.push_back(o.inputs[k]);
    }
  }
  std::vector<size_t> order(records.size());
  for (size_t i = 0; i < order.size(); i++) {
    order[i] = i;
  }
  // Sorting indexes by seed puts any duplicate seed beside its twin, so both source files can be
  // named.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return records[a].seed < records[b].seed; });
  const ExperimentSetup& setup = merged->setup;
  // Shard 0 of 0 marks the merged data as the whole range.
  merged->shardIndex = merged->shardCount = 0;
  for (size_t i = 0; i < order.size(); i++) {
    const RunRecord& r = records[order[i]];
    if (i > 0 && records[order[i - 1]].seed == r.seed) {
      std::fprintf(stderr, "zoalab: seed %d is in both %s and %s\n", r.seed, sources[order[i - 1]],
                   sources[order[i]]);
      return 1;
    }
    merged->records.push_back(r);
    merged->samples.push_back(std::move(samples[order[i]]));
  }
  int expected = setup.lastSeed - setup.firstSeed + 1;
  if (static_cast<int>(merged->records.size()) != expected) {
    // Records are sorted, so the first break in the sequence is a missing seed. Example: range
    // 1..5 holding 1, 2, 4, 5 gives 3; holding 1, 2, 3 gives 4.
    int missing = setup.firstSeed;
    for (const RunRecord& r : merged->records) {
      if (r.seed != missing) {
        break;
      }
      missing++;
    }
    std::fprintf(
        stderr,
        "zoalab: the runs files hold %zu of the %d seeds %d-%d; seed %d is missing (is a shard missing "
        "or unfinished?)\n",
        merged->records.size(), expected, setup.firstSeed, setup.lastSeed, missing);
    return 1;
  }
  return 0;
}

int runMerge(const ExperimentOptions& o) {
  ExperimentData data;
  int status = mergeRuns(o, &data);
  if (status != 0) {
    return status;
  }
  // Merged runs and populations files are rewritten only when a runs path is given; the summary
  // and plot can come from inputs alone.
  if (o.runsPath[0] != 0) {
    Output runs;
    Output pops;
    std::string popPath = popPathFor(o.runsPath);
    if (runs.open(o.runsPath) != 0 || pops.open(popPath.c_str()) != 0) {
      return 1;
    }
    writeFileHead(runs.file, data.setup, 0, 0, kRunsColumns);
    writeFileHead(pops.file, data.setup, 0, 0, kPopColumns);
    std::string text;
    for (size_t i = 0; i < data.records.size(); i++) {
      text.clear();
      appendRunRow(&text, data.records[i]);
      runs.put(text);
      text.clear();
      appendPopRows(&text, data.records[i].seed, data.setup.every, data.samples[i]);
      pops.put(text);
    }
    if (runs.close() != 0 || pops.close() != 0 || runs.commit() != 0 || pops.commit() != 0) {
      return 1;
    }
  }
  return writeResults(o, data);
}

}  // namespace

// Returns 0 after the help text, 2 for bad options, otherwise the status of the merge or of the
// experiment.
int experimentMain(int argc, const char* const* argv) {
  char error[400];
  int parsed = parseExperimentOptions(argc, argv, &options, error, sizeof error);
  if (parsed == 1) {
    std::fputs(kExperimentUsage + 1, stdout);
    return 0;
  }
  if (parsed != 0) {
    std::fprintf(stderr, "zoalab: %s\n(zoalab --help explains the options)\n", error);
    return 2;
  }
  return options.merge ? runMerge(options) : runExperiment(options);
}

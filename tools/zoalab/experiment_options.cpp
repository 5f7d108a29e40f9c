// Command line of zoalab's experiments over seeds (NAME --seeds A-B ...) and of zoalab merge.
#include "tools/zoalab/experiment_options.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "tools/zoalab/lab_options.h"

const char kExperimentUsage[] =
    "\n"
    "Experiments over many seeds:\n"
    "usage: zoalab NAME --seeds A-B [--ticks N] [--until-extinct] [--no-explosions] [--every K]\n"
    "              [--jobs J] [--shard I/N] --runs FILE.csv [--summary FILE.txt]\n"
    "              [--plot-bands FILE.svg] [--genotypes FILE.csv]\n"
    "              [--checkpoint-dir DIR [--checkpoint-every K]]\n"
    "       zoalab merge RUNS.csv... [--runs FILE.csv] [--summary FILE.txt] [--plot-bands FILE.svg]\n"
    "       (a simulation named MERGE runs as zoalab MERGE: only the lower-case word merges)\n"
    "\n"
    "Runs NAME once for every seed A..B (0..32767), each run exactly as zoalab NAME --seed S.\n"
    "  --until-extinct   stop a run as soon as fewer species are alive than at its start\n"
    "  --every K         sample the populations (and the genotypes) at the multiples of K\n"
    "  --jobs J          run J seeds at once in worker processes (default: one per processor);\n"
    "                    every file is the same for every J\n"
    "  --runs FILE.csv   one row a seed: seed,ticks,end,extinct0,extinct1,final0,final1,peak0,peak1,\n"
    "                    metabolism0,metabolism1,genesets0,genesets1 (end: limit, died0, died1 or\n"
    "                    died-both; extinctS: the tick species S died out, empty when it did not).\n"
    "                    The populations at each sample time go to FILE.pop.csv beside it.\n"
    "  --summary FILE    per species: survival and win shares with 95 % Wilson intervals, quartiles\n"
    "                    of the extinction tick with the censored runs counted; the rules are stated\n"
    "  --plot-bands FILE the median and the 10th-90th percentile band of each population over time\n"
    "  --genotypes FILE  every K ticks, every gene set (the nine action genes) alive per species\n"
    "                    with its count and its members' mean metabolism and spawn threshold\n"
    "  --shard I/N       run only the seeds at positions I, I+N, I+2N, ... of the range (the first\n"
    "                    seed is position 1); zoalab merge combines the shards' runs files (and the\n"
    "                    .pop.csv files beside them) into exactly the results of the whole range\n"
    "                    (populations files among the inputs, as shard-*.csv names them, are skipped)\n"
    "  --checkpoint-dir DIR\n"
    "                    keep a checkpoint of every seed in DIR (NAME-SEED.ZOW, a world file): a\n"
    "                    running seed's every K ticks (--checkpoint-every K, default 1000), a\n"
    "                    finished seed's with its results. An experiment killed at any moment and\n"
    "                    started again with the same command runs no finished seed again, continues\n"
    "                    the running ones from their checkpoints and writes the same files as an\n"
    "                    uninterrupted one. SIGTERM, SIGINT, SIGHUP or SIGUSR1 make every running\n"
    "                    seed save its checkpoint first; the experiment then ends with status\n"
    "                    128 + the signal. DIR is made when missing; remove it when done\n"
    "Exit status: 0 on success, 2 when the options are wrong, 1 when a simulation, a file or a\n"
    "worker fails.\n";

namespace {

// "A-B" or "I/N": two numbers around separator, each at most limit.
int parsePair(const char* text, char separator, uint64_t limit, uint64_t* a, uint64_t* b) {
  const char* at = std::strchr(text, separator);
  // The first number must be shorter than 16 characters, so that it fits in first with its
  // terminator.
  if (at == nullptr || at - text >= 16) {
    return -1;
  }
  char first[16];
  std::memcpy(first, text, static_cast<size_t>(at - text));
  first[at - text] = 0;
  return parseCount(first, limit, a) == 0 && parseCount(at + 1, limit, b) == 0 ? 0 : -1;
}

int copyPath(char* to, const char* from) {
  // An empty path or one with no room for its terminator is refused rather than cut short; the
  // result serves directly as the bad flag.
  if (from[0] == 0 || std::strlen(from) >= static_cast<size_t>(kMaxOptionText)) {
    return -1;
  }
  std::snprintf(to, kMaxOptionText, "%s", from);
  return 0;
}

// names must end with nullptr.
int isOneOf(const char* arg, const char* const* names) {
  for (; *names != nullptr; names++) {
    if (std::strcmp(arg, *names) == 0) {
      return 1;
    }
  }
  return 0;
}

// These are only recognised in order to give an experiment command a clearer error.
const char* const kSingleRunOptions[] = {"--seed", "--dump-at", "--save",          "--plot",
                                         "--record", "--resume",  "--save-world-at", nullptr};
// Options with a value that decide the runs: accepted in an experiment and in a file's experiment
// line, never in merge.
const char* const kSetupOptions[] = {"--seeds", "--ticks", "--every", nullptr};
// Options with a value that decide only the outputs: never in an experiment line; merge allows
// just kMergeOutputOptions.
const char* const kOutputOptions[] = {"--runs",  "--summary", "--plot-bands",       "--genotypes",
                                      "--jobs",  "--shard",   "--checkpoint-dir",   "--checkpoint-every",
                                      nullptr};
const char* const kMergeOutputOptions[] = {"--runs", "--summary", "--plot-bands", nullptr};

// kLine parses a runs file's head: no --help, no output options, and no --runs needed.
enum Mode { kExperiment, kMerge, kLine };

// The one parser behind the three command lines. Returns 0, 1 for --help or -1 with error.
int parse(int argc, const char* const* argv, Mode mode, ExperimentOptions* o, char* error, int errorSize) {
  // Everything is reset first, so a reused ExperimentOptions (as in parseExperimentLine) starts
  // clean; the zeroed setup.name also supplies the terminator after the copied name.
  std::memset(&o->setup, 0, sizeof o->setup);
  o->merge = mode == kMerge;
  o->simulationName[0] = o->runsPath[0] = o->summaryPath[0] = o->bandsPath[0] = o->genotypesPath[0] = 0;
  o->jobs = 0;
  o->checkpointDir[0] = 0;
  o->checkpointEvery = 1000;
  o->shardIndex = o->shardCount = 0;
  o->inputs.clear();
  o->setup.ticks = 1000;
  o->setup.every = 1;
  int haveSeeds = 0;
  // Merge starts after the word "merge".
  for (int i = mode == kMerge ? 2 : 1; i < argc; i++) {
    const char* arg = argv[i];
    if (mode != kLine && (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0)) {
      return 1;
    }
    int setupOption = mode != kMerge && isOneOf(arg, kSetupOptions);
    int outputOption = mode != kLine && isOneOf(arg, kOutputOptions);
    // Rejects any output option outside kMergeOutputOptions, such as --jobs or --genotypes. A
    // setup option in merge ends up at the unknown-option error below.
    if (mode == kMerge && outputOption && !isOneOf(arg, kMergeOutputOptions)) {
      std::snprintf(error, errorSize, "option %s is not for zoalab merge", arg);
      return -1;
    }
    if (setupOption || outputOption) {
      if (i + 1 >= argc) {
        std::snprintf(error, errorSize, "option %s needs a value", arg);
        return -1;
      }
      // The next word is taken as the value even if it begins with '-'.
      const char* value = argv[++i];
      uint64_t a = 0;
      uint64_t b = 0;
      int bad = 0;
      const char* why = "";
      if (std::strcmp(arg, "--seeds") == 0) {
        bad = parsePair(value, '-', 32767, &a, &b) != 0 || a > b;
        why = " (A-B with 0 <= A <= B <= 32767)";
        // The values are stored even when bad, but a bad value then returns -1.
        o->setup.firstSeed = static_cast<int>(a);
        o->setup.lastSeed = static_cast<int>(b);
        haveSeeds = 1;
      } else if (std::strcmp(arg, "--ticks") == 0) {
        bad = parseCount(value, 0xFFFFFFFFu, &a);
        o->setup.ticks = static_cast<uint32_t>(a);
      } else if (std::strcmp(arg, "--every") == 0) {
        bad = parseCount(value, 0xFFFFFFFFu, &a) != 0 || a == 0;
        o->setup.every = static_cast<uint32_t>(a);
      } else if (std::strcmp(arg, "--jobs") == 0) {
        bad = parseCount(value, 1024, &a) != 0 || a == 0;
        why = " (1..1024)";
        o->jobs = static_cast<int>(a);
      } else if (std::strcmp(arg, "--shard") == 0) {
        bad = parsePair(value, '/', 32768, &a, &b) != 0 || a < 1 || a > b;
        why = " (I/N with 1 <= I <= N)";
        o->shardIndex = static_cast<int>(a);
        o->shardCount = static_cast<int>(b);
      } else if (std::strcmp(arg, "--checkpoint-dir") == 0) {
        bad = copyPath(o->checkpointDir, value);
      } else if (std::strcmp(arg, "--checkpoint-every") == 0) {
        bad = parseCount(value, 0xFFFFFFFFu, &a) != 0 || a == 0;
        o->checkpointEvery = static_cast<uint32_t>(a);
      } else if (std::strcmp(arg, "--runs") == 0) {
        bad = copyPath(o->runsPath, value);
      } else if (std::strcmp(arg, "--summary") == 0) {
        bad = copyPath(o->summaryPath, value);
      } else if (std::strcmp(arg, "--plot-bands") == 0) {
        bad = copyPath(o->bandsPath, value);
      } else {
        bad = copyPath(o->genotypesPath, value);
      }
      if (bad) {
        std::snprintf(error, errorSize, "bad value for %s: '%s'%s", arg, value, why);
        return -1;
      }
      continue;
    }
    if (mode != kMerge &&
        (std::strcmp(arg, "--until-extinct") == 0 || std::strcmp(arg, "--no-explosions") == 0)) {
      (arg[2] == 'u' ? o->setup.untilExtinct : o->setup.noExplosions) = 1;
      continue;
    }
    // A lone "-" is not treated as an option; it falls through as a name or as an input.
    if (arg[0] == '-' && arg[1] != 0) {
      if (mode == kExperiment && isOneOf(arg, kSingleRunOptions)) {
        std::snprintf(error, errorSize, "option %s is for a single run, not for an experiment over --seeds",
                      arg);
      } else if (mode == kLine) {
        std::snprintf(error, errorSize, "unexpected '%s' in the experiment line", arg);
      } else {
        std::snprintf(error, errorSize, "unknown option '%s'%s", arg,
                      mode == kMerge ? " for zoalab merge" : "");
      }
      return -1;
    }
    // In merge, every other word is a runs file to combine.
    if (mode == kMerge) {
      o->inputs.push_back(arg);
      continue;
    }
    if (o->simulationName[0] != 0) {
      std::snprintf(error, errorSize, "only one simulation name may be given ('%s')", arg);
      return -1;
    }
    // The name must also fit setup.name, which is smaller or equal.
    if (copyPath(o->simulationName, arg) != 0 || std::strlen(arg) >= sizeof o->setup.name) {
      std::snprintf(error, errorSize, "bad simulation name '%s'", arg);
      return -1;
    }
    for (int c = 0; arg[c] != 0; c++) {
      // Only ASCII lower-case letters change: "zoo" becomes "ZOO".
      o->setup.name[c] = arg[c] >= 'a' && arg[c] <= 'z' ? static_cast<char>(arg[c] - 'a' + 'A') : arg[c];
    }
  }
  if (mode == kMerge) {
    if (o->inputs.empty()) {
      std::snprintf(error, errorSize, "zoalab merge needs the runs files to merge");
      return -1;
    }
    if (o->runsPath[0] == 0 && o->summaryPath[0] == 0 && o->bandsPath[0] == 0) {
      std::snprintf(error, errorSize, "zoalab merge needs --runs, --summary or --plot-bands to write");
      return -1;
    }
    return 0;
  }
  // An experiment and an experiment line both need a name and --seeds; only an experiment also
  // needs --runs.
  if (o->simulationName[0] == 0) {
    std::snprintf(error, errorSize, "no simulation name given");
    return -1;
  }
  if (!haveSeeds) {
    std::snprintf(error, errorSize, "no --seeds A-B given");
    return -1;
  }
  if (mode == kExperiment && o->runsPath[0] == 0) {
    std::snprintf(error, errorSize, "an experiment needs --runs FILE.csv");
    return -1;
  }
  return 0;
}

}  // namespace

int isExperimentCommand(int argc, const char* const* argv) {
  // "merge" counts only as the first word, while --seeds counts anywhere, even as the value of
  // another option.
  if (argc >= 2 && std::strcmp(argv[1], "merge") == 0) {
    return 1;
  }
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--seeds") == 0) {
      return 1;
    }
  }
  return 0;
}

int parseExperimentOptions(int argc, const char* const* argv, ExperimentOptions* options, char* error,
                           int errorSize) {
  int merge = argc >= 2 && std::strcmp(argv[1], "merge") == 0;
  return parse(argc, argv, merge ? kMerge : kExperiment, options, error, errorSize);
}

int parseExperimentLine(int argc, const char* const* argv, ExperimentSetup* setup, char* error,
                        int errorSize) {
  // Static, so every call reuses one object; parse resets it each time, and calls must not
  // overlap.
  static ExperimentOptions options;
  // parse skips argv[0] in this mode, so it is checked here.
  if (argc < 1 || std::strcmp(argv[0], "zoalab") != 0) {
    std::snprintf(error, errorSize, "the experiment line does not begin with 'zoalab'");
    return -1;
  }
  if (parse(argc, argv, kLine, &options, error, errorSize) != 0) {
    return -1;
  }
  *setup = options.setup;
  return 0;
}

void formatExperimentLine(const ExperimentSetup& setup, char* text, int size) {
  // Every setup option is written, defaults included, in the form parseExperimentLine reads back:
  // name ZOO, seeds 0-9, 1000 ticks and every 1 give "zoalab ZOO --seeds 0-9 --ticks 1000 --every
  // 1". Output is cut at size.
  std::snprintf(text, static_cast<size_t>(size), "zoalab %s --seeds %d-%d --ticks %u%s%s --every %u",
                setup.name, setup.firstSeed, setup.lastSeed, setup.ticks,
                setup.untilExtinct ? " --until-extinct" : "", setup.noExplosions ? " --no-explosions" : "",
                setup.every);
}

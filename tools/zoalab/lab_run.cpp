// One zoalab run: start-up as zoatrix NAME does, Begin, the ticks, the CSV rows, state dumps, save and plot.
#include "tools/zoalab/lab_run.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/simulation_file.h"
#include "persist/world_file.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"
#include "sim/world_check.h"
#include "tools/zoalab/lab_history.h"
#include "tools/zoalab/lab_record.h"
#include "tools/zoalab/state_dump.h"
#include "tools/zoalab/svg_plot.h"

namespace {

// The program's start-up before a command-line simulation is loaded: defaults, pool, empty world.
void startUp() {
  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  loadSimulationSpecies();
  setSpeciesDefaults(inspectRecord);
  setSpeciesDefaults(undoRecord);
  autoStop = 0;
  programSpeed = 0;
  explodingDeath = 1;
}

// Copies a command-line name into a name field in upper case; -1 when it does not fit.
int takeName(char* field, const char* text) {
  // kNameSize counts the terminator, so at most kNameSize - 1 characters fit. Only the ASCII
  // letters a-z are upper-cased.
  if (std::strlen(text) >= kNameSize) {
    return -1;
  }
  int i = 0;
  for (; text[i] != 0; i++) {
    char c = text[i];
    field[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  field[i] = 0;
  return 0;
}

PlotSample sampleNow() {
  return PlotSample{environment.time, environment.speciesCount[0], environment.speciesCount[1],
                    environment.plantCount};
}

// With --check: 0 when the world's invariants hold, else the violation on standard error and -1.
int checkNow(const LabOptions& options) {
  char what[256];
  // Without --check this always succeeds.
  if (!options.check || checkWorld(what, sizeof what) == 0) {
    return 0;
  }
  std::fprintf(stderr, "zoalab: invariant broken at time %u: %s\n", environment.time, what);
  return -1;
}

int writePlot(const char* path, const std::vector<PlotSample>& samples) {
  char title[64];
  char legend0[32];
  char legend1[32];
  std::snprintf(title, sizeof title, "zoatrix simulation %s", simulation.name);
  std::snprintf(legend0, sizeof legend0, "species 0 %s", speciesTable[0].speciesName);
  // snprintf cuts a legend down to 31 characters.
  std::snprintf(legend1, sizeof legend1, "species 1 %s", speciesTable[1].speciesName);
  PlotLabels labels = {title, legend0, legend1};
  return writePopulationPlot(path, labels, samples.data(), samples.size());
}

}  // namespace

// Loads the simulation, resets the environment and loads its species again. The seed and explosion
// options are applied after loading so that they override the file's settings, and the engine is
// chosen before startSimulation places the animals. Every failure releases the pool and returns 1.
int beginLabRun(const LabOptions& options, uint32_t clockTicks) {
  startUp();
  // A name longer than the 8 characters of a simulation name cannot name a simulation file.
  if (takeName(simulation.name, options.name) != 0) {
    noteLookup(options.name, kSimulationExtension);
    showMessage(kCantFindSimulationFile);
    releasePool();
    return 1;
  }
  if (loadSimulation(simulation) != 0) {
    releasePool();
    return 1;
  }
  resetEnvironment();
  loadSimulationSpecies();
  if (options.seedGiven) {
    simulation.settings.randomOn = 0;
    simulation.settings.randomSeed = options.seed;
  }
  if (options.noExplosions) {
    explodingDeath = 0;
  }
  useEngine(options.plainEngine ? kPlainEngine : kFastEngine);
  if (startSimulation(clockTicks) != 0) {
    releasePool();
    return 1;
  }
  return 0;
}

int resumeLabWorld(const char* path, std::string* attachment, char* why, int whySize) {
  startUp();
  if (loadWorldFile(path, attachment, why, whySize) != 0) {
    releasePool();
    return -1;
  }
  return 0;
}

namespace {

// The output of one run, as it goes to standard output and (with world files to save) into the history
// that travels with them.
struct LabOutput {
  std::FILE* out;
  int keep;  // 1: everything written is also kept in history.output
  LabHistory history;
  std::vector<PlotSample> samples;
  // Samples are kept for --plot and also for the history that world files carry.
  int wantSamples;
  int wantRecord;
  int recordFailed = 0;
  const LabOptions* options;
  // The step between rows: the resumed run's own step when a history was found, else --every.
  uint32_t every;
  // Points into the vector that runLab owns, which must outlive every emitTime call.
  const uint32_t* dumpAt;
  size_t dumpCount;

  void put(const char* text, size_t n) {
    std::fwrite(text, 1, n, out);
    if (keep) {
      history.output.append(text, n);
    }
  }

  // The row, the plot's sample, the frame and the dump of the time now.
  void emitTime() {
    const uint32_t time = environment.time;
    // Rows, samples and frames come only at multiples of every, but dumps do not depend on it:
    // with --every 5, a dump at time 7 is still printed.
    if (time % every == 0) {
      char row[96];
      int n = std::snprintf(row, sizeof row, "%u,%d,%d,%d,%d\n", time, environment.population,
                            environment.plantCount, environment.speciesCount[0], environment.speciesCount[1]);
      put(row, static_cast<size_t>(n));
      if (wantSamples) {
        samples.push_back(sampleNow());
      }
      // After one frame fails, no more are tried; the failure is reported when the recording is
      // closed.
      if (wantRecord && !recordFailed && recordFrame() != 0) {
        recordFailed = 1;
      }
    }
    // binary_search needs dumpAt ascending; both parseDumpList and the saved history keep it that
    // way.
    if (std::binary_search(dumpAt, dumpAt + dumpCount, time)) {
      emitDump(time);
    }
  }

  // When output is kept, the dump is written to a memory stream (POSIX open_memstream) so the same
  // bytes reach out and history.output.
  void emitDump(uint32_t time) {
    if (!keep) {
      printState(out, time);
      return;
    }
    char* text = nullptr;
    size_t size = 0;
    std::FILE* memory = open_memstream(&text, &size);
    if (memory != nullptr) {
      printState(memory, time);
      std::fclose(memory);
      put(text, size);
    }
    std::free(text);
  }

  // Saves the world with the history up to now. 0, or -1 after a message.
  int saveWorld(const char* path, uint64_t endTime) {
    // All history fields are refreshed at each save, because checkpoints repeat through the run.
    history.endTime = endTime;
    history.every = every;
    history.dumpAt.assign(dumpAt, dumpAt + dumpCount);
    history.samples = samples;
    history.recording = wantRecord;
    if (wantRecord && recordSaveState(options->recordPath, &history.record) != 0) {
      std::fprintf(stderr, "zoalab: cannot read back the recording %s for the world file\n",
                   options->recordPath);
      return -1;
    }
    std::string attachment;
    encodeLabHistory(history, &attachment);
    // The recording copy can be large, so it is dropped once it has been encoded into the
    // attachment.
    history.record.clear();
    if (saveWorldFile(path, attachment) != 0) {
      std::fprintf(stderr, "zoalab: cannot write the world file %s\n", path);
      return -1;
    }
    return 0;
  }
};

// Shared by the functions below and reset at the start of each runLab.
LabOutput lab;

// Start-up and the world of --resume; lab.history filled when the file holds a run's output. 0, or 1 after
// a message.
int resumeLabRun(const LabOptions& options, int* haveHistory) {
  std::string attachment;
  char why[256];
  if (resumeLabWorld(options.resumePath, &attachment, why, sizeof why) != 0) {
    std::fprintf(stderr, "zoalab: cannot resume from %s: %s\n", options.resumePath, why);
    return 1;
  }
  int got = decodeLabHistory(attachment, &lab.history);
  if (got < 0) {
    std::fprintf(stderr, "zoalab: cannot resume from %s: the run's output kept with the world is damaged\n",
                 options.resumePath);
    releasePool();
    return 1;
  }
  *haveHistory = got;
  if (got == 1) {
    const LabHistory& h = lab.history;
    const char* differs = options.everyGiven && options.every != h.every ? "--every"
                          : options.recordPath[0] != 0 && !h.recording   ? "--record"
                                                                         : nullptr;
    if (differs != nullptr) {
      std::fprintf(stderr,
                   "zoalab: %s continues a run whose output it keeps, and %s differs from that run's (leave "
                   "it out to continue with that run's; a recording must have been made from the start)\n",
                   options.resumePath, differs);
      releasePool();
      return 1;
    }
  }
  if (options.noExplosions) {
    explodingDeath = 0;
  }
  useEngine(options.plainEngine ? kPlainEngine : kFastEngine);
  return 0;
}

}  // namespace

// Order: begin or resume, check, replay any kept output, open or resume the recording, then
// alternate output and ticks until endTime. Then it closes the recording, writes the plot and
// saves. It returns 0, 1 when any step fails, or 3 when --check finds a violation, in which case
// the plot and --save are skipped.
int runLab(const LabOptions& options, uint32_t clockTicks, std::FILE* out) {
  lab = LabOutput{};
  int haveHistory = 0;
  const int resuming = options.resumePath[0] != 0;
  if (resuming ? resumeLabRun(options, &haveHistory) != 0 : beginLabRun(options, clockTicks) != 0) {
    return 1;
  }
  if (checkNow(options) != 0) {
    releasePool();
    return 3;
  }
  lab.out = out;
  lab.options = &options;
  // Output is kept only when a world file will be written.
  lab.keep = options.saveWorldGiven || options.checkpointEvery > 0;
  lab.wantRecord = options.recordPath[0] != 0;
  lab.wantSamples = options.plotPath[0] != 0 || lab.keep;
  lab.every = haveHistory ? lab.history.every : options.every;
  std::vector<uint32_t> dumps(options.dumpAt, options.dumpAt + options.dumpCount);
  if (haveHistory && !options.dumpGiven) {
    dumps = lab.history.dumpAt;
  }
  lab.dumpAt = dumps.data();
  lab.dumpCount = dumps.size();
  const uint64_t startTime = environment.time;
  // Held in uint64_t, so a start near 2^32 plus a large --ticks cannot wrap. Without --ticks, a
  // history's end is used, but never earlier than the start. Example: a world saved at 400 from a
  // 1000-tick run resumes for 600 ticks.
  uint64_t endTime = startTime + options.ticks;
  if (haveHistory && !options.ticksGiven) {
    endTime = lab.history.endTime > startTime ? lab.history.endTime : startTime;
  }
  if (haveHistory) {
    // Replays the earlier output so standard output matches the uninterrupted run's. When nothing
    // more will be saved, the copy is freed.
    std::fwrite(lab.history.output.data(), 1, lab.history.output.size(), out);
    if (!lab.keep) {
      lab.history.output.clear();
    }
    lab.samples = lab.history.samples;
  }
  if (lab.wantRecord) {
    int opened =
        haveHistory ? recordResume(options.recordPath, lab.history.record) : recordOpen(options.recordPath);
    // The recording state in the history is no longer needed once the writer holds it.
    lab.history.record.clear();
    if (opened != 0) {
      releasePool();
      return 1;
    }
  }
  if (!haveHistory) {
    const char header[] = "time,population,plants,species0,species1\n";
    lab.put(header, sizeof header - 1);
  } else if (options.dumpGiven && std::binary_search(dumps.begin(), dumps.end(), environment.time) &&
             !std::binary_search(lab.history.dumpAt.begin(), lab.history.dumpAt.end(), environment.time)) {
    // The output kept with the world ends with its time; a dump of that time asked for now comes after it.
    lab.emitDump(environment.time);
  }
  int broken = 0;
  int status = 0;
  // A world saved with its output continues after that output: the time it was saved at is done.
  int done = haveHistory;
  int savedWorld = 0;
  // Output comes first, then the end test, then the tick. For a fresh run with --ticks 3 this
  // writes times 0, 1, 2 and 3 and advances three ticks.
  for (uint64_t now = startTime;; now++) {
    if (!done) {
      lab.emitTime();
      // Compared with the loop time; a resumed run that starts after saveWorldAt never saves and
      // is reported below.
      if (options.saveWorldGiven && now == options.saveWorldAt) {
        savedWorld = 1;
        status = lab.saveWorld(options.saveWorldPath, endTime) != 0 ? 1 : status;
      }
      // At a multiple of K and also at endTime, so a finished run leaves a final checkpoint even
      // when endTime is not a multiple.
      if (options.checkpointEvery > 0 && (now % options.checkpointEvery == 0 || now == endTime) &&
          lab.saveWorld(options.checkpointPath, endTime) != 0) {
        status = 1;
      }
    }
    done = 0;
    if (now >= endTime) {
      break;
    }
    advanceTick();
    if (checkNow(options) != 0) {
      broken = 1;
      break;
    }
  }
  // On a violation the recording is closed so its file is whole; the plot and --save are skipped.
  if (broken) {
    if (lab.wantRecord) {
      recordClose(options.recordPath);
    }
    releasePool();
    return 3;
  }
  if (options.saveWorldGiven && !savedWorld) {
    std::fprintf(stderr, "zoalab: the run did not pass time %u, so no world was saved to %s\n",
                 options.saveWorldAt, options.saveWorldPath);
    status = 1;
  }
  if (lab.wantRecord && (recordClose(options.recordPath) != 0 || lab.recordFailed)) {
    std::fprintf(stderr, "zoalab: cannot write the recording %s\n", options.recordPath);
    status = 1;
  }
  if (options.plotPath[0] != 0 && writePlot(options.plotPath, lab.samples) != 0) {
    std::fprintf(stderr, "zoalab: cannot write the plot %s\n", options.plotPath);
    status = 1;
  }
  // The saved simulation holds the settings as run, including a seed set by --seed.
  if (options.saveName[0] != 0) {
    if (takeName(simulation.name, options.saveName) != 0) {
      showMessage(kCantOpenFile);
      status = 1;
    } else {
      saveSimulationSpecies();
      status = saveSimulation(simulation) == 0 ? status : 1;
    }
  }
  releasePool();
  return status;
}

// One zoalab run: start-up as zoatrix NAME does, Begin, the ticks, the CSV rows, state dumps, save and plot.
#include "tools/zoalab/lab_run.h"

#include <cstring>
#include <vector>

#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/simulation_file.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"
#include "sim/world_check.h"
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

void printRow(std::FILE* out) {
  std::fprintf(out, "%u,%d,%d,%d,%d\n", environment.time, environment.population, environment.plantCount,
               environment.speciesCount[0], environment.speciesCount[1]);
}

PlotSample sampleNow() {
  return PlotSample{environment.time, environment.speciesCount[0], environment.speciesCount[1],
                    environment.plantCount};
}

// With --check: 0 when the world's invariants hold, else the violation on standard error and -1.
int checkNow(const LabOptions& options) {
  char what[256];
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
  std::snprintf(legend1, sizeof legend1, "species 1 %s", speciesTable[1].speciesName);
  PlotLabels labels = {title, legend0, legend1};
  return writePopulationPlot(path, labels, samples.data(), samples.size());
}

}  // namespace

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

int runLab(const LabOptions& options, uint32_t clockTicks, std::FILE* out) {
  if (beginLabRun(options, clockTicks) != 0) {
    return 1;
  }
  if (checkNow(options) != 0) {
    releasePool();
    return 3;
  }
  int wantRecord = options.recordPath[0] != 0;
  if (wantRecord && recordOpen(options.recordPath) != 0) {
    releasePool();
    return 1;
  }
  int recordFailed = 0;
  std::vector<PlotSample> samples;
  int wantPlot = options.plotPath[0] != 0;
  int nextDump = 0;
  int broken = 0;
  std::fprintf(out, "time,population,plants,species0,species1\n");
  for (uint32_t tick = 0;; tick++) {
    if (environment.time % options.every == 0) {
      printRow(out);
      if (wantPlot) {
        samples.push_back(sampleNow());
      }
      if (wantRecord && !recordFailed && recordFrame() != 0) {
        recordFailed = 1;
      }
    }
    while (nextDump < options.dumpCount && options.dumpAt[nextDump] < environment.time) {
      nextDump++;
    }
    if (nextDump < options.dumpCount && options.dumpAt[nextDump] == environment.time) {
      printState(out, environment.time);
      nextDump++;
    }
    if (tick == options.ticks) {
      break;
    }
    advanceTick();
    if (checkNow(options) != 0) {
      broken = 1;
      break;
    }
  }
  if (broken) {
    if (wantRecord) {
      recordClose(options.recordPath);
    }
    releasePool();
    return 3;
  }
  int status = 0;
  if (wantRecord && (recordClose(options.recordPath) != 0 || recordFailed)) {
    std::fprintf(stderr, "zoalab: cannot write the recording %s\n", options.recordPath);
    status = 1;
  }
  if (wantPlot && writePlot(options.plotPath, samples) != 0) {
    std::fprintf(stderr, "zoalab: cannot write the plot %s\n", options.plotPath);
    status = 1;
  }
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

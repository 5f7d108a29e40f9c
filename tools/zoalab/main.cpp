// zoalab, the headless laboratory: loads a simulation, begins it and runs it without a screen, printing CSV.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "persist/file_names.h"
#include "persist/install_paths.h"
#include "tools/zoalab/experiment.h"
#include "tools/zoalab/experiment_options.h"
#include "tools/zoalab/lab_messages.h"
#include "tools/zoalab/lab_options.h"
#include "tools/zoalab/lab_run.h"
#include "zoa_version.h"

namespace {

// The BIOS tick count the DOS program would read: 18.2065 ticks a second (1193180 / 65536) since local
// midnight.
uint32_t biosTicksNow() {
  auto now = std::chrono::system_clock::now();
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local = {};
  localtime_r(&seconds, &local);
  auto sinceEpoch = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  uint64_t ms = static_cast<uint64_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec)) * 1000 +
                static_cast<uint64_t>(sinceEpoch % 1000);
  return static_cast<uint32_t>(ms * 1193180 / (65536 * 1000ull));
}

LabOptions options;
char outputBuffer[1 << 16];

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write fails (and --save, --plot or an experiment's file reports it) instead
  // of the signal ending the run.
  std::signal(SIGXFSZ, SIG_IGN);
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zoalab %s\n", ZOA_VERSION);
      return 0;
    }
  }
  // Simulation and species files are looked for where zoatrix looks: here, then among the installed samples.
  char sampleDir[1024];
  setSampleDirectory(findSampleDirectory(sampleDir, sizeof sampleDir) == 0 ? sampleDir : nullptr);
  installLabMessages();
  if (isExperimentCommand(argc, argv)) {
    return experimentMain(argc, argv);
  }
  char error[256];
  int parsed = parseLabOptions(argc, argv, &options, error, sizeof error);
  if (parsed == 1) {
    std::fputs(kLabUsage, stdout);
    std::fputs(kExperimentUsage, stdout);
    return 0;
  }
  if (parsed != 0) {
    std::fprintf(stderr, "zoalab: %s\n(zoalab --help explains the options)\n", error);
    return 2;
  }
  std::setvbuf(stdout, outputBuffer, _IOFBF, sizeof outputBuffer);
  int status = runLab(options, biosTicksNow(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "zoalab: cannot write the output\n");
    status = 1;
  }
  return status;
}

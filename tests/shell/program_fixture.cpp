// The whole-program fixture: a fresh directory per test, zoatrix run in-process or as its own process.
#include "tests/shell/program_fixture.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "persist/install_paths.h"
#include "persist/simulation_file.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "shell/startup.h"
#include "sim/world.h"
#include "tests/widgets/png_read.h"

Rgb paletteRgb(int colour) {
  // Splits a 0xRRGGBB palette entry into its three bytes.
  uint32_t c = kPalette16[colour];
  return Rgb{static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c)};
}

void ProgramTest::SetUp() {
  // mkdtemp fills in the Xs in place, so each test gets a fresh directory; the old working
  // directory is kept for TearDown and for resolving a relative library path.
  char pattern[] = "/tmp/zoatrix-shell-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  dir = pattern;
  char cwd[1024];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  previousDir = cwd;
  ASSERT_EQ(chdir(dir.c_str()), 0);
}

void ProgramTest::TearDown() {
  // Without a way back, nothing is removed.
  if (chdir(previousDir.c_str()) != 0) {
    return;
  }
  // The data directory is removed only when runProgram created one.
  std::string command = "rm -rf '" + dir + "'" + (dataDir.empty() ? "" : " '" + dataDir + "'");
  if (std::system(command.c_str()) != 0) {
    ADD_FAILURE() << "could not remove " << dir;
  }
}

void ProgramTest::writeFile(const std::string& file, const std::string& text) {
  std::ofstream out(dir + "/" + file, std::ios::binary);
  out << text;
}

int ProgramTest::runProgram(const std::string& script, const std::string& name) {
  // A new run may overwrite shots with the same names, so the decoded one is forgotten.
  cachedShot.clear();
  // The intro answer goes first only when the program is started without a name argument.
  writeFile("test.script", name.empty() ? introAnswer + script : script);
  HostOptions options;
  options.headless = true;
  options.scriptPath = dir + "/test.script";
  std::string program = "zoatrix";
  // Program name, an optional name argument, then a null; nameCopy gives a writable string that
  // lives through the run.
  char* argv[3] = {program.data(), nullptr, nullptr};
  std::string nameCopy = name;
  int argc = 1;
  if (!name.empty()) {
    argv[argc++] = nameCopy.data();
  }
  if (installedSamples) {
    return runZoatrix(argc, argv, options);
  }
  // An installation of the resource library alone: ZOATRIX_DATA names the one place the program looks.
  if (dataDir.empty()) {
    char library[1024];
    char pattern[] = "/tmp/zoatrix-data-XXXXXX";
    if (findResourceLibrary(library, sizeof library) != 0 || mkdtemp(pattern) == nullptr) {
      ADD_FAILURE() << "no resource library to install";
      return -1;
    }
    dataDir = pattern;
    // A relative library path is relative to the old working directory, not the test's, so it is
    // made absolute first.
    std::string absolute = library[0] == '/' ? library : previousDir + "/" + library;
    if (symlink(absolute.c_str(), (dataDir + "/ZOA.RSC").c_str()) != 0) {
      ADD_FAILURE() << "cannot link the resource library";
      return -1;
    }
  }
  // Set only for this run and unset afterwards, so other runs see no ZOATRIX_DATA.
  setenv("ZOATRIX_DATA", dataDir.c_str(), 1);
  int status = runZoatrix(argc, argv, options);
  unsetenv("ZOATRIX_DATA");
  return status;
}

int ProgramTest::runExecutable(const std::string& arguments, const std::string& environment,
                               std::string* output, std::string* errors) {
  cachedShot.clear();
  const std::string errorFile = dir + "/stderr.txt";
  // The shell changes into the test directory; environment is put before the executable as
  // variable assignments; stderr goes to a file only when errors is asked for.
  std::string command = "cd '" + dir + "' && " + environment + " '" + ZOATRIX_EXECUTABLE + "' " + arguments +
                        (errors != nullptr ? " 2>'" + errorFile + "'" : " 2>/dev/null");
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return -1;
  }
  char buffer[512];
  // output is written to without a null check.
  output->clear();
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
    output->append(buffer, n);
  }
  int status = pclose(pipe);
  if (errors != nullptr) {
    std::ifstream in(errorFile, std::ios::binary);
    errors->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::remove(errorFile.c_str());
  }
  // The exit code, or -1 when popen failed or the process did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Rgb ProgramTest::shotPixel(const std::string& shot, int x, int y) {
  // Each shot is decoded once per run of the program.
  if (shot != cachedShot) {
    std::string why;
    // Cleared before reading so that a failed read is not taken for the cached shot next time.
    cachedShot.clear();
    if (readRgbPng(dir + "/" + shot, &width, &height, &rgb, &why) != 0) {
      ADD_FAILURE() << shot << ": " << why;
      // After the failure is recorded, a marker colour is returned instead of stopping the test.
      return Rgb{1, 2, 3};
    }
    cachedShot = shot;
  }
  if (x < 0 || y < 0 || x >= width || y >= height) {
    ADD_FAILURE() << shot << ": no pixel " << x << "," << y;
    return Rgb{1, 2, 3};
  }
  size_t at = (static_cast<size_t>(y) * width + x) * 3;
  return Rgb{rgb[at], rgb[at + 1], rgb[at + 2]};
}

bool ProgramTest::fileExists(const std::string& file) {
  struct stat info;
  return stat((dir + "/" + file).c_str(), &info) == 0;
}

void ProgramTest::writeSimulation(const char* name, int seed, int initialPop, int plantLifeSpan) {
  // Defaults, then a fixed seed with randomness off; the defaults are restored after saving so the
  // saved values stay only in the file.
  setSimulationDefaults();
  std::snprintf(simulation.name, kNameSize, "%s", name);
  simulation.settings.randomOn = 0;
  simulation.settings.randomSeed = static_cast<int16_t>(seed);
  simulation.settings.initialPop = static_cast<int16_t>(initialPop);
  simulation.settings.plantLifeSpan = static_cast<int16_t>(plantLifeSpan);
  ASSERT_EQ(saveSimulation(simulation), 0);
  setSimulationDefaults();
}

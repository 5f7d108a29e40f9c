// zoatrix: the artificial-life simulator. Takes the host options, then runs the program.
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "shell/startup.h"

namespace {

void printUsage() {
  std::printf(
      "usage: zoatrix [--headless] [--script FILE] [--turbo] [NAME]\n"
      "  NAME             a saved simulation (NAME.ZOA, without the extension) to load and run at once\n"
      "  --headless       no window and no sound device: virtual clock, scripted input, shots as PNG\n"
      "  --script FILE    input from a script (wait, move, click, key, text, shot lines)\n"
      "  --turbo          runs go as fast as the machine allows instead of 70 ticks a second\n"
      "  --help           this text\n"
      "Exit status: 0; 2 for a bad option or script; 3 when a script ran out before the program ended.\n");
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage();
      return 0;
    }
  }
  HostOptions options;
  options.title = "zoatrix";
  if (hostParseOptions(argc, argv, options) != 0) {
    return 2;
  }
  return runZoatrix(argc, argv, options);
}

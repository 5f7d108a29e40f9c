// zoatrix: the artificial-life simulator. Takes its own and the host options, then runs the program.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/host.h"
#include "shell/home_folder.h"
#include "shell/main_screen.h"
#include "shell/startup.h"
#include "zoa_version.h"

namespace {

const char kUsageLine[] =
    "usage: zoatrix [--home] [--headless] [--script FILE] [--turbo]\n"
    "               [NAME | PATH/NAME.ZOA | --resume FILE.ZOW]\n";

void printUsage() {
  std::fputs(kUsageLine, stdout);
  std::printf(
      "       zoatrix --help | --version\n"
      "  NAME             a saved simulation (NAME.ZOA, without the extension) to load and run at once;\n"
      "                   when a world saved with the key w (NAME.ZOW) is beside it, asks whether to\n"
      "                   resume that world instead\n"
      "  PATH/NAME.ZOA    a simulation file (.ZOA in any case): work in its folder, load and run it\n"
      "  --resume FILE    the saved world in FILE (a .ZOW file from the key w or zoalab), shown stopped at\n"
      "                   its time: Run/Resume continues it exactly as the saved run would have gone on\n"
      "  --home           work in $XDG_DATA_HOME/zoatrix (~/.local/share/zoatrix), made when missing,\n"
      "                   instead of the current directory (the desktop's menu entry starts zoatrix so)\n"
      "  --headless       no window and no sound device: virtual clock, scripted input, shots as PNG;\n"
      "                   needs --script\n"
      "  --script FILE    input from a script, one line a command:\n"
      "                     wait MS               let MS milliseconds pass\n"
      "                     move X Y              move the pointer to the screen pixel X, Y\n"
      "                     down|up left|right    press or release a mouse button\n"
      "                     click X Y [left|right] move there, press, hold 50 ms, release\n"
      "                     key NAME              a keystroke: a character, Enter, Esc, Space, Backspace,\n"
      "                                           Tab, Delete, Insert, Home, End, Up, Down, Left, Right,\n"
      "                                           PgUp, PgDn, F1..F10\n"
      "                     text STRING           a keystroke for each character of STRING\n"
      "                     shot FILE.png         write what the user sees as a PNG picture\n"
      "                     close                 a close request, as from the window's close button\n"
      "                     # ...                 a comment\n"
      "  --turbo          runs go as fast as the machine allows instead of 70 ticks a second\n"
      "  --help           this text\n"
      "  --version        the version number\n"
      "Exit status: 0; 1 when the program cannot start (no resource library, missing pictures, an unusable\n"
      "--home folder); 2 for a bad command line or script;\n"
      "3 when a script ran out before the program ended; 4 when a headless run passed its time limit.\n");
}

// A command line zoatrix cannot run: the reason, then the usage line, on standard error.
int refuse(const char* reason, const char* detail) {
  if (reason != nullptr) {
    std::fprintf(stderr, "zoatrix: %s%s\n", reason, detail);
  }
  std::fputs(kUsageLine, stderr);
  std::fputs("(zoatrix --help explains the options)\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // The program's own options; --help and --version answer at once, --home is taken out of argv. The word
  // after --script is the script's name, whatever it looks like.
  bool home = false;
  const char* resume = nullptr;
  int out = 1;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--script") == 0 && i + 1 < argc) {
      argv[out++] = argv[i++];
      argv[out++] = argv[i];
    } else if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
      printUsage();
      return 0;
    } else if (std::strcmp(a, "--version") == 0) {
      std::printf("zoatrix %s\n", ZOA_VERSION);
      return 0;
    } else if (std::strcmp(a, "--home") == 0) {
      home = true;
    } else if (std::strcmp(a, "--resume") == 0) {
      if (i + 1 >= argc || argv[i + 1][0] == 0) {
        return refuse("--resume needs a world file", "");
      }
      resume = argv[++i];
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  argv[argc] = nullptr;

  HostOptions options;
  options.title = "zoatrix";
  if (hostParseOptions(argc, argv, options) != 0) {
    return refuse(nullptr, "");
  }
  if (options.headless && options.scriptPath.empty()) {
    // Without a window and without a script nothing could ever reach the program.
    return refuse("--headless needs --script FILE", "");
  }
  if (argc > 2) {
    return refuse("one simulation NAME at most; also given: ", argv[2]);
  }
  if (resume != nullptr && argc > 1) {
    return refuse("--resume FILE takes the place of NAME; also given: ", argv[1]);
  }
  std::string resumePath = resume != nullptr ? resume : "";
  // A simulation given as a file (PATH/NAME.ZOA, as the desktop opens one) is loaded in its own folder, which
  // takes the place of the current folder or of --home's.
  int fileArgument = argc == 2 ? isSimulationFileArgument("zoatrix", argv[1]) : 0;
  if (fileArgument < 0) {
    return refuse(nullptr, "");
  }
  if (home || fileArgument) {
    // The script was named from the folder the program was started in.
    if (!options.scriptPath.empty() && options.scriptPath[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd) != nullptr) {
        options.scriptPath = std::string(cwd) + "/" + options.scriptPath;
      }
    }
    // So was the world file.
    if (!resumePath.empty() && resumePath[0] != '/') {
      char cwd[4096];
      if (getcwd(cwd, sizeof cwd) != nullptr) {
        resumePath = std::string(cwd) + "/" + resumePath;
      }
    }
  }
  static char fileName[4096];
  if (fileArgument) {
    if (enterFileFolder("zoatrix", argv[1], fileName, sizeof fileName) != 0) {
      return 1;
    }
    argv[1] = fileName;
  } else if (home && enterHomeFolder("zoatrix") != 0) {
    return 1;
  }
  if (!resumePath.empty()) {
    resumeWorldPath = resumePath.c_str();
  }
  return runZoatrix(argc, argv, options);
}

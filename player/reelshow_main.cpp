// reelshow: plays a FLIC animation in a loop until a key is pressed, optionally with a tune from the library.
//
//   reelshow FLIC                 the animation, without music
//   reelshow LIBRARY TUNE FLIC    the tune (a MIDI element of the resource library) behind the animation
// Host options (--headless, --script FILE, --turbo) may come anywhere; --help and --version answer at once.
// Exit status: 0 after a key (or when the window is closed), 1 after "There was an error." or the library
// message, 2 for a wrong command line, 3 when a headless script ran out first.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "persist/regular_file.h"
#include "platform/host.h"
#include "platform/soundkit.h"
#include "player/flic_file.h"
#include "player/play_flic.h"
#include "player/player_machine.h"
#include "zoa_version.h"

namespace {

// After the player's own message, on standard error: the file and why it could not be used (missing,
// unreadable, not a regular file), or `otherwise` when it opens but is unfit.
void explainFile(const char* path, const char* otherwise) {
  const char* why = nullptr;
  std::FILE* probe = openRegularFile(path, &why);
  if (probe != nullptr) {
    std::fclose(probe);
    why = otherwise;
  }
  std::fprintf(stderr, "reelshow: %s: %s\n", path, why);
}

PlayerMachine machine;
FlicFile flic;
uint8_t* tune = nullptr;
int kitOpen = 0;

// Stops the music and closes the kit (three-argument form).
void closeSound() {
  if (!kitOpen) {
    return;
  }
  soundKitStopSequence();
  std::free(tune);
  tune = nullptr;
  soundKitClose();
  kitOpen = 0;
}

// The host ends the program on its own (window closed, script ran out, SIGINT): the text screen, the
// timer and the quiet come back all the same.
void onShutdown() {
  closeFlic(flic);
  closeMachine(machine);
  closeSound();
}

const char kUsageLine[] = "usage: reelshow [--headless] [--script FILE] [--turbo] [LIBRARY TUNE] FLIC\n";

void printUsage() {
  std::fputs(kUsageLine, stdout);
  std::printf(
      "       reelshow --help | --version\n"
      "Plays the FLI or FLC animation FLIC in a loop until a key is pressed.\n"
      "  LIBRARY TUNE     a resource library (such as ZOA.RSC) and the MIDI element in it to play behind\n"
      "                   the animation (BREEZE.MID, ...)\n"
      "  --headless       no window and no sound device: virtual clock, scripted input, shots as PNG\n"
      "  --script FILE    input from a script (wait, key, shot lines)\n"
      "  --turbo          no wait for the display's retrace\n"
      "  --help           this text\n"
      "  --version        the version number\n"
      "Exit status: 0 after a key or when the window is closed; 1 when the library or the animation fails;\n"
      "2 for a wrong command line or script; 3 when a script ran out first.\n");
}

// --help and --version, wherever they are (the word after --script is a file name).
int answersAtOnce(int argc, char** argv) {
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--script") == 0) {
      i++;
    } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      printUsage();
      return 1;
    } else if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("reelshow %s\n", ZOA_VERSION);
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (answersAtOnce(argc, argv)) {
    return 0;
  }
  HostOptions options;
  options.title = "reelshow";
  if (hostParseOptions(argc, argv, options) != 0) {
    std::fputs(kUsageLine, stderr);
    return 2;
  }
  if (argc != 2 && argc != 4) {
    std::printf("reelshow: something's boogered!\n");
    return 2;
  }
  int withTune = argc == 4;
  const char* flicName = withTune ? argv[3] : argv[1];
  if (withTune) {
    soundKitInit();
    kitOpen = 1;
    if (soundKitOpenLibrary(argv[1]) < 1) {
      std::printf("Error! Unable to open resource file!\n\n");
      explainFile(argv[1], "not a resource library");
      closeSound();
      return 1;
    }
  }
  if (hostOpen(options) != 0) {
    closeSound();
    return 2;
  }
  hostOnShutdown(onShutdown);
  if (withTune) {
    size_t size = 0;
    tune = soundKitLoadElement(argv[2], &size);
    if (tune != nullptr) {
      soundKitPlayMidi(tune, size);  // a missing or unplayable tune: the animation plays without music
    } else {
      std::fprintf(stderr, "reelshow: %s: no such element in %s; the animation plays without music\n",
                   argv[2], argv[1]);
    }
  }
  int status = openMachine(machine);
  if (status == 0) {
    status = openFlic(flic, flicName);
    if (status == 0) {
      flic.x = 0;
      flic.y = 0;
      status = playFlic(flic, machine);
      closeFlic(flic);
    }
  }
  closeMachine(machine);
  closeSound();
  hostClose();
  if (status < 0 && status != kFlicKeyPressed) {
    std::printf("reelshow: There was an error.\n");
    if (status == kFlicCantOpen) {
      explainFile(flicName, "cannot be opened");
    } else if (status == kFlicNotFlic || status == kFlicBadFrame || status == kFlicReadFailed) {
      std::fprintf(stderr, "reelshow: %s: %s\n", flicName,
                   status == kFlicNotFlic    ? "not an FLI or FLC animation"
                   : status == kFlicBadFrame ? "a frame header is damaged"
                                             : "the file is cut short or damaged");
    }
    return 1;
  }
  return 0;
}

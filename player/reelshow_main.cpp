// reelshow: plays a FLIC animation in a loop until a key is pressed, optionally with a tune from the library.
//
//   reelshow FLIC                 the animation, without music
//   reelshow LIBRARY TUNE FLIC    the tune (a MIDI element of the resource library) behind the animation
// Host options (--headless, --script FILE, --turbo) may come anywhere; --help and --version answer at once.
// Exit status: 0 after a key (or when the window is closed), 1 after "There was an error." or the library
// message, 2 for a wrong command line, 3 when a headless script ran out first.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/host.h"
#include "platform/soundkit.h"
#include "player/flic_file.h"
#include "player/play_flic.h"
#include "player/player_machine.h"
#include "zoa_version.h"

namespace {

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

// What went wrong, for the terminal line that follows "There was an error.": the message itself names
// neither the file nor the cause. `openErrno` is errno as the file's open left it.
const char* failureReason(int status, int openErrno) {
  switch (status) {
    case kFlicCantOpen:
      return openErrno != 0 ? std::strerror(openErrno) : "cannot be opened";
    case kFlicNotFlic:
      return "not a FLIC animation (FLI or FLC)";
    case kFlicBadFrame:
      return "a damaged frame (not a FLIC frame header)";
    case kFlicReadFailed:
      return "cannot be read (the file ends before its frames do)";
    case kFlicNoMemory:
      return "not enough memory for a frame";
    case kFlicNoScreen:
      return "the player's screen could not be set up";
    default:
      return "unknown failure";
  }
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
    }
  }
  int status = openMachine(machine);
  int openErrno = 0;
  if (status == 0) {
    errno = 0;
    status = openFlic(flic, flicName);
    openErrno = errno;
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
    std::fflush(stdout);
    std::fprintf(stderr, "reelshow: %s: %s\n", flicName, failureReason(status, openErrno));
    return 1;
  }
  return 0;
}

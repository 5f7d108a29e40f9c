// Worlds saved from the main screen: the save key, the offer of a saved world on loading, zoatrix --resume.
#include "shell/world_saves.h"

#include <cstdio>
#include <string>

#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/world_file.h"
#include "shell/message_box.h"
#include "shell/screen_display.h"
#include "sim/services.h"
#include "sim/world.h"
#include "widgets/mouse.h"

namespace {

constexpr char kNoName[] = "Save the simulation first: it has no name!";
constexpr char kBadWorldFile[] = "BAD WORLD FILE! (damaged or wrong version)";

// Loads the world file at path; the message (and the reason on standard error when asked) on failure.
int loadWorld(const char* path, int reasonToTerminal) {
  std::string attachment;  // what zoalab keeps with a world is of no use here
  char why[256];
  mouse.setShape(kBusyPointer);
  const int loaded = loadWorldFile(path, &attachment, why, sizeof why);
  mouse.setShape(normalPointer);
  if (loaded != 0) {
    if (reasonToTerminal) {
      std::fprintf(stderr, "zoatrix: %s: %s\n", path, why);
    }
    showMessage(kBadWorldFile);
    return -1;
  }
  return 0;
}

}  // namespace

void saveWorldKey() {
  if (simulation.name[0] == 0) {
    showMessage(kNoName);
    return;
  }
  char path[kMaxPathLength];
  if (chooseSaveName(simulation.name, kWorldExtension, path, sizeof path) != 0) {
    showMessage(kCantOpenFile);
    return;
  }
  mouse.setShape(kBusyPointer);
  const int saved = saveWorldFile(path, std::string());
  mouse.setShape(normalPointer);
  if (saved != 0) {
    showMessage(kCantOpenFile);
    return;
  }
  char text[64];
  std::snprintf(text, sizeof text, "World saved as %.12s (time %u)", path, environment.time);
  showMessage(text);
}

int offerSavedWorld() {
  char path[kMaxPathLength];
  uint32_t time = 0;
  // Only the working folder: the installed samples come without saved worlds.
  if (simulation.name[0] == 0 || currentDirectoryHolds(simulation.name, kWorldExtension) == 0 ||
      chooseSaveName(simulation.name, kWorldExtension, path, sizeof path) != 0) {
    return 0;
  }
  if (peekWorldTime(path, &time) != 0) {
    showMessage(kBadWorldFile);
    return 0;
  }
  // The loaded simulation's name and species behind the question, so that it is clear whose world it is.
  redrawMainScreen(1);
  char question[64];
  std::snprintf(question, sizeof question, "Resume saved world at time %u? (Y/N)", time);
  const int yes = askQuestion(question);
  redrawMainScreen(0);  // removes the question
  mouse.show();
  if (!yes) {
    return 0;
  }
  return loadWorld(path, 0) == 0 ? 1 : 0;
}

int resumeWorldFile(const char* path) {
  if (loadWorld(path, 1) != 0) {
    return -1;
  }
  redrawMainScreen(1);
  return 0;
}

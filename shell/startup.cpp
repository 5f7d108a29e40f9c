// Start-up and shutdown of zoatrix: generator state, sound kit, resource library, effects, graphics.
#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>

#include "persist/file_names.h"
#include "persist/install_paths.h"
#include "persist/persist_hooks.h"
#include "platform/host.h"
#include "shell/help.h"
#include "shell/main_screen.h"
#include "shell/message_box.h"
#include "shell/screen_display.h"
#include "sim/world.h"
#include "widgets/mouse.h"

int16_t soundStatus = 0;
SoundEffect* effectHandles[kEffectCount] = {};
const char* const effectElementNames[kEffectCount] = {"OPEN.VOC",   "CLOSE.VOC",   "SPAWN.VOC",
                                                      "STARVE.VOC", "EATMEAT.VOC", "EATPLANT.VOC"};

void playEffect(int effect, int volume) {
  if (soundStatus <= 0 || effect < 0 || effect >= kEffectCount || effectHandles[effect] == nullptr) {
    return;
  }
  soundKitPlayEffect(effectHandles[effect], volume);
}

namespace {

// The engine's hooks: its effects at full volume, the channel's state, and the message box.
void enginePlayEffect(int effect) { playEffect(effect, 255); }

int engineEffectPlaying() { return soundKitEffectPlaying(); }

// The sound side of shutdown: the music stops, the effects are freed, the device and the kit close.
void shutDownSound() {
  if (soundKitSequencePlaying()) {
    soundKitStopSequence();
  }
  for (SoundEffect*& effect : effectHandles) {
    if (effect != nullptr) {
      std::free(effect);
      effect = nullptr;
    }
  }
  soundKitCloseDigitised();
  soundKitClose();
}

}  // namespace

int runZoatrix(int argc, char** argv, const HostOptions& options) {
  rngState = 8723;
  soundKitInit();
  char libraryPath[1024];
  findResourceLibrary(libraryPath, sizeof libraryPath);
  if (soundKitOpenLibrary(libraryPath) < 1) {
    std::printf("Error! Unable to open resource file!\n");
    std::fflush(stdout);
    soundKitClose();
    return 1;  // a start that could not work: launchers and scripts must be able to tell
  }
  if (hostOpen(options) != 0) {
    soundKitClose();
    return 2;
  }
  // When the host ends the program by itself (window closed, interrupt, script run out), the sound goes
  // down as it does after Quit.
  hostOnShutdown(shutDownSound);

  soundStatus = soundKitResetDigitised();
  for (int i = 0; i < kEffectCount; i++) {
    effectHandles[i] = soundKitLoadEffect(effectElementNames[i]);
    if (effectHandles[i] == nullptr) {
      soundStatus = -1;
    }
  }

  char sampleDir[1024];
  setSampleDirectory(findSampleDirectory(sampleDir, sizeof sampleDir) == 0 ? sampleDir : nullptr);
  EngineServices services = {};
  services.playEffect = enginePlayEffect;
  services.effectPlaying = engineEffectPlaying;
  services.showMessage = messageBox;
  setEngineServices(services);
  setPersistHooks(PersistHooks{setSpeciesCaptions});
  // The dialogs reach the main screen's widgets and drawing through this.
  MainScreenHooks screen = {};
  screen.demoMode = &demoMode;
  screen.normalPointer = &normalPointer;
  screen.soundStatus = &soundStatus;
  screen.menuTitles = menuTitles;
  screen.speciesButtons = speciesButtons;
  screen.alleleButtons = alleleButtons;
  screen.upArrowButton = &upArrowButton;
  screen.downArrowButton = &downArrowButton;
  screen.scopeIcon = &scopeIcon;
  screen.dnaIcon = &dnaIcon;
  screen.blorbSprite = &blorbSprite;
  screen.quillaSprite = &quillaSprite;
  screen.redrawMainScreen = redrawMainScreen;
  screen.drawNameArea = drawNameArea;
  screen.drawSpeciesButtons = drawSpeciesButtons;
  screen.askQuestion = askQuestion;
  screen.showControlHelp = showControlHelp;
  setMainScreenHooks(screen);

  graphicsScreen.open();
  // -1: the main screen could not start (no mouse, no memory, missing pictures) and has said so.
  const int status = runMainScreen(argc > 1 ? argv[1] : nullptr) != 0 ? 1 : 0;

  hostOnShutdown(nullptr);
  hostClose();
  shutDownSound();
  return status;
}

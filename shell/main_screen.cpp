// runMainScreen: set-up of the main screen, the command-line start and the idle loop with its keys.
#include "shell/main_screen.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "persist/file_list.h"
#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/simulation_file.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "platform/keyboard.h"
#include "dialogs/file_dialog.h"
#include "dialogs/species_editor.h"
#include "platform/soundkit.h"
#include "shell/help.h"
#include "shell/intro.h"
#include "shell/main_clicks.h"
#include "shell/mascots.h"
#include "shell/menus.h"
#include "shell/message_box.h"
#include "shell/pending_dialogs.h"
#include "shell/run_loop.h"
#include "shell/screen_display.h"
#include "shell/startup.h"
#include "shell/world_saves.h"
#include "sim/view/render.h"
#include "sim/world.h"
#include "widgets/mouse.h"

int introDone = 0;
int demoMode = 0;
uint8_t* midiBuffer = nullptr;
const char* const tuneNames[kTuneCount] = {"LASTCALL.MID", "TIMEWISE.MID", "POPUP.MID", "BREEZE.MID",
                                           "HOLIDAY.MID"};
int musicIndex = 0;
int lastKey = 0;
const char* resumeWorldPath = nullptr;

MenuTitle menuTitles[kMenuCount];
PullDownMenu pullDownMenus[kMenuCount];
Button speciesButtons[kSpeciesButtonCount];
Button alleleButtons[kAlleleCount];
Button upArrowButton;
Button downArrowButton;
AnimatedSprite blorbSprite;
AnimatedSprite quillaSprite;
Sprite scopeIcon;
Sprite dnaIcon;
Sprite noticeImage;
Sprite logoImage;

namespace {

const char* const kAlleleIconNames[16] = {"UPARROW.BTN", "URARROW.BTN", "RTARROW.BTN", "DRARROW.BTN",
                                          "DNARROW.BTN", "DLARROW.BTN", "LTARROW.BTN", "ULARROW.BTN",
                                          "STOP.BTN",    "ANYDIR.BTN",  "LTURN.BTN",   "RTURN.BTN",
                                          "UTURN.BTN",   "JOIN.BTN",    "SPLIT.BTN",   "CRUISE.BTN"};

// A start-up failure: two lines on the terminal and on the screen, then a key.
void fatalStartupMessage(const char* first, const char* second) {
  std::printf("%s\n\n%s\n\n", first, second);
  std::fflush(stdout);
  gfxSetActivePage(0);
  gfxSetVisualPage(0);
  gfxSetTextJustify(kLeftText, kTopText);
  gfxSetColor(15);
  gfxOutTextXY(8, 8, first);
  gfxOutTextXY(8, 24, second);
  keyRead();
}

int loadPictures() {
  int failed = 0;
  failed |= blorbSprite.load(-1, -1, "BLORB.ICN") != 0;
  failed |= quillaSprite.load(-1, -1, "QUILLA.ICN") != 0;
  failed |= scopeIcon.load(35, 32, "SCOPE.ICN") != 0;
  failed |= dnaIcon.load(35, 32, "DNA.ICN") != 0;
  failed |= noticeImage.load(418, 334, "COPYRITE.ICN") != 0;
  failed |= logoImage.load(488, 334, "LOGO.ICN") != 0;
  return failed ? -1 : 0;
}

// Program-start values of the main screen's state and the run settings.
void resetState() {
  gfxSetLineThickness(1);
  gfxSetWriteMode(kCopyPut);
  musicOn = soundStatus > 0 ? 1 : 0;
  effectsOn = soundStatus > 0 ? 1 : 0;
  introDone = 0;
  demoMode = 0;
  autoStop = 0;
  programSpeed = 0;
  musicIndex = 0;
  environment.time = 0;
  drawPage = 0;
  resetMascots();
  hintIndex = 0;
  fileHelpShown = 0;  // the dialogs' guided help comes once per run of the main screen
  editorOverviewShown = 0;
  inspectorOverviewShown = 0;
  explodingDeath = 1;
}

// The name given on the command line, loaded and run at once. The name is checked before any file is
// looked for: one that cannot be a simulation's short file name gets the load's file-error message.
void loadCommandLineSimulation(const char* argument) {
  char name[kNameSize] = {};
  size_t length = std::strlen(argument);
  noteLookup(argument, kSimulationExtension);  // for the message, which names what was asked for
  if (length > kMaxFileNameLength) {
    showMessage(kCantFindSimulationFile);
    return;
  }
  for (size_t i = 0; i < length; i++) {
    char c = argument[i];
    name[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (!isShortFileName(name)) {
    showMessage(kCantFindSimulationFile);
    return;
  }
  std::memcpy(simulation.name, name, kNameSize);
  if (loadSimulation(simulation) != 0) {
    return;
  }
  resetEnvironment();
  loadSimulationSpecies();
  introDone = 1;
  // A world saved beside the simulation may be taken up instead: it waits, stopped at its time.
  if (offerSavedWorld()) {
    redrawMainScreen(1);
    return;
  }
  setMessageEcho(0);
  runSimulation(1);
}

// The command-line start with its load's messages on standard error as well: the introduction that
// follows a failed start clears them from the screen within a moment.
void commandLineStart(const char* argument) {
  setMessageEcho(1);
  loadCommandLineSimulation(argument);
  setMessageEcho(0);
}

// The introduction on the first pass (and after Help/Intro); the demonstration when it went to the end.
void firstRunSequence() {
  introDone = 1;
  mouse.hide();
  clearEnvironmentArea();
  endDirectDrawing();
  mouse.show();
  runIntroduction();
  if (demoMode == 0) {
    return;
  }
  mouse.setShape(kBusyPointer);
  std::strcpy(simulation.name, "DEMO");
  // The demonstration and its species come from the installed samples, whatever the working folder holds:
  // the introduction's notes describe that run.
  setSamplesOnly(1);
  const int loaded = loadSimulation(simulation);
  if (loaded == 0) {
    resetEnvironment();
    loadSimulationSpecies();
  }
  setSamplesOnly(0);
  if (loaded != 0) {
    mouse.setShape(normalPointer);
    showMessage("Couldn't find file DEMO.ZOA!  ouch!");
    return;
  }
  redrawMainScreen(1);
  mouse.setShape(normalPointer);
  openLabNotes(0);
  redrawMainScreen(0);
  if (hostCloseRequested()) {
    return;  // the window is being closed: the main screen asks first
  }
  autoStop = 2;
  runSimulation(1);
  autoStop = 0;
  if (hostCloseRequested()) {
    return;
  }
  showHelpPage(0, 0);
  showControlHelp(24);
}

// Escape, or a close request from the window: the quit question; Y sets the quit flag.
void askToQuit(int* quit) {
  hostClearCloseRequest();  // a request's own Escape brought us here, or the request itself
  if (askQuestion("Really quit and go back to DOS? (Y/N)")) {
    *quit = 1;
  }
  redrawMainScreen(0);
  mouse.show();
}

void handleKey(int* quit) {
  lastKey = keyRead();
  switch (lastKey) {
    case 'm':
      if (soundStatus > 0) {
        toggleMusic();
      }
      break;
    case 's':
      if (soundStatus > 0) {
        effectsOn = (effectsOn + 1) % 2;
      }
      break;
    case ' ':
    case 13:
      runSimulation(0);
      break;
    case kSaveWorldKey:
      saveWorldKey();
      break;
    case 0:
      if (keyRead() == 59) {
        showHelpPage(14, 0);
      }
      break;
    case 27:
      askToQuit(quit);
      break;
    default:
      break;
  }
  flushKeyboard();
}

void releaseMainScreen() {
  releasePool();
  std::free(midiBuffer);
  midiBuffer = nullptr;
}

}  // namespace

void playTune(int index) {
  if (midiBuffer == nullptr || soundKitOpenElement(tuneNames[index]) < 0) {
    return;
  }
  size_t got = soundKitReadElement(midiBuffer, kMidiBufferSize);
  if (got > 0) {
    soundKitPlayMidi(midiBuffer, got);
  }
}

void toggleMusic() {
  musicOn = (musicOn + 1) % 2;
  if (musicOn == 1) {
    soundKitContinueSequence();
  } else {
    soundKitStopSequence();
  }
}

int runMainScreen(const char* name) {
  hostAskBeforeClosing(1);  // closing the window asks as Escape does: work is never lost unasked
  if (mouse.initialise() == 0) {
    fatalStartupMessage("FATAL ERROR: Unable to detect mouse driver.", "This program requires a mouse.");
    return -1;
  }
  midiBuffer = static_cast<uint8_t*>(std::malloc(kMidiBufferSize));
  if (midiBuffer == nullptr) {
    fatalStartupMessage("FATAL ERROR: Not enough memory in heap.",
                        "Try eliminating some TSRs or other memory users.");
    return -1;
  }
  clearEnvironment();
  playTune(0);

  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  loadSimulationSpecies();
  setSpeciesDefaults(inspectRecord);
  setSpeciesDefaults(undoRecord);
  resetState();

  for (int allele = 0; allele < 16; allele++) {
    alleleButtons[allele].setUp(0, 0, kAlleleIconNames[allele], 1);
  }
  upArrowButton.setUp(0, 0, "UPARROW.BTN", 1);
  downArrowButton.setUp(0, 0, "DNARROW.BTN", 1);

  if (loadPictures() != 0) {
    fatalStartupMessage("FATAL ERROR: Some required files are missing!",
                        "Make sure you run from within the Zoatrix directory.");
    // The pool and the music buffer go back before the program ends.
    releaseMainScreen();
    return -1;
  }

  mouse.enable();
  mouse.setPosition(60, 60);
  mouse.hide();
  normalPointer = kHandPointer;
  setUpMenus();
  redrawMainScreen(1);
  listFiles("*.SPC");
  mouse.show();

  if (name != nullptr) {
    commandLineStart(name);
  } else if (resumeWorldPath != nullptr) {
    setMessageEcho(1);
    if (resumeWorldFile(resumeWorldPath) == 0) {
      introDone = 1;
    }
    setMessageEcho(0);
  }

  int quit = 0;
  while (quit == 0) {
    if (introDone == 0) {
      firstRunSequence();
    }
    if (keyWaiting()) {
      handleKey(&quit);
      if (quit) {
        break;
      }
    } else if (hostCloseRequested()) {
      // The request's Escape stopped a run or closed a dialog on the way here: now the question.
      askToQuit(&quit);
      if (quit) {
        break;
      }
    }
    tickNow = tickCount();
    stepMascot();
    mouse.setShape(pointerInEnvironment() ? kCrossHairPointer : normalPointer);
    pollMenuTitles(&quit);
    pollSpeciesButtons();
    pollRightClickHelp();
    pollScreenClicks();
  }

  releaseMainScreen();
  hostAskBeforeClosing(0);
  return 0;
}

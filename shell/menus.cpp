// The menu bar: File, World, Life, Run and Help, their items, and the command each item runs.
#include "shell/menus.h"

#include <cstring>

#include "dialogs/file_dialog.h"
#include "shell/help.h"
#include "shell/main_screen.h"
#include "shell/pending_dialogs.h"
#include "shell/run_loop.h"
#include "shell/screen_display.h"
#include "shell/startup.h"
#include "shell/world_saves.h"
#include "persist/simulation_file.h"
#include "platform/soundkit.h"
#include "sim/world.h"
#include "widgets/mouse.h"

namespace {

// One menu: its title, the x at which both the title and its pull-down list sit, and how many of
// the five item slots are used.
struct MenuSpec {
  const char* title;
  int x;
  int count;
  const char* items[5];
};

// The order must match MainMenu, since runMenuCommand and pollMenuTitles use the array index as
// the menu number.
const MenuSpec kMenus[kMenuCount] = {
    {"File", 16, 5, {"Load", "Save", "New", "LabNotes", "Quit"}},
    {"World", 80, 2, {"Controls", "Colors"}},
    {"Life", 154, 2, {"Plants", "Animals"}},
    {"Run", 218, 3, {"Begin", "Resume", "Reset"}},
    {"Help", 272, 3, {"Intro", "Hints", "About..."}},
};

// A dialog framed by the open and close sounds.
template <typename Action>
void withEffects(Action action) {
  // The open and close sounds play at full volume; playEffect itself does nothing when sound is
  // unusable.
  playEffect(openEffect, 255);
  action();
  playEffect(closeEffect, 255);
}

// After a population limit was raised, the pool grows to hold it; if it cannot, the old limit returns.
void growPoolFor(int16_t& limit, int16_t previous) {
  // An unchanged limit needs no growth, and its restore would have nothing to undo.
  if (limit == previous) {
    return;
  }
  const WorldSettings& s = simulation.settings;
  // The pool must hold both limits together; for example, plants 300 and animals 200 in a pool of
  // 450 leaves 50 missing, and a failed growPool(50) puts back the old limit. A lowered limit
  // gives 0 or less and nothing happens.
  int missing = s.plantMaxPop + s.maxTotalPop - environment.poolSize;
  if (missing > 0 && growPool(missing) != 0) {
    limit = previous;
  }
}

void fileCommand(int item, int* quit) {
  switch (item) {
    case 1: {
      // The name before the dialog, so that a different simulation loaded by it can be told apart
      // afterwards.
      char previous[kNameSize];
      std::memcpy(previous, simulation.name, kNameSize);
      withEffects([] { openFileDialog(0); });
      // The full redraw sets normalPointer from the new name, which the pointer then takes.
      redrawMainScreen(1);
      mouse.setShape(normalPointer);
      // A saved world is offered only when the dialog loaded a simulation; a world taken from it
      // needs the environment redrawn again.
      if (fileDialogLoaded && offerSavedWorld()) {
        redrawMainScreen(1);
      }
      // Only a change of simulation shows its lab notes, for viewing.
      if (std::strncmp(previous, simulation.name, kNameSize) != 0) {
        openLabNotes(0);
      }
      redrawMainScreen(0);
      break;
    }
    case 2:
      withEffects([] { openFileDialog(1); });
      redrawMainScreen(0);
      break;
    case 3:
      // New: defaults, an empty environment and the species, then the whole frame for the new
      // captions.
      setSimulationDefaults();
      resetEnvironment();
      loadSimulationSpecies();
      redrawMainScreen(1);
      break;
    case 4:
      withEffects([] { openLabNotes(1); });
      redrawMainScreen(0);
      break;
    case 5:
      *quit = 1;
      break;
    default:
      break;
  }
}

void worldCommand(int item) {
  if (item == 1) {
    int previousMusic = musicOn;
    withEffects([] { openSystemControls(); });
    // Only a change made in the dialog starts or stops the music.
    if (musicOn != previousMusic) {
      if (musicOn == 1) {
        soundKitContinueSequence();
      } else {
        soundKitStopSequence();
      }
    }
    redrawMainScreen(0);
  } else if (item == 2) {
    openSpeciesColours();
  }
}

void lifeCommand(int item) {
  WorldSettings& s = simulation.settings;
  if (item == 1) {
    int16_t previous = s.plantMaxPop;
    withEffects([] { openPlantControls(); });
    redrawMainScreen(0);
    growPoolFor(s.plantMaxPop, previous);
  } else if (item == 2) {
    int16_t previous = s.maxTotalPop;
    withEffects([] { openAnimalControls(); });
    redrawMainScreen(0);
    growPoolFor(s.maxTotalPop, previous);
  }
}

void runCommand(int item) {
  if (item == 1) {
    runSimulation(1);
  } else if (item == 2) {
    runSimulation(0);
  } else if (item == 3) {
    resetEnvironment();
    redrawMainScreen(1);
  }
}

void helpCommand(int item) {
  if (item == 1) {
    // The idle loop runs the introduction at its next pass.
    introDone = 0;
  } else if (item == 2) {
    showHints();
  } else if (item == 3) {
    withEffects([] { showHelpPage(10, 0); });
  }
}

}  // namespace

void setUpMenus() {
  for (int m = 0; m < kMenuCount; m++) {
    const MenuSpec& spec = kMenus[m];
    menuTitles[m].setUp(spec.x, 0, 0, 15, 15, 0, spec.title);
    // Zeroed so unused slots are empty and strncpy's copies stay terminated; slot 0 stays empty so
    // item numbers are 1-based.
    char items[kMenuItemSlots][kMenuItemSize] = {};
    for (int i = 0; i < spec.count; i++) {
      std::strncpy(items[i + 1], spec.items[i], kMenuItemSize - 1);
    }
    pullDownMenus[m].setUp(spec.x, 11, spec.count, items);
  }
}

void runMenuCommand(int menu, int item, int* quit) {
  switch (menu) {
    case kFileMenu:
      fileCommand(item, quit);
      break;
    case kWorldMenu:
      worldCommand(item);
      break;
    case kLifeMenu:
      lifeCommand(item);
      break;
    case kRunMenu:
      runCommand(item);
      break;
    case kHelpMenu:
      helpCommand(item);
      break;
    default:
      break;
  }
}

void pollMenuTitles(int* quit) {
  for (int m = 0; m < kMenuCount; m++) {
    // The title is tested with the button still held; track then returns the chosen item or 11 for
    // none, which every command ignores.
    if (mouse.leftButtonDown() && menuTitles[m].containsPointer()) {
      menuTitles[m].drawOpen();
      int item = pullDownMenus[m].track();
      pullDownMenus[m].close();
      menuTitles[m].drawNormal();
      runMenuCommand(m, item, quit);
    }
  }
}

// The file dialog: the list of simulation files, the name box, LOAD or SAVE with the overwrite question.
#include "dialogs/file_dialog.h"

#include <cstring>
#include <span>

#include "dialogs/file_list_view.h"
#include "dialogs/help_panels.h"
#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "persist/file_list.h"
#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/simulation_file.h"
#include "platform/keyboard.h"
#include "sim/services.h"
#include "sim/world.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"
#include "widgets/textfield.h"

int fileHelpShown = 0;
int fileDialogLoaded = 0;

namespace {

constexpr int kEscape = 27;
constexpr int kEnter = 13;
constexpr int kListRows = 10;
constexpr char kOverwriteQuestion[] = "Warning: That file exists! Overwrite it? (Y/N)";

// The dialog's widgets and state, made when it opens and gone when it closes.
struct FileDialog {
  int mode = 0;
  int closing = 0;
  char nameAtOpening[kNameSize] = {};
  FramedPanel frame;
  Panel body;
  Panel titleBox;
  Panel listBox;
  Panel nameBox;
  TextField field;
  Button action;
  Button cancel;
  Button listUp;
  Button listDown;
};

void waitForLeftUp() {
  while (mouse.leftButtonDown()) {
  }
}

// 1 when a and b name the same file: letters compared without regard to case, as files are looked up.
int sameFileName(const char* a, const char* b) {
  for (;; a++, b++) {
    const int ca = (*a >= 'a' && *a <= 'z') ? *a - 32 : *a;
    const int cb = (*b >= 'a' && *b <= 'z') ? *b - 32 : *b;
    if (ca != cb) {
      return 0;
    }
    if (ca == '\0') {
      return 1;
    }
  }
}

void setName(const char* text) {
  std::strncpy(simulation.name, text, kNameSize - 1);
  simulation.name[kNameSize - 1] = '\0';
}

void drawList(FileDialog& d) {
  d.listBox.draw(0);
  drawFileList(130, 142, kListRows);
}

void drawDialog(FileDialog& d) {
  mouse.hide();
  d.frame.setUp(60, 40, 200, 290, 0);
  d.frame.draw(0);
  d.body.setUp(85, 60, 150, 250, 1, 0);
  d.body.draw(0);
  d.titleBox.setUp(95, 70, 130, 20, 0, 0);
  d.titleBox.draw(0);
  shadowTextCenter(160, 85, d.mode == 0 ? "File Load" : "File Save");
  d.listBox.setUp(95, 130, 130, 105, 0, 1);
  d.listBox.draw(0);
  d.nameBox.setUp(95, 100, 130, 20, 0, 1);
  d.nameBox.draw(0);
  d.field.setUp(130, 110, kMaxFileNameLength, 1);
  d.field.setText(simulation.name);
  d.field.draw();
  drawFileList(130, 142, kListRows);
  d.action.setUp(95, 245, d.mode == 0 ? " LOAD " : " SAVE ", 0);
  d.cancel.setUp(165, 280, "CANCEL", 0);
  d.listUp.setUp(200, 245, "UPARROW.BTN", 1);
  d.listDown.setUp(175, 245, "DNARROW.BTN", 1);
  d.action.drawRaised();
  d.cancel.drawRaised();
  d.listUp.drawRaised();
  d.listDown.drawRaised();
  mouse.show();
}

// A list arrow held down: the list moves one row at a time while the button stays down on the arrow.
void scrollList(FileDialog& d, Button& arrow, int step) {
  arrow.drawPressed();
  while (mouse.leftButtonDown() && arrow.containsPointer()) {
    const int canMove = step < 0 ? fileListTop > 0 : fileListTop < fileCount - 1;
    if (canMove) {
      fileListTop = static_cast<int16_t>(fileListTop + step);
      drawList(d);
      pauseMs(100);
    }
  }
  arrow.drawRaised();
}

void chooseFromList(FileDialog& d, int y) {
  if (fileCount > 0) {
    int row = (y - 132) / 10 + fileListTop;
    if (row < 0) {
      row = 0;
    }
    if (row > fileCount - 1) {
      row = fileCount - 1;
    }
    fileListSelected = static_cast<int16_t>(row);
    drawList(d);
    d.nameBox.draw(0);
    d.field.setText(fileNames[row]);
    d.field.draw();
  }
  waitForLeftUp();
}

// Typing a name: Enter, Esc or a left click ends it; Esc gives back the name the dialog opened with.
void editName(FileDialog& d) {
  d.nameBox.draw(0);
  waitForLeftUp();
  d.field.setText("");
  for (;;) {
    d.field.edit();
    if (d.field.enterPressed || d.field.escapePressed || mouse.leftButtonDown()) {
      break;
    }
  }
  if (d.field.escapePressed) {
    d.field.setText(d.nameAtOpening);
  }
  d.field.draw();
}

// A typed name that can be no file's (a dot, a slash, a space...): the file error, and the simulation and
// its name stay as they are, so that a refused name never becomes the simulation's. 1 when refused.
int refusedName(FileDialog& d, const char* message) {
  if (d.field.text[0] == '\0' || isShortFileName(d.field.text)) {
    return 0;
  }
  d.action.drawPressed();
  showMessage(message);
  waitForLeftUp();
  d.action.drawRaised();
  return 1;
}

void load(FileDialog& d) {
  if (refusedName(d, kCantFindSimulationFile)) {
    return;
  }
  d.action.drawPressed();
  mouse.setShape(kBusyPointer);
  setSimulationDefaults();
  setName(d.field.text);
  if (simulation.name[0] != '\0' && loadSimulation(simulation) == 0) {
    d.closing = 1;
    fileDialogLoaded = 1;
    const WorldSettings& s = simulation.settings;
    const int needed = s.plantMaxPop + s.maxTotalPop - environment.poolSize;
    if (needed > 0) {
      growPool(needed);  // a failure has shown its message; the loaded limits stay
    }
    resetEnvironment();
    loadSimulationSpecies();
    mainScreen().drawNameArea();
  }
  mouse.setShape(*mainScreen().normalPointer);
  waitForLeftUp();
  d.action.drawRaised();
}

// The overwrite question for every list entry that names the file the typed name saves to. 1 to go on.
// An installed sample is never written (saving goes into the current directory): no question for it.
int overwriteConfirmed(const char* text) {
  for (int i = 0; i < fileCount; i++) {
    if (fileFromSamples[i] != 0 || sameFileName(fileNames[i], text) == 0) {
      continue;
    }
    const int yes = mainScreen().askQuestion(kOverwriteQuestion);
    if (yes == 0) {
      fillBar(100, 18, 500, 28, 0);
    }
    mouse.show();
    if (yes == 0) {
      return 0;
    }
  }
  return 1;
}

void save(FileDialog& d) {
  if (refusedName(d, kCantOpenFile)) {
    return;
  }
  if (std::strcmp(d.field.text, simulation.name) != 0 && overwriteConfirmed(d.field.text) == 0) {
    // Declined: the click that asked must not ask again while the button is still held.
    waitForLeftUp();
    return;
  }
  d.action.drawPressed();
  mouse.setShape(kBusyPointer);
  setName(d.field.text);
  if (simulation.name[0] != '\0') {
    saveSimulationSpecies();
    if (saveSimulation(simulation) == 0) {
      d.closing = 1;
    }
  }
  mainScreen().drawNameArea();
  mouse.setShape(*mainScreen().normalPointer);
  waitForLeftUp();
  d.action.drawRaised();
}

int pointerOnMenuTitle() {
  for (MenuTitle& title : std::span(mainScreen().menuTitles, kMenuCount)) {
    if (title.containsPointer()) {
      return 1;
    }
  }
  return 0;
}

void leftClick(FileDialog& d) {
  mouse.readState();
  const int x = mouse.x;
  const int y = mouse.y;
  if (d.action.containsPointer()) {
    if (d.mode == 0) {
      load(d);
    } else {
      save(d);
    }
  } else if (d.listUp.containsPointer()) {
    scrollList(d, d.listUp, -1);
  } else if (d.listDown.containsPointer()) {
    scrollList(d, d.listDown, 1);
  } else if (x > 95 && x < 225 && y > 131 && y < 235) {
    chooseFromList(d, y);
  } else if (x > 95 && x < 225 && y > 99 && y < 121) {
    editName(d);
  } else if (d.cancel.containsPointer()) {
    d.cancel.drawPressed();
    waitForLeftUp();
    d.cancel.drawRaised();
    const int renamed = std::strcmp(simulation.name, d.nameAtOpening) != 0;
    setName(d.nameAtOpening);
    if (renamed) {
      mainScreen().drawNameArea();  // a failed SAVE showed the name it tried
    }
    d.closing = 1;
  } else if (pointerOnMenuTitle()) {
    d.closing = 1;
  }
}

}  // namespace

void openFileDialog(int mode) {
  fileDialogLoaded = 0;
  FileDialog d;
  d.mode = mode == 1 ? 1 : 0;
  mouse.setShape(kBusyPointer);
  listFiles("*.ZOA");
  fileListSelected = -1;
  mouse.setShape(*mainScreen().normalPointer);
  std::memcpy(d.nameAtOpening, simulation.name, kNameSize);
  d.nameAtOpening[kNameSize - 1] = '\0';
  drawDialog(d);
  if (*mainScreen().demoMode != 0 && fileHelpShown == 0) {
    showFileHelp(d.mode);
    fileHelpShown = 1;
  }

  while (d.closing == 0) {
    if (keyWaiting()) {
      const int key = keyRead();
      if (key == kEscape || key == kEnter) {
        d.closing = 1;
      }
      flushKeyboard();
    }
    if (d.closing == 0 && mouse.leftButtonDown()) {
      leftClick(d);
    }
    if (d.closing == 0 && mouse.rightButtonDown()) {
      showFileHelp(d.mode);
    }
  }
  listFiles("*.SPC");
}

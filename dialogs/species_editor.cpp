// The species editor and the Chromoscan inspector: drawing the panel and its event loop.
#include "dialogs/species_editor.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <span>

#include "dialogs/file_list_view.h"
#include "dialogs/help_panels.h"
#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "dialogs/value_field.h"
#include "persist/file_list.h"
#include "persist/file_names.h"
#include "persist/species_file.h"
#include "platform/keyboard.h"
#include "sim/services.h"
#include "widgets/button.h"
#include "widgets/menu.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"
#include "widgets/sprite.h"
#include "widgets/textfield.h"

// These persist across openings and are kept apart for the editor and the inspector, so the
// demo-mode overview appears once for each.
int editorOverviewShown = 0;
int inspectorOverviewShown = 0;

namespace {

// Shown by confirmOverwrite before a save over a listed file.
const char kOverwriteQuestion[] = "Warning: That file exists! Overwrite it? (Y/N)";
constexpr int kListRows = 10;

// One value field with its arrows: the member it shows, the box, the two arrows, the limits and the look.
struct ValueFieldPlace {
  int16_t Species::*member;
  int x, y;
  int upX, upY;
  int downX, downY;
  int minimum, maximum;
  int multiplier;
  int unit;
};

// drawPanel uses these by index: 0 sits in the Action Genes block, 1 and 2 in Metabolism, and 3
// and 4 in Spawn Threshold. Each up arrow is 75 pixels right of its box and each down arrow 50;
// the first box at x 110 has its down arrow at 160 and its up arrow at 185.
const ValueFieldPlace kValueFields[5] = {
    {&Species::geneMutationRate, 110, 247, 185, 245, 160, 245, 0, 100, 1, '%'},
    {&Species::metabolism, 275, 115, 350, 113, 325, 113, 1, 100, 1, '%'},
    {&Species::metabolismMutationRate, 310, 147, 385, 145, 360, 145, 0, 100, 1, '%'},
    {&Species::spawnThreshold, 275, 225, 350, 223, 325, 223, 1, 250, 10, 0},
    {&Species::thresholdMutationRate, 310, 257, 385, 255, 360, 255, 0, 100, 1, '%'},
};

// record is the caller's Species or inspectRecord. inspector is 1 only for inspectRecord, and then
// the panel shows no arrows, Active, Undo, Load or file list.
struct EditorPanel {
  Species* record = nullptr;
  int slot = 0;
  int inspector = 0;
  Button rename;
  Button active;
  Button undo;
  Button done;
  Button save;
  Button load;
  Panel box;  // reused for every bevelled box and value field
};

// What a pass of the event loop asks for.
enum LoopResult { kGoOn = 0, kRedraw = 1, kClose = 2 };

// Friends columns lie at x 120, 145 and 170, and foes rows at y 155, 180 and 205.
int geneX(int friends) {
  return 120 + 25 * friends;
}
int geneY(int foes) {
  return 155 + 25 * foes;
}

// The low four bits select one of the allele icon buttons, 0..15.
int alleleOf(int value) {
  return value & 15;
}

// The pointer test of Button, on a position read once.
int onButton(const Button& b, int bx, int by, int px, int py) {
  // Taking the button's place as a parameter lets the shared allele and arrow buttons be tested
  // where they are drawn, not where they last lay. A button of width w accepts x up to bx + w - 2.
  return (bx <= px && px <= bx + b.width - 2 && by <= py && py <= by + b.height - 2) ? 1 : 0;
}
int onButton(const Button& b, int px, int py) {
  return onButton(b, b.x, b.y, px, py);
}

// Left and top edges are inside, right and bottom edges are outside.
int within(int px, int py, int x1, int x2, int y1, int y2) {
  return (x1 <= px && px < x2 && y1 <= py && py < y2) ? 1 : 0;
}

// Copies at most 8 characters of a name and ends it.
void copyName(char* to, const char* from) {
  // strnlen stops at kNameSize - 1, so from need not be terminated within that length; to must
  // hold kNameSize bytes.
  size_t n = strnlen(from, kNameSize - 1);
  std::memcpy(to, from, n);
  to[n] = '\0';
}

void waitLeftUp() {
  while (mouse.leftButtonDown()) {
  }
}

// Unlike waitLeftUp, this waits until both low button bits are clear.
void waitButtonsUp() {
  for (;;) {
    mouse.readState();
    if ((mouse.buttons & 3) == 0) {
      return;
    }
  }
}

// Moving before drawing lets one shared button, such as an allele icon or an arrow, appear at many
// places.
void placeAndDraw(Button& b, int x, int y, int pressed) {
  b.moveTo(x, y);
  if (pressed) {
    b.drawPressed();
  } else {
    b.drawRaised();
  }
}

void drawBox(Panel& p, int x, int y, int width, int height, int raised, int single) {
  p.setUp(x, y, width, height, raised, single);
  p.draw(0);
}

// A raised block with its sunken title box and centred title.
void drawBlock(Panel& p, int x, int y, int width, int height, int titleX, int titleY, int titleWidth,
               const char* title) {
  drawBox(p, x, y, width, height, 1, 0);
  drawBox(p, titleX, titleY, titleWidth, 20, 0, 0);
  shadowTextCenter(titleX + titleWidth / 2, titleY + 15, title);
}

// The left frame spans x 8..450 and the right one 430..630, so they overlap by 20 pixels; the
// bottom-right frame covers y 270..335.
void drawFrames() {
  FramedPanel frame;
  frame.setUp(8, 15, 442, 320, 0);
  frame.draw(7);
  frame.setUp(430, 15, 200, 320, 0);
  frame.draw(7);
  frame.setUp(430, 270, 200, 65, 0);
  frame.draw(7);
  // The seams where the right frames lie over the left one.
  fillBar(430, 17, 431, 18, 7);
  fillBar(430, 332, 431, 333, 7);
  fillBar(432, 270, 433, 271, 7);
  fillBar(627, 270, 628, 271, 7);
  fillBar(430, 19, 430, 19, 8);
  fillBar(430, 334, 430, 334, 8);
  fillBar(434, 270, 434, 270, 8);
  fillBar(629, 270, 630, 271, 8);
}

void drawNameBox(EditorPanel& e) {
  char name[kNameSize];
  copyName(name, e.record->speciesName);
  drawBox(e.box, 260, 37, 76, 20, 0, 1);
  // The inside of the name box is filled with the slot's colour, behind the name.
  fillBar(262, 39, 334, 55, speciesColours[e.slot]);
  plainTextCenter(298, 51, name);
}

void drawGene(EditorPanel& e, int friends, int foes, int pressed) {
  // Gene index is friends + 3 * foes; friends 2 and foes 1 give gene 5, drawn at (170, 180).
  placeAndDraw(mainScreen().alleleButtons[alleleOf(e.record->actionGenes[friends + 3 * foes])],
               geneX(friends), geneY(foes), pressed);
}

void drawValueField(EditorPanel& e, const ValueFieldPlace& f) {
  // A reference into the record through the member pointer, shown by showValue.
  int16_t& setting = e.record->*f.member;
  showValue(setting, e.box, f.x, f.y, 45, 20, setting, f.multiplier, f.unit);
  if (!e.inspector) {
    placeAndDraw(*mainScreen().upArrowButton, f.upX, f.upY, 0);
    placeAndDraw(*mainScreen().downArrowButton, f.downX, f.downY, 0);
  }
}

// The list box spans x 465..595 and y 75..180, the area that leftClick and selectInList map to
// rows.
void drawList(EditorPanel& e) {
  drawBox(e.box, 465, 75, 130, 105, 0, 1);
  drawFileList(500, 87, kListRows);
}

const char* activeCaption(int slot) {
  // Only 'Y' counts as active; any other character shows INACTIVE.
  return simulation.speciesSlots[slot][0] == 'Y' ? "  ACTIVE  " : " INACTIVE ";
}

// Draws the whole panel; it runs at the start of each outer loop and after the overwrite question.
void drawPanel(EditorPanel& e) {
  mouse.hide();
  drawFrames();
  drawBox(e.box, 85, 32, 145, 30, 0, 0);
  shadowTextCenter(157, 52, e.inspector ? "Chromoscan (TM)" : "Species Editor");
  Sprite& icon = e.inspector ? *mainScreen().scopeIcon : *mainScreen().dnaIcon;
  icon.moveTo(35, 32);
  icon.drawFramed();
  drawNameBox(e);
  e.rename.drawRaised();

  drawBlock(e.box, 30, 75, 190, 210, 50, 85, 150, "Action Genes");
  shadowTextLeft(133, 135, "Friends");
  plainTextLeft(130, 150, "0  1  2+");
  for (int friends = 0; friends < 3; friends++) {
    for (int foes = 0; foes < 3; foes++) {
      drawGene(e, friends, foes, 0);
    }
  }
  shadowTextLeft(60, 195, "Foes");
  plainTextLeft(102, 170, "0");
  plainTextLeft(102, 195, "1");
  plainTextLeft(99, 220, "2+");
  shadowTextRight(105, 256, "Mutation");
  shadowTextRight(105, 268, "Rate");
  drawValueField(e, kValueFields[0]);

  drawBlock(e.box, 230, 75, 190, 100, 250, 85, 150, "Metabolism");
  drawValueField(e, kValueFields[1]);
  shadowTextRight(305, 156, "Mutation");
  shadowTextRight(305, 168, "Rate");
  drawValueField(e, kValueFields[2]);

  drawBlock(e.box, 230, 185, 190, 100, 250, 195, 150, "Spawn Threshold");
  drawValueField(e, kValueFields[3]);
  shadowTextRight(305, 266, "Mutation");
  shadowTextRight(305, 278, "Rate");
  drawValueField(e, kValueFields[4]);

  if (!e.inspector) {
    // setUp is called again on every draw so that the caption follows the slot's current flag.
    e.active.setUp(40, 298, activeCaption(e.slot), 0);
    e.active.drawRaised();
    e.undo.drawRaised();
  }
  e.done.drawRaised();
  e.save.drawRaised();

  if (!e.inspector) {
    drawBlock(e.box, 455, 35, 150, 185, 465, 45, 130, "Species Files");
    drawList(e);
    e.load.drawRaised();
    placeAndDraw(*mainScreen().upArrowButton, 565, 190, 0);
    placeAndDraw(*mainScreen().downArrowButton, 540, 190, 0);
  } else {
    char energy[8];
    drawBlock(e.box, 455, 50, 150, 70, 465, 60, 130, "Energy");
    drawBox(e.box, 505, 90, 50, 20, 0, 1);
    // The buffer holds 8 bytes, and snprintf cuts off longer numbers instead of overrunning it.
    std::snprintf(energy, sizeof energy, "%d", inspectEnergy);
    plainTextCenter(530, 105, energy);
    drawBlock(e.box, 455, 135, 150, 70, 465, 145, 130, "Direction");
    // Headings are 0..7; anything else shows as the move its low bits name.
    placeAndDraw(mainScreen().alleleButtons[inspectHeading & 7], 517, 173, 0);
  }
  mouse.show();
}

// A left or right click on a gene button steps its allele; the button shows pressed until both are up.
int stepGenes(EditorPanel& e, int px, int py, int forward) {
  // All nine places are tested with the size of alleleButtons[0]. The first match steps its gene
  // and returns, and the pressed look holds until both buttons are up.
  for (int friends = 0; friends < 3; friends++) {
    for (int foes = 0; foes < 3; foes++) {
      if (!onButton(mainScreen().alleleButtons[0], geneX(friends), geneY(foes), px, py)) {
        continue;
      }
      int16_t& gene = e.record->actionGenes[friends + 3 * foes];
      gene = static_cast<int16_t>(forward ? nextAllele(gene, friends, foes)
                                          : previousAllele(gene, friends, foes));
      drawGene(e, friends, foes, 1);
      waitButtonsUp();
      drawGene(e, friends, foes, 0);
      return 1;
    }
  }
  return 0;
}

int onGeneButton(int px, int py) {
  for (int friends = 0; friends < 3; friends++) {
    for (int foes = 0; foes < 3; foes++) {
      if (onButton(mainScreen().alleleButtons[0], geneX(friends), geneY(foes), px, py)) {
        return 1;
      }
    }
  }
  return 0;
}

void renameRecord(EditorPanel& e) {
  e.rename.drawPressed();
  waitLeftUp();
  e.rename.drawRaised();
  TextField field;
  field.setUp(265, 47, kMaxFileNameLength, 1);
  field.setColours(0, speciesColours[e.slot]);
  // The field starts empty, so the name is typed afresh. Esc keeps the old name, while Enter or a
  // left click takes the typed text, even an empty one.
  field.setText("");
  // Up, Down and an erase on the empty field go on editing; Enter, Esc and a left click end it.
  do {
    field.edit();
  } while (!field.escapePressed && !field.enterPressed && !mouse.leftButtonDown());
  if (!field.escapePressed) {
    copyName(e.record->speciesName, field.text);
  }
  flushKeyboard();
  drawNameBox(e);
}

void pressAndRelease(Button& b) {
  b.drawPressed();
  waitLeftUp();
  b.drawRaised();
}

// The overwrite question for one list entry: 1 when the answer is Y or y. The panel is drawn again after it.
int confirmOverwrite(EditorPanel& e) {
  showMessage(kOverwriteQuestion);
  mouse.hide();
  // Any key other than Y or y counts as "no".
  int key = keyRead();
  flushKeyboard();
  drawPanel(e);
  return (key == 'Y' || key == 'y') ? 1 : 0;
}

void saveRecord(EditorPanel& e) {
  // Each listed entry that matches asks its own question. Two entries differing only in case ask
  // twice, and a "no" to either returns before anything is saved or drawn pressed.
  for (int i = 0; i < fileCount; i++) {
    // Names choose files without regard to case, so the question comes for any spelling of the name. An
    // installed sample is never written (saving goes into the current directory): no question for it.
    if (fileFromSamples[i] == 0 && strcasecmp(fileNames[i], e.record->speciesName) == 0 &&
        !confirmOverwrite(e)) {
      return;
    }
  }
  e.save.drawPressed();
  mouse.setShape(kBusyPointer);
  saveSpecies(*e.record);
  // The files are listed again so the saved name appears. Selecting it puts it on the sixth row,
  // so found 12 gives top 7; found below 5 gives top 0.
  listFiles("*.SPC");
  int found = findInFileList(e.record->speciesName);
  if (found >= 0) {
    fileListSelected = static_cast<int16_t>(found);
    fileListTop = static_cast<int16_t>(found < 5 ? 0 : found - 5);
  }
  // The inspector has no list on screen, so the list is re-listed but not drawn.
  if (!e.inspector) {
    drawList(e);
  }
  mouse.setShape(*mainScreen().normalPointer);
  waitLeftUp();
  e.save.drawRaised();
}

int loadRecord(EditorPanel& e) {
  int loaded = 0;
  e.load.drawPressed();
  mouse.setShape(kBusyPointer);
  // With nothing selected (-1), as at opening, Load only shows the button pressed.
  if (fileListSelected >= 0 && fileListSelected < fileCount) {
    // The name is copied before loading, so it stays changed even when loadSpecies returns
    // nonzero.
    copyName(e.record->speciesName, fileNames[fileListSelected]);
    if (loadSpecies(*e.record) == 0) {
      // A successful load marks the slot active and asks for a full redraw.
      simulation.speciesSlots[e.slot][0] = 'Y';
      loaded = 1;
    }
  }
  mouse.setShape(*mainScreen().normalPointer);
  waitLeftUp();
  e.load.drawRaised();
  return loaded;
}

// Holding a list arrow scrolls the list a row every 100 ms while the pointer stays on it.
void scrollList(EditorPanel& e, Button& arrow, int x, int y, int direction) {
  placeAndDraw(arrow, x, y, 1);
  while (mouse.leftButtonDown() && onButton(arrow, mouse.pointerX(), mouse.pointerY())) {
    // Direction -1 scrolls up and +1 down. Top may reach fileCount - 1, leaving only the last file
    // on the top row; when no move is possible, the loop waits without pausing.
    int canMove = direction < 0 ? fileListTop > 0 : fileListTop < fileCount - 1;
    if (canMove) {
      fileListTop = static_cast<int16_t>(fileListTop + direction);
      drawList(e);
      pauseMs(100);
    }
  }
  placeAndDraw(arrow, x, y, 0);
}

void selectInList(EditorPanel& e, int py) {
  // Rows are 10 pixels tall from y 77. For example, py 105 with top 4 gives row 2 + 4 = 6; rows
  // past the end are clamped to the last file, and an empty list gives -1.
  int row = (py - 77) / 10 + fileListTop;
  if (row > fileCount - 1) {
    row = fileCount - 1;
  }
  if (row < 0) {
    row = fileCount > 0 ? 0 : -1;
  }
  fileListSelected = static_cast<int16_t>(row);
  drawList(e);
  waitLeftUp();
}

int leftClick(EditorPanel& e, int px, int py) {
  // The name box's inside, x 261..334 and y 39..55, renames as the rename button does.
  if (onButton(e.rename, px, py) || (261 <= px && px <= 334 && 39 <= py && py <= 55)) {
    renameRecord(e);
    return kGoOn;
  }
  if (!e.inspector) {
    for (const ValueFieldPlace& f : kValueFields) {
      Button* arrow = nullptr;
      int step = 0;
      // The shared arrow is moved to this field's place before spinValue, so it is drawn pressed
      // where it was clicked.
      if (onButton(*mainScreen().upArrowButton, f.upX, f.upY, px, py)) {
        arrow = mainScreen().upArrowButton;
        arrow->moveTo(f.upX, f.upY);
        step = 1;
      } else if (onButton(*mainScreen().downArrowButton, f.downX, f.downY, px, py)) {
        arrow = mainScreen().downArrowButton;
        arrow->moveTo(f.downX, f.downY);
        step = -1;
      }
      if (arrow != nullptr) {
        spinValue(e.record->*f.member, arrow, e.box, f.x, f.y, 45, 20, f.minimum, f.maximum, step,
                  f.multiplier, f.unit);
        return kGoOn;
      }
    }
    if (onButton(e.active, px, py)) {
      char& flag = simulation.speciesSlots[e.slot][0];
      // Any flag other than 'N' becomes 'N', so a flag that is neither 'Y' nor 'N' turns inactive
      // at the first click.
      flag = flag == 'N' ? 'Y' : 'N';
      e.active.setUp(40, 298, activeCaption(e.slot), 0);
      pressAndRelease(e.active);
      return kGoOn;
    }
    if (onButton(e.undo, px, py)) {
      pressAndRelease(e.undo);
      *e.record = undoRecord;
      return kRedraw;
    }
  }
  if (onButton(e.done, px, py)) {
    pressAndRelease(e.done);
    return kClose;
  }
  if (onButton(e.save, px, py)) {
    saveRecord(e);
    return kGoOn;
  }
  if (!e.inspector) {
    if (onButton(*mainScreen().upArrowButton, 565, 190, px, py)) {
      scrollList(e, *mainScreen().upArrowButton, 565, 190, -1);
      return kGoOn;
    }
    if (onButton(*mainScreen().downArrowButton, 540, 190, px, py)) {
      scrollList(e, *mainScreen().downArrowButton, 540, 190, 1);
      return kGoOn;
    }
    if (onButton(e.load, px, py)) {
      // Only a successful load redraws the panel with the new record.
      return loadRecord(e) ? kRedraw : kGoOn;
    }
    if (465 < px && px < 595 && 76 < py && py < 180) {
      selectInList(e, py);
      return kGoOn;
    }
  }
  // Returns without waiting for the release.
  for (MenuTitle& title : std::span(mainScreen().menuTitles, kMenuCount)) {
    if (title.containsPointer()) {
      return kClose;  // the main screen sees the pressed button and opens that menu
    }
  }
  return kGoOn;
}

// Right clicks open the help of every zone under the pointer, one after the other (left and top edges in,
// right and bottom edges out).
int rightClick(EditorPanel& e, int px, int py) {
  int opened = 0;
  if (within(px, py, 8, 250, 15, 75)) {
    showHelpPanel(e.inspector ? chromoscanHelp : speciesEditorHelp);
    opened = 1;
  }
  // In the editor, gene buttons are left out of the allele browser's zone.
  if (within(px, py, 30, 220, 75, 285) && (e.inspector || !onGeneButton(px, py))) {
    showAlleleBrowser();
    opened = 1;
  }
  if (within(px, py, 230, 420, 75, 175)) {
    showHelpPanel(metabolismHelp);
    opened = 1;
  }
  if (within(px, py, 230, 420, 185, 285)) {
    showHelpPanel(spawnThresholdHelp);
    opened = 1;
  }
  if (!e.inspector && within(px, py, 430, 630, 15, 270)) {
    showHelpPanel(speciesFilesHelp);
    opened = 1;
  }
  if (e.inspector && within(px, py, 455, 605, 50, 120)) {
    showHelpPanel(energyLevelHelp);
    opened = 1;
  }
  if (e.inspector && within(px, py, 455, 605, 135, 205)) {
    showHelpPanel(directionHelp);
    opened = 1;
  }
  if (within(px, py, 260, 440, 40, 60)) {
    showHelpPanel(nameHelp);
    opened = 1;
  }
  return opened ? kRedraw : kGoOn;
}

int runPass(EditorPanel& e) {
  if (keyWaiting()) {
    int key = keyRead();
    // Esc (27) and Enter (13) close the panel; any other key is dropped along with the rest of the
    // buffer.
    flushKeyboard();
    if (key == 27 || key == 13) {
      return kClose;
    }
  }
  // One reading of the pointer and the buttons serves the whole pass, so that a click always acts where
  // it was made.
  mouse.readState();
  const int px = mouse.x;
  const int py = mouse.y;
  const int buttons = mouse.buttons & 3;
  // In the editor, any press on a gene steps it before other handling. Both buttons together count
  // as forward, since bit 0 is set.
  if (!e.inspector && buttons != 0 && stepGenes(e, px, py, (buttons & 1) != 0)) {
    return kGoOn;
  }
  // Both buttons held off the genes match neither test and do nothing.
  if (buttons == 1) {
    return leftClick(e, px, py);
  }
  if (buttons == 2) {
    return rightClick(e, px, py);
  }
  return kGoOn;
}

}  // namespace

void openSpeciesEditor(Species& record, int slot) {
  // An out-of-range slot returns without drawing or touching anything.
  if (slot < 0 || slot >= kSpeciesSlots) {
    return;
  }
  EditorPanel e;
  e.record = &record;
  e.slot = slot;
  // The inspector is chosen by the record's identity with inspectRecord, not by its contents.
  e.inspector = &record == &inspectRecord ? 1 : 0;
  e.rename.setUp(345, 37, "rename", 0);
  e.undo.setUp(170, 298, " U N D O ", 0);
  e.done.setUp(290, 298, "  D O N E  ", 0);
  e.save.setUp(470, 235, " SAVE SPECIES ", 0);
  e.load.setUp(470, 190, " LOAD ", 0);
  e.active.setUp(40, 298, activeCaption(slot), 0);
  // Undo returns the record to this copy, taken once per opening.
  undoRecord = record;
  fileListSelected = -1;
  // kRedraw ends the inner loop and comes back here to draw the whole panel again.
  for (;;) {
    drawPanel(e);
    int& shown = e.inspector ? inspectorOverviewShown : editorOverviewShown;
    if (*mainScreen().demoMode && !shown) {
      showHelpPanel(e.inspector ? chromoscanHelp : speciesEditorHelp);
      shown = 1;
      // After the overview help is closed, the loop redraws the panel over it before taking
      // events.
      continue;
    }
    int result = kGoOn;
    while (result == kGoOn) {
      result = runPass(e);
    }
    if (result == kClose) {
      return;
    }
  }
}

// The lab notes editor: one text field that moves from line to line of the notepad.
#include "dialogs/lab_notes.h"

#include <cstring>
#include <span>

#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "sim/world.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"
#include "widgets/textfield.h"

namespace {

constexpr int kEscape = 27;
constexpr int kEnter = 13;
constexpr int kLineChars = kLabNoteSize - 1;
constexpr int kLastLine = kLabNoteLines - 1;
constexpr int kYellow = 14;
constexpr int kLightRed = 12;
constexpr int kLightBlue = 9;

int lineY(int i) {
  return 90 + 14 * i;
}

// A line keeps at most 59 characters and its terminating zero.
void copyLine(char* line, const char* text) {
  int n = 0;
  while (n < kLineChars && text[n] != '\0') {
    line[n] = text[n];
    n++;
  }
  // Zeroes everything after the copied text up to kLabNoteSize. Since n is at most kLineChars, the
  // line is always terminated and holds no stale bytes.
  std::memset(line + n, 0, kLabNoteSize - n);
}

// Only the first character of each line is checked: one non-empty line makes the notes non-empty.
int notesEmpty() {
  for (int i = 0; i < kLabNoteLines; i++) {
    if (simulation.labNotes[i][0] != '\0') {
      return 0;
    }
  }
  return 1;
}

void waitForNoButton() {
  for (;;) {
    mouse.readState();
    if ((mouse.buttons & 3) == 0) {
      return;
    }
  }
}

void pressUntilReleased(Button& button) {
  button.drawPressed();
  while (mouse.leftButtonDown()) {
  }
  button.drawRaised();
}

int pointerOnMenuTitle() {
  for (MenuTitle& title : std::span(mainScreen().menuTitles, kMenuCount)) {
    if (title.containsPointer()) {
      return 1;
    }
  }
  return 0;
}

// Puts the field on line i with that line's text and draws it.
void showLine(TextField& field, int i) {
  field.moveTo(50, lineY(i));
  field.setText(simulation.labNotes[i]);
  field.draw();
}

void showLines(TextField& field, int first, int last) {
  for (int i = first; i <= last; i++) {
    showLine(field, i);
  }
}

void drawNotepad(TextField& field, Button& edit, Button& done) {
  mouse.hide();
  FramedPanel frame;
  frame.setUp(12, 18, 536, 312, 0);
  frame.draw(0);
  fillBar(18, 24, 542, 324, kYellow);
  Panel titleBox;
  titleBox.setUp(150, 37, 260, 20, 1, 1);
  titleBox.draw(0);
  mainScreen().blorbSprite->moveTo(68, 40);
  mainScreen().blorbSprite->drawFrameFramed(0);
  mainScreen().quillaSprite->moveTo(460, 40);
  mainScreen().quillaSprite->drawFrameFramed(0);
  char title[kLabNoteSize];
  std::strcpy(title, "Lab Notes for ");
  // The bound leaves room for the terminator, so a long simulation name is cut short rather than
  // overflowing title.
  std::strncat(title, simulation.name[0] != '\0' ? simulation.name : "This Simulation",
               sizeof title - std::strlen(title) - 1);
  shadowTextCenter(280, 52, title);
  fillBar(40, 65, 41, 305, kLightRed);
  for (int i = 0; i < kLabNoteLines; i++) {
    showLine(field, i);
    fillBar(30, lineY(i) + 5, 530, lineY(i) + 6, kLightBlue);
  }
  if (notesEmpty()) {
    plainTextCenter(270, 164, "< click EDIT and type your description >");
  }
  edit.setUp(150, 295, "  EDIT  ", 0);
  done.setUp(350, 295, "  DONE  ", 0);
  edit.drawRaised();
  done.drawRaised();
  mouse.show();
  waitForNoButton();
}

}  // namespace

// Shifts lines k..last-1 down one place and blanks line k. The old last line is lost.
void insertLabNoteLine(int k) {
  if (k < 0 || k > kLastLine) {
    return;
  }
  for (int i = kLastLine; i > k; i--) {
    std::memcpy(simulation.labNotes[i], simulation.labNotes[i - 1], kLabNoteSize);
  }
  std::memset(simulation.labNotes[k], 0, kLabNoteSize);
}

// Shifts the lines after c up one place and blanks the last line.
void removeLabNoteLine(int c) {
  if (c < 0 || c > kLastLine) {
    return;
  }
  for (int i = c; i < kLastLine; i++) {
    std::memcpy(simulation.labNotes[i], simulation.labNotes[i + 1], kLabNoteSize);
  }
  std::memset(simulation.labNotes[kLastLine], 0, kLabNoteSize);
}

void openLabNotes(int always) {
  // With always at 0, the notepad opens only when some line has text.
  if (always == 0 && notesEmpty()) {
    return;
  }
  int c = 0;
  int editing = 0;
  // paused is set when Esc ends editing in the field. The edit loop then stops until EDIT is
  // clicked again, while the notepad stays open.
  int paused = 0;
  TextField field;
  field.setUp(50, lineY(0), kLineChars, 0);
  field.setColours(0, kYellow);
  Button edit;
  Button done;
  drawNotepad(field, edit, done);

  for (;;) {
    if (keyWaiting()) {
      const int key = keyRead();
      flushKeyboard();
      // Esc and Enter close the notepad only here, outside the edit loop. Inside it, the field
      // takes those keys.
      if (key == kEscape || key == kEnter) {
        return;
      }
    }
    if (mouse.leftButtonDown()) {
      if (edit.containsPointer()) {
        pressUntilReleased(edit);
        editing = 1;
        paused = 0;
      } else if (done.containsPointer()) {
        pressUntilReleased(done);
        return;
      } else if (editing == 0) {
        // On a menu title the button is left down, so that the main screen opens that menu at once.
        if (pointerOnMenuTitle() == 0) {
          waitForNoButton();
        }
        return;
      } else {
        const int x = mouse.pointerX();
        const int y = mouse.pointerY();
        // A click on the lines picks the line under the pointer. For example, y 120 gives
        // (120-84)/14 = 2.
        if (x > 50 && x < 510 && y >= 84 && y < 280) {
          c = (y - 84) / 14;
        }
      }
    }
    // Editing goes on while the left button is up. A click leaves this loop so the outer loop can
    // handle EDIT, DONE or a new line.
    while (editing == 1 && paused == 0 && mouse.leftButtonDown() == 0) {
      showLine(field, c);
      field.edit();
      flushKeyboard();
      // The field's text is written back on every pass, cut to the line's length.
      copyLine(simulation.labNotes[c], field.text);
      if (field.escapePressed) {
        paused = 1;
      }
      if (field.upPressed) {
        c--;
      }
      if (field.downPressed) {
        c++;
      }
      if (field.enterPressed) {
        c++;
        if (c <= kLastLine) {
          const int k = field.atStart() ? c - 1 : c;
          insertLabNoteLine(k);
          showLines(field, k, kLastLine);
        }
      }
      // Erasing on an empty line removes it and pulls the lines below up. The last line is never
      // removed this way.
      if (field.eraseOnEmpty && c < kLastLine) {
        removeLabNoteLine(c);
        showLines(field, c, kLastLine);
      }
      if (c < 0) {
        c = 0;
      }
      if (c > kLastLine) {
        c = kLastLine;
      }
    }
  }
}

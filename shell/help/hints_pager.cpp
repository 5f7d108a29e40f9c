// The hints pager: eleven tips browsed with PREV and NEXT.
#include <cstdio>

#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "shell/help.h"
#include "shell/help/help_panel.h"
#include "widgets/button.h"
#include "widgets/mouse.h"

int hintIndex = 0;

namespace {

// The title box and the bar are drawn again before the new text, so a shorter title or fewer lines
// leave nothing of the previous hint.
void drawHint(Panel& titleBox, int index) {
  titleBox.draw(0);
  char title[64];
  // The title is cut to 63 characters, and hint 0 is shown as "Hint #1".
  std::snprintf(title, sizeof title, "Hint #%d  %s", index + 1, hintPages[index].title);
  shadowTextCenter(290, 65, title);
  fillBar(117, 71, 463, 248, 1);
  drawHelpLines(hintPages[index], 290, 95, 15);
}

// The pressed look while the left button stays down on the button.
void pressUntilRelease(Button& button) {
  button.drawPressed();
  // Busy-waits here, so the index changes only once the button is released.
  while (mouse.leftButtonDown()) {
  }
  button.drawRaised();
}

}  // namespace

void showHints() {
  // hintIndex indexes hintPages, so a value outside 0..10 starts the pager at the first hint.
  if (hintIndex < 0 || hintIndex >= kHintCount) {
    hintIndex = 0;
  }
  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  drawBluePage(frame, titleBox, 110, 30, 360, 255, 170, 50, 240);
  Button previous;
  Button next;
  Button done;
  previous.setUp(155, 250, " PREV ", 0);
  next.setUp(250, 250, " NEXT ", 0);
  done.setUp(355, 250, "  DONE  ", 0);
  previous.drawRaised();
  next.drawRaised();
  done.drawRaised();
  mouse.show();
  mouse.setShape(normalPointer);

  // -1 is never a valid index, so the first pass always draws the current hint.
  int shown = -1;
  int closed = 0;
  while (!closed) {
    if (hintIndex != shown) {
      drawHint(titleBox, hintIndex);
      shown = hintIndex;
    }
    if (keyWaiting()) {
      const int key = keyRead();
      if (key == 27 || key == 13) {
        closed = 1;
      }
      flushKeyboard();
    }
    // A key that already closed the pager keeps this click from being handled.
    if (!closed && mouse.leftButtonDown()) {
      const int x = mouse.pointerX();
      const int y = mouse.pointerY();
      if (x > 551 || y < 14) {
        // The menu bar or the right column: closed without waiting, so the main screen takes this click.
        closed = 1;
      } else if (previous.containsPointer()) {
        pressUntilRelease(previous);
        // PREV on hint 0 wraps to 10, and NEXT on hint 10 wraps to 0.
        hintIndex = hintIndex == 0 ? kHintCount - 1 : hintIndex - 1;
      } else if (next.containsPointer()) {
        pressUntilRelease(next);
        hintIndex = hintIndex == kHintCount - 1 ? 0 : hintIndex + 1;
      } else if (done.containsPointer()) {
        pressUntilRelease(done);
        closed = 1;
      }
    }
  }
  // Only the environment is drawn again, covering the page.
  redrawMainScreen(0);
}

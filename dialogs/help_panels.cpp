// The help panels of the species editor and the Chromoscan, the allele browser and the file help.
#include "dialogs/help_panels.h"

#include "dialogs/main_screen_hooks.h"
#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/panel.h"

namespace {

constexpr int kBlue = 1;
constexpr int kEscape = 27;
constexpr int kEnter = 13;

// Polls until neither the left nor the right button (bits 0 and 1) is down. The panels call it
// after drawing, so the click that opened them does not also close them, and again before
// returning, so the closing click does not reach the caller.
void waitForNoButton() {
  for (;;) {
    mouse.readState();
    if ((mouse.buttons & 3) == 0) {
      return;
    }
  }
}

// Reads a waiting key (the extended key's second half included) and empties the buffer; 1 for Esc or Enter.
int closingKeyTyped() {
  if (!keyWaiting()) {
    return 0;
  }
  const int key = keyRead();
  flushKeyboard();
  return key == kEscape || key == kEnter ? 1 : 0;
}

// Shows the button pressed until the left button is up, then raised again.
void pressUntilReleased(Button& button) {
  button.drawPressed();
  while (mouse.leftButtonDown()) {
  }
  button.drawRaised();
}

// The blue framed panel with its sunken title box and the title centred in it.
void drawTitledPanel(FramedPanel& frame, Panel& titleBox, int x, int y, int width, int height, int boxX,
                     int boxY, int boxWidth, const char* title) {
  frame.setUp(x, y, width, height, 0);
  frame.draw(kBlue);
  titleBox.setUp(boxX, boxY, boxWidth, 20, 0, 0);
  titleBox.draw(0);
  // The title's baseline sits 15 pixels below the box's top, centred on the box's middle. For
  // example, boxX 315 and width 180 centre it at x 405.
  shadowTextCenter(boxX + boxWidth / 2, boxY + 15, title);
}

void drawLines(const HelpPanelText& text, int x, int firstY, int spacing) {
  // Bounded by both lineCount and the array size, so a lineCount above kHelpPanelLineLimit never
  // reads past lines. A null entry leaves its slot blank, and the lines below keep their places.
  for (int i = 0; i < text.lineCount && i < kHelpPanelLineLimit; i++) {
    if (text.lines[i] != nullptr) {
      shadowTextCenter(x, firstY + spacing * i, text.lines[i]);
    }
  }
}

void drawAlleleDescription(Panel& box, int allele) {
  box.draw(0);
  for (int i = 0; i < kAlleleDescriptionLines; i++) {
    // The allele must be 0..15 to index alleleDescriptions.
    shadowTextLeft(355, 250 + 10 * i, alleleDescriptions[allele][i]);
  }
}

}  // namespace

void showHelpPanel(int topic) {
  if (topic < 0 || topic >= HELP_PANEL_TOPIC_COUNT) {
    return;
  }
  const HelpPanelText& text = helpPanelTopics[topic];
  const int x = text.x;
  const int y = text.y;
  const int n = text.lineCount;

  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  // The frame grows 15 pixels per line. Lines start at y+65, so the last of n lines is at
  // y+15n+50, and DONE goes 20 pixels below it, at y+15n+70. With n = 10 the frame is 255 high.
  drawTitledPanel(frame, titleBox, x, y, 360, 15 * n + 105, x + 90, y + 20, 180, text.title);
  drawLines(text, x + 180, y + 65, 15);
  Button done;
  done.setUp(x + 145, y + 15 * n + 70, "  DONE  ", 0);
  done.drawRaised();
  mouse.show();
  waitForNoButton();

  for (;;) {
    if (closingKeyTyped()) {
      break;
    }
    // Any left click closes the panel, but DONE is shown pressed only when the click lands on it.
    if (mouse.leftButtonDown()) {
      if (done.containsPointer()) {
        pressUntilReleased(done);
      }
      break;
    }
    if (mouse.rightButtonDown()) {
      break;
    }
  }
  waitForNoButton();
}

void showAlleleBrowser() {
  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  drawTitledPanel(frame, titleBox, 225, 15, 360, 320, 315, 35, 180, alleleBrowserIntroduction.title);
  drawLines(alleleBrowserIntroduction, 405, 80, 15);
  Button done;
  done.setUp(370, 300, "  DONE  ", 0);
  done.drawRaised();

  int allele = 0;
  mainScreen().alleleButtons[allele].moveTo(275, 250);
  mainScreen().alleleButtons[allele].drawRaised();
  shadowTextCenter(287, 245, "Allele:");
  shadowTextCenter(287, 290, "Click me!");
  Panel descriptionBox;
  descriptionBox.setUp(340, 235, 220, 50, 0, 1);
  drawAlleleDescription(descriptionBox, allele);
  mouse.show();
  waitForNoButton();

  for (;;) {
    if (closingKeyTyped()) {
      return;
    }
    // Unlike showHelpPanel, a left click away from DONE and the allele button does nothing here.
    if (mouse.leftButtonDown() && done.containsPointer()) {
      pressUntilReleased(done);
      return;
    }
    const int left = mouse.leftButtonDown();
    // The right button is ignored while the left one is down, so a click with both steps forward.
    const int right = left ? 0 : mouse.rightButtonDown();
    if ((left || right) && mainScreen().alleleButtons[allele].containsPointer()) {
      // Every allele in turn, none skipped: this is the list of all sixteen.
      allele = (allele + (left ? 1 : 15)) % 16;
      Button& shown = mainScreen().alleleButtons[allele];
      shown.moveTo(275, 250);
      shown.drawPressed();
      drawAlleleDescription(descriptionBox, allele);
      // Waits for release, so each click steps exactly one allele.
      waitForNoButton();
      shown.drawRaised();
    }
  }
}

void showFileHelp(int mode) {
  // Any mode other than 1 shows the loading help.
  const HelpPanelText& text = fileHelpTopics[mode == 1 ? 1 : 0];
  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  drawTitledPanel(frame, titleBox, 285, 50, 260, 12 * 10 + 70, 335, 70, 160, text.title);
  drawLines(text, 415, 113, 12);
  mouse.show();
  // Returns as soon as the buttons are up. Nothing waits for the panel to be dismissed.
  waitForNoButton();
}

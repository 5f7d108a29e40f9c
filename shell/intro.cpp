// runIntroduction: the pages, their answers, and the scene commands played between them.
#include "shell/intro.h"

#include "dialogs/panel_text.h"
#include "platform/keyboard.h"
#include "shell/help/help_panel.h"
#include "shell/main_screen.h"
#include "shell/screen_display.h"
#include "shell/startup.h"
#include "sim/world.h"
#include "widgets/button.h"
#include "widgets/mouse.h"

namespace {

constexpr int kPageX = 80;
constexpr int kPageY = 30;
constexpr int kPageWidth = 420;
constexpr int kKeyEscape = 27;
constexpr int kKeyEnter = 13;
constexpr int kKeySpace = 32;

int cellLeft(const IntroEntry& entry) {
  return 8 + 16 * entry.column;
}
int cellTop(const IntroEntry& entry) {
  return 14 + 16 * entry.row;
}

// The cell blinks slower and slower and ends lit.
void fadeCell(const IntroEntry& entry) {
  for (int k = 1; k <= 15; ++k) {
    fillCell16(entry.column, entry.row, 0);
    pauseMs(10 * k);
    fillCell16(entry.column, entry.row, entry.colour);
    pauseMs(160 - 10 * k);
  }
}

// Rings from the cell's centre: white ones growing out to `last`, each followed by a black one five
// pixels inside it that wipes the ring before.
void growingRing(int cx, int cy, int last, int whiteBelow) {
  for (int r = 5; r <= last; r += 2) {
    if (r < whiteBelow) {
      outlineCircle(cx, cy, r, 15, 3);
    }
    outlineCircle(cx, cy, r - 5, 0, 3);
    pauseMs(10);
  }
}

void deathOf(const IntroEntry& entry) {
  fadeCell(entry);
  const int cx = cellLeft(entry) + 8;
  const int cy = cellTop(entry) + 8;
  if (entry.colour == speciesColours[12]) {
    playEffect(eatPlantEffect, 255);
    for (int r = 16; r >= 1; --r) {
      outlineCircle(cx, cy, r, 0, 3);
      pauseMs(10);
    }
  } else if (entry.colour == 11) {
    playEffect(starveEffect, 255);
    growingRing(cx, cy, 15, 10);
  } else if (entry.colour == 4) {
    playEffect(eatMeatEffect, 255);
    growingRing(cx, cy, 23, 18);
  }
  fillCell16(entry.column, entry.row, 0);
  pauseMs(40);
}

// Two eyes and a smile in black, one pixel high each.
void drawFace(const IntroEntry& entry) {
  const int px = cellLeft(entry);
  const int py = cellTop(entry);
  fillBar(px + 5, py + 12, px + 10, py + 12, 0);
  fillBar(px + 4, py + 11, px + 11, py + 11, 0);
  fillBar(px + 2, py + 10, px + 5, py + 10, 0);
  fillBar(px + 10, py + 10, px + 13, py + 10, 0);
  fillBar(px + 2, py + 4, px + 4, py + 4, 0);
  fillBar(px + 11, py + 4, px + 13, py + 4, 0);
}

void drawGeneGrid() {
  shadowTextLeft(205, 275, "The");
  shadowTextLeft(205, 300, "Action");
  shadowTextLeft(205, 325, "Genes");
  shadowTextLeft(133, 235, "Friends");
  shadowTextLeft(130, 250, "0  1  2+");
  shadowTextLeft(60, 295, "Foes");
  shadowTextLeft(102, 270, "0");
  shadowTextLeft(102, 295, "1");
  shadowTextLeft(99, 320, "2+");
  for (int b = 0; b < 3; ++b) {
    for (int a = 0; a < 3; ++a) {
      Button& button = alleleButtons[introGenes[a + 3 * b]];
      button.moveTo(120 + 25 * a, 255 + 25 * b);
      button.drawRaised();
    }
  }
}

// Plays entries from `next` up to the end of the scene; returns the index after it.
int playScene(int next) {
  while (next < kIntroScriptLength && introScript[next].command != kEndOfScene) {
    playIntroEntry(introScript[next]);
    ++next;
  }
  return next < kIntroScriptLength ? next + 1 : next;
}

// The answer to page `page`: 1 go on, 0 break off. `buttons` are the page's buttons (YES and NO!, or
// CONTINUE).
int waitForAnswer(int page, Button* buttons, int buttonCount) {
  for (;;) {
    if (keyWaiting()) {
      const int key = keyRead();
      flushKeyboard();
      if (key == kKeyEscape) {
        return 0;
      }
      if (key == kKeyEnter || key == kKeySpace) {
        return 1;
      }
    }
    if (!mouse.leftButtonDown()) {
      continue;
    }
    for (int i = 0; i < buttonCount; ++i) {
      if (buttons[i].containsPointer()) {
        buttons[i].drawPressed();
        while (mouse.leftButtonDown()) {
        }
        buttons[i].drawRaised();
        // On the question page the second button is " NO! ".
        return page == 0 && i == 1 ? 0 : 1;
      }
    }
    if (page >= 3) {
      return 1;
    }
  }
}

// Draws page `page`, waits for the answer and removes the page again. 1 go on, 0 break off.
int showPage(int page) {
  const HelpText& text = introPages[page];
  int h = 15 * text.lineCount + 105;
  if (page <= 2) {
    h += 30;
  }
  mouse.hide();
  FramedPanel frame;
  Panel titleBox;
  drawBluePage(frame, titleBox, kPageX, kPageY, kPageWidth, h, 200, 50, 180);
  shadowTextCenter(290, 65, text.title);
  drawHelpLines(text, 290, 95, 15);
  if (page <= 2) {
    shadowTextCenter(290, h - 20, "(use the LEFT mouse button)");
  }
  Button buttons[2];
  int buttonCount = 1;
  if (page == 0) {
    buttons[0].setUp(200, h - 5, " YES ", 0);
    buttons[1].setUp(330, h - 5, " NO! ", 0);
    buttonCount = 2;
    shadowTextCenter(290, h + 10, "<choose>");
  } else {
    buttons[0].setUp(245, h - 5, " CONTINUE ", 0);
  }
  for (int i = 0; i < buttonCount; ++i) {
    buttons[i].drawRaised();
  }
  mouse.show();
  mouse.setShape(normalPointer);
  waitForNoButton();
  lastKey = 0;

  const int goOn = waitForAnswer(page, buttons, buttonCount);
  fillBar(kPageX, kPageY, kPageX + kPageWidth, h + kPageY, 0);
  return goOn;
}

}  // namespace

void playIntroEntry(const IntroEntry& entry) {
  switch (entry.command) {
    case 0:
      fillCell16(entry.column, entry.row, entry.colour);
      pauseMs(40);
      break;
    case 1:
      fillCell16(entry.column, entry.row, entry.colour);
      pauseMs(40);
      fillCell16(entry.column, entry.row, 0);
      break;
    case 2:
      deathOf(entry);
      break;
    case 3:
      fadeCell(entry);
      playEffect(spawnEffect, 255);
      pauseMs(40);
      break;
    case 4:
    case 5:
      fillCell16(entry.column, entry.row, entry.colour);
      drawFace(entry);
      pauseMs(40);
      if (entry.command == 5) {
        fillCell16(entry.column, entry.row, 0);
      }
      break;
    case 6:
      drawGeneGrid();
      break;
    case 7:
      fillBar(59, 225, 265, 330, 0);
      break;
    case 8:
      shadowTextRight(260, 275, "Metabolism =  66%");
      break;
    case 9:
      shadowTextRight(260, 295, "Spawn Threshold = 1150");
      break;
    default:
      break;
  }
}

void runIntroduction() {
  int next = 0;
  for (int page = 0; page < kIntroPageCount; ++page) {
    next = playScene(next);
    if (!showPage(page)) {
      demoMode = 0;
      redrawMainScreen(0);
      return;
    }
  }
  demoMode = 1;
}

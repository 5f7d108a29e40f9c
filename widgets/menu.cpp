// Menu titles and pull-down menus: drawing, tracking the pointer over the rows, and closing.
#include "widgets/menu.h"

#include <cstring>
#include <new>

#include "platform/graphics.h"
#include "widgets/mouse.h"

// Draws at once, so the graphics mode must already be set. The title is cut to kMenuTitleSize - 1
// characters.
void MenuTitle::setUp(int newX, int newY, int newNormalText, int newNormalFill, int newOpenText,
                      int newOpenFill, const char* title) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  normalText = static_cast<uint16_t>(newNormalText);
  normalFill = static_cast<uint16_t>(newNormalFill);
  openText = static_cast<uint16_t>(newOpenText);
  openFill = static_cast<uint16_t>(newOpenFill);
  std::strncpy(text, title, kMenuTitleSize - 1);
  text[kMenuTitleSize - 1] = '\0';
  drawNormal();
}

// The bar spans the text width plus 8 and 11 rows (y..y + 10). containsPointer tests these same
// bounds.
void MenuTitle::drawWith(int textColour, int fill) {
  waitForRetrace();
  mouse.hideForDrawing();
  gfxSetFillColor(fill);
  gfxBar(x, y, x + gfxTextWidth(text) + 8, y + 10);
  gfxSetColor(textColour);
  gfxSetTextJustify(kLeftText, kTopText);
  gfxOutTextXY(x + 4, y + 2, text);
  mouse.restoreAfterDrawing();
}

void MenuTitle::drawNormal() {
  drawWith(normalText, normalFill);
  normal = 1;
}

void MenuTitle::drawOpen() {
  drawWith(openText, openFill);
  normal = 0;
}

// readState is called first because the comparison uses the mouse.x and mouse.y fields it fills.
int MenuTitle::containsPointer() {
  mouse.readState();
  const int right = x + gfxTextWidth(text) + 8;
  return (x <= mouse.x && mouse.x <= right && y <= mouse.y && mouse.y <= y + 10) ? 1 : 0;
}

// Items are numbered from 1: newItems[1..newCount] are copied and slot 0 is skipped, so the
// caller's table needs newCount + 1 rows. Both saved images are dropped, so a close before any
// track restores nothing.
void PullDownMenu::setUp(int newX, int newY, int newCount, const char (*newItems)[kMenuItemSize]) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  width = kMenuWidth;
  // The item table has room for 79 entries.
  if (newCount < 0) {
    newCount = 0;
  }
  if (newCount > kMenuItemSlots - 1) {
    newCount = kMenuItemSlots - 1;
  }
  count = static_cast<uint16_t>(newCount);
  height = static_cast<uint16_t>(kMenuRowHeight * newCount);
  for (int i = 1; i <= newCount; ++i) {
    std::strncpy(items[i], newItems[i], kMenuItemSize - 1);
    items[i][kMenuItemSize - 1] = '\0';
  }
  selected = kNoMenuItem;
  open = 0;
  background.reset();
  highlight.reset();
}

// The highlight is XORed, so putting it twice at the same place restores the row. track relies on
// this to erase the old highlight.
void PullDownMenu::putHighlight(int atX, int atY) {
  if (highlight) {
    gfxPutImage(atX, atY, highlight.get(), kXorPut, highlightSize);
  }
}

int PullDownMenu::track() {
  const int w = width;
  const int h = height;
  open = 1;
  mouse.hideForDrawing();

  // The highlight is made on the hidden page, so the screen the user sees is not touched.
  gfxSetActivePage(1);
  gfxSetFillColor(15);
  gfxBar(10, 10, 88, 23);
  // A white 79 x 14 bar, captured from the hidden page, becomes the highlight: XORed on the menu
  // it inverts a row.
  highlightSize = gfxImageSize(10, 10, 88, 23);
  highlight.reset(new (std::nothrow) uint8_t[highlightSize]);
  if (highlight) {
    gfxGetImage(10, 10, 88, 23, highlight.get());
  }
  gfxSetActivePage(0);

  // The saved area includes the 10-pixel shadow margin that is drawn next, so close can put
  // everything back.
  backgroundSize = gfxImageSize(x, y, x + w + 10, y + h + 10);
  background.reset(new (std::nothrow) uint8_t[backgroundSize]);
  if (background) {
    gfxGetImage(x, y, x + w + 10, y + h + 10, background.get());
  }

  waitForRetrace();
  gfxSetFillColor(8);
  // The shadow, offset 10 pixels right and down in colour 8, is drawn before the white body that
  // covers most of it.
  gfxBar(x + 10, y + 10, x + w + 10, y + h + 10);
  gfxSetFillColor(15);
  gfxBar(x, y, x + w, y + h);
  gfxSetColor(0);
  gfxSetLineThickness(1);
  gfxSetWriteMode(kCopyPut);
  gfxRectangle(x, y, x + w, y + h);
  gfxSetTextJustify(kLeftText, kTopText);
  for (int i = 0; i < count; ++i) {
    gfxOutTextXY(x + 5, y + 4 + kMenuRowHeight * i, items[i + 1]);
  }
  highlightX = 0;
  highlightY = 0;
  mouse.restoreAfterDrawing();

  int released = 0;
  for (;;) {
    const int px = mouse.pointerX();
    const int py = mouse.pointerY();
    if (x <= px && px < x + w && y <= py && py < y + h) {
      // Rows 1..kMenuTrackRows are tested rather than count. A row is redrawn only when the
      // pointer enters a row other than the selected one.
      for (int k = 1; k <= kMenuTrackRows; ++k) {
        const int rowTop = y + kMenuRowHeight * (k - 1);
        if (rowTop <= py && py < rowTop + kMenuRowHeight && selected != k) {
          mouse.hideForDrawing();
          if (selected != kNoMenuItem) {
            putHighlight(highlightX, highlightY);
          }
          highlightX = static_cast<int16_t>(x + 1);
          highlightY = static_cast<int16_t>(rowTop + 1);
          putHighlight(highlightX, highlightY);
          selected = static_cast<uint16_t>(k);
          mouse.restoreAfterDrawing();
        }
      }
    } else if (selected != kNoMenuItem) {
      mouse.hideForDrawing();
      putHighlight(highlightX, highlightY);
      selected = kNoMenuItem;
      mouse.restoreAfterDrawing();
    }
    // Releasing the press that opened the menu over an item chooses it; elsewhere the menu stays open.
    if (!mouse.leftButtonDown() && !released) {
      released = 1;
      if (selected != kNoMenuItem) {
        break;
      }
    }
    // A second click chooses the highlighted item, or nothing outside the list.
    if (mouse.leftButtonDown() && released) {
      break;
    }
    // The right button cancels. The loop waits for its release so the same press is not seen again
    // by the caller.
    if (mouse.rightButtonDown()) {
      selected = kNoMenuItem;
      while (mouse.rightButtonDown()) {
      }
      break;
    }
  }
  // Returns the 1-based row, or kNoMenuItem. The menu stays on screen until close.
  return selected;
}

// Puts the saved background back over the menu and its shadow, then frees both images. If the
// background could not be allocated, the menu stays drawn.
void PullDownMenu::close() {
  mouse.hideForDrawing();
  open = 0;
  waitForRetrace();
  if (background) {
    gfxPutImage(x, y, background.get(), kCopyPut, backgroundSize);
  }
  background.reset();
  highlight.reset();
  selected = kNoMenuItem;
  mouse.restoreAfterDrawing();
}

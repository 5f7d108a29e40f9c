// The blue page, its lines and the mouse tests shared by the help pages, the hints and the control help.
#include "shell/help/help_panel.h"

#include <cstring>

#include "dialogs/panel_text.h"
#include "widgets/mouse.h"

namespace {

// The menu bar's titles whose menus a click may open at once (at y 0, as the main screen lays them out).
struct TitlePlace {
  int x;
  const char* text;
};
const TitlePlace kMenuOpeningTitles[] = {{16, "File"}, {80, "World"}, {154, "Life"}, {218, "Run"}};

}  // namespace

void drawBluePage(FramedPanel& frame, Panel& titleBox, int x, int y, int width, int height, int boxX,
                  int boxY, int boxWidth) {
  frame.setUp(x, y, width, height, 0);
  frame.draw(1);
  titleBox.setUp(boxX, boxY, boxWidth, 20, 0, 0);
  titleBox.draw(0);
}

void drawHelpLines(const HelpText& text, int x, int firstY, int spacing) {
  for (int i = 0; i < text.lineCount && i < kHelpLineLimit; ++i) {
    if (text.lines[i] != nullptr) {
      shadowTextCenter(x, firstY + spacing * i, text.lines[i]);
    }
  }
}

void waitForNoButton() {
  for (;;) {
    mouse.readState();
    if ((mouse.buttons & 3) == 0) {
      return;
    }
  }
}

int pointerOnMenuOpeningTitle() {
  const int x = mouse.pointerX();
  const int y = mouse.pointerY();
  for (const TitlePlace& title : kMenuOpeningTitles) {
    const int right = title.x + 8 * static_cast<int>(std::strlen(title.text)) + 8;
    if (x >= title.x && x <= right && y >= 0 && y <= 10) {
      return 1;
    }
  }
  return 0;
}

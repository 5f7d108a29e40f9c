// The message box with its flashing bar and two-tone beep, and the yes/no question built on it.
#include "shell/message_box.h"

#include <cstdio>
#include <cstring>

#include "dialogs/panel_text.h"
#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "shell/main_screen.h"
#include "widgets/mouse.h"

namespace {

// The bar lies over the top of the environment; the text is centred at x 300 with its bottom on
// the bar's lower edge.
constexpr int kBarLeft = 100;
constexpr int kBarTop = 18;
constexpr int kBarRight = 500;
constexpr int kBarBottom = 28;
constexpr int kTextX = 300;

// Off until setMessageEcho turns it on.
int echoMessages = 0;

void drawBar(int fill, const char* text) {
  fillBar(kBarLeft, kBarTop, kBarRight, kBarBottom, fill);
  mouse.hideForDrawing();
  gfxSetTextJustify(kCenterText, kBottomText);
  gfxSetColor(0);
  gfxOutTextXY(kTextX, kBarBottom, text);
  mouse.restoreAfterDrawing();
}

}  // namespace

void messageBox(const char* text) {
  if (echoMessages) {
    std::fprintf(stderr, "zoatrix: %s\n", text);
    // A file that cannot be found or read: which one, and where it was looked for.
    char where[3 * kMaxPathLength];
    // The text is compared by content, so only these exact texts add the line about the file
    // looked for.
    if (std::strcmp(text, kCantFindSimulationFile) == 0 || std::strcmp(text, kCantFindSpeciesFile) == 0) {
      describeLastLookup(where, sizeof where);
      std::fprintf(stderr, "zoatrix: %s\n", where);
    } else if (std::strcmp(text, kBadFileFormat) == 0) {
      describeLastLookup(where, sizeof where);
      std::fprintf(
          stderr, "zoatrix: %s: not a file of this program's format (or larger than any it writes)\n", where);
    }
  }
  // Each flash is white with 880 Hz for 100 ms, then red with 440 Hz for 25 ms; four give about
  // half a second and leave the bar red.
  for (int flash = 0; flash < 4; flash++) {
    drawBar(15, text);
    speakerSound(880);
    pauseMs(100);
    drawBar(4, text);
    speakerSound(440);
    pauseMs(25);
  }
  // Without this the last 440 Hz tone would go on sounding.
  speakerOff();
}

int askQuestion(const char* text) {
  messageBox(text);
  mouse.hide();
  // Only the low byte of the key is kept in lastKey.
  lastKey = static_cast<char>(keyRead());
  return lastKey == 'Y' || lastKey == 'y' ? 1 : 0;
}

void setMessageEcho(int on) {
  // Any nonzero value is stored as 1.
  echoMessages = on != 0 ? 1 : 0;
}

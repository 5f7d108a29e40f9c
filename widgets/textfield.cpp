// TextField: drawing, the caret and its blink, and the keys of the one-line editor.
#include "widgets/textfield.h"

#include <cstring>

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "widgets/mouse.h"

namespace {

constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kBackspace = 8;
constexpr int kExtendedPrefix = 0;
constexpr int kHomeScan = 71;
constexpr int kUpScan = 72;
constexpr int kLeftScan = 75;
constexpr int kRightScan = 77;
constexpr int kEndScan = 79;
constexpr int kDownScan = 80;
constexpr int kDeleteScan = 83;
// One byte of the buffer is kept for the terminating NUL.
constexpr int kMaxChars = kTextFieldBytes - 1;
constexpr uint32_t kBlinkTicks = 5;

// One blink reference for every field of the run.
int blinkStarted = 0;
// Shared by every field, so fields polled in turn step one common blink clock.
uint32_t blinkReference = 0;

// Moves the tail down one place together with its NUL: "abc" with at 1 moves "c" and the NUL over
// "b", giving "ac"; an at outside the text does nothing.
void removeAt(char* text, int at) {
  const int n = static_cast<int>(std::strlen(text));
  if (at >= 0 && at < n) {
    std::memmove(text + at, text + at + 1, static_cast<size_t>(n - at));
  }
}

}  // namespace

void errorBeep() {
  speakerSound(440);
  delayMs(100);
  speakerSound(880);
  delayMs(100);
  speakerOff();
}

// The next blink takes the tick count of that moment as its reference.
void resetCaretBlink() { blinkStarted = 0; }

int TextField::length() const { return static_cast<int>(std::strlen(text)); }

void TextField::setUp(int newX, int newY, int chars, int isUpperCase) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  // cursor counts characters from x (x + 2 is after the second), while caretX is a pixel column, x
  // - 1 plus 8 per character.
  cursor = x;
  // Eight pixels per character plus two: 10 characters give 82.
  width = static_cast<uint16_t>(8 * chars + 2);
  upperCase = static_cast<uint16_t>(isUpperCase);
  text[0] = '\0';
  escapePressed = 0;
  enterPressed = 0;
  upPressed = 0;
  downPressed = 0;
  eraseOnEmpty = 0;
  drawn = 0;
  textColour = 0;
  backColour = 7;
  caretX = static_cast<int16_t>(x - 1);
  caretShown = 1;
  fresh = 1;
}

void TextField::setColours(int newTextColour, int newBackColour) {
  textColour = static_cast<uint16_t>(newTextColour);
  backColour = static_cast<uint16_t>(newBackColour);
}

void TextField::setText(const char* s) {
  hideCaret();
  // The buffer holds 81 characters: a longer string is cut there.
  std::strncpy(text, s, kMaxChars);
  text[kMaxChars] = '\0';
  const int n = length();
  // The cursor is pulled back only when it lies past the new end: x = 100, cursor 110 and 4
  // characters give cursor 104 and caretX 131.
  if (x + n < cursor) {
    cursor = static_cast<int16_t>(x + n);
    caretX = static_cast<int16_t>(x + 8 * n - 1);
  }
}

void TextField::fillBox() {
  gfxSetFillColor(backColour);
  // y is the vertical centre of the text (draw centres it), so the box spans from 5 pixels above
  // it to 3 below.
  gfxBar(x - 2, y - 5, x + static_cast<int16_t>(width) + 2, y + 3);
}

void TextField::drawText() {
  gfxSetColor(textColour);
  gfxOutTextXY(x, y, text);
}

void TextField::draw() {
  mouse.hideForDrawing();
  fillBox();
  gfxSetTextJustify(kLeftText, kCenterTextV);
  waitForRetrace();
  drawText();
  drawn = 1;
  mouse.restoreAfterDrawing();
}

void TextField::moveTo(int newX, int newY) {
  const int shift = newX - x;
  // cursor and caretX are absolute, so both move by the same horizontal shift; nothing is redrawn.
  cursor = static_cast<int16_t>(cursor + shift);
  caretX = static_cast<int16_t>(caretX + shift);
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
}

static void caretLine(int column, int top, int bottom, int colour) {
  const GfxViewport saved = gfxGetViewport();
  mouse.hideForDrawing();
  // The full screen becomes the viewport so the caret's absolute coordinates land where they
  // should and are not cut by the caller's viewport, which is put back afterwards.
  gfxSetViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
  gfxSetWriteMode(kCopyPut);
  gfxSetColor(colour);
  gfxLine(column, top, column, bottom);
  gfxSetViewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
  mouse.restoreAfterDrawing();
}

void TextField::showCaret() { caretLine(caretX, y - 6, y + 3, textColour); }

void TextField::hideCaret() {
  caretLine(caretX, y - 6, y + 3, backColour);
  // Leaves copy mode and the text colour set, as the text drawing that follows a hidden caret
  // needs.
  gfxSetWriteMode(kCopyPut);
  gfxSetColor(textColour);
}

void TextField::showCaretIfShown() {
  if (caretShown) {
    showCaret();
  }
}

void TextField::blink() {
  const uint32_t now = tickCount();
  if (!blinkStarted) {
    blinkStarted = 1;
    blinkReference = now;
  }
  // Each elapsed interval flips the caret and restarts the interval from now.
  if (ticksElapsed(blinkReference, now) >= kBlinkTicks) {
    if (caretShown) {
      hideCaret();
      caretShown = 0;
    } else {
      showCaret();
      caretShown = 1;
    }
    blinkReference = now;
  }
}

void TextField::handleExtended(int code) {
  const int n = length();
  const int cap = capacity();
  switch (code) {
    case kHomeScan:
      hideCaret();
      cursor = x;
      caretX = static_cast<int16_t>(x - 1);
      showCaretIfShown();
      break;
    case kUpScan:
      upPressed = 1;
      break;
    case kDownScan:
      downPressed = 1;
      break;
    case kLeftScan:
      hideCaret();
      cursor = static_cast<int16_t>(cursor - 1 < x ? x : cursor - 1);
      caretX = static_cast<int16_t>(caretX - 8);
      // When the step reaches x or goes past it, the caret snaps back to x - 1, left of the text.
      if (caretX <= x) {
        caretX = static_cast<int16_t>(x - 1);
      }
      showCaretIfShown();
      break;
    case kRightScan:
      if (index() >= n) {
        break;
      }
      hideCaret();
      cursor = static_cast<int16_t>(cursor + 1 > x + cap ? x + cap : cursor + 1);
      caretX = static_cast<int16_t>(caretX + 8);
      // When cursor reaches x + cap, caretX is placed after the last character rather than
      // advanced by 8.
      if (cursor == x + cap) {
        caretX = static_cast<int16_t>(x + 8 * n - 1);
      }
      showCaretIfShown();
      break;
    case kEndScan:
      hideCaret();
      cursor = static_cast<int16_t>(n > cap ? x + cap : x + n);
      caretX = static_cast<int16_t>(x + 8 * n - 1);
      showCaretIfShown();
      break;
    case kDeleteScan:
      if (index() < n) {
        hideCaret();
        mouse.hideForDrawing();
        removeAt(text, index());
        fillBox();
        drawText();
        mouse.restoreAfterDrawing();
        showCaretIfShown();
      } else {
        errorBeep();
        // Delete on an empty field sets eraseOnEmpty, which ends edit.
        if (n == 0) {
          eraseOnEmpty = 1;
        }
      }
      break;
    default:
      break;
  }
}

void TextField::handleBackspace() {
  const int n = length();
  // With index() at or past the end and text present, the last character is dropped and the box
  // cleared; poll redraws the shorter text after this returns.
  if (index() >= n && n > 0) {
    hideCaret();
    mouse.hideForDrawing();
    text[n - 1] = '\0';
    waitForRetrace();
    fillBox();
    mouse.restoreAfterDrawing();
    cursor = static_cast<int16_t>(x + n - 1);
    caretX = static_cast<int16_t>(caretX - 8);
    showCaretIfShown();
  } else if (cursor == x) {
    errorBeep();
    if (n == 0) {
      eraseOnEmpty = 1;
    }
  } else {
    hideCaret();
    mouse.hideForDrawing();
    waitForRetrace();
    fillBox();
    removeAt(text, index() - 1);
    drawText();
    mouse.restoreAfterDrawing();
    cursor = static_cast<int16_t>(cursor - 1);
    caretX = static_cast<int16_t>(caretX - 8);
    showCaretIfShown();
  }
}

void TextField::handleCharacter(int k) {
  const int n = length();
  // The buffer's 81 characters bound a field set up wider than that.
  if (n >= capacity() || n >= kMaxChars) {
    errorBeep();
    return;
  }
  if (upperCase == 1 && k >= 'a' && k <= 'z') {
    k = k - 'a' + 'A';
  }
  hideCaret();
  const int at = index();
  // Appending needs no clearing, as the old text stays under the new; inserting shifts the tail
  // and its NUL (n - at + 1 bytes) and clears the box, so "ac" with at 1 and k 'b' becomes "abc".
  if (at >= n) {
    text[n] = static_cast<char>(k);
    text[n + 1] = '\0';
  } else {
    std::memmove(text + at + 1, text + at, static_cast<size_t>(n - at + 1));
    text[at] = static_cast<char>(k);
    mouse.hideForDrawing();
    fillBox();
    mouse.restoreAfterDrawing();
  }
  cursor = static_cast<int16_t>(cursor + 1);
  caretX = static_cast<int16_t>(caretX + 8);
  showCaretIfShown();
}

void TextField::poll() {
  if (!drawn) {
    draw();
  }
  gfxSetColor(textColour);
  // The caret blinks on every call, whether or not a key is waiting.
  blink();
  if (!keyWaiting()) {
    return;
  }
  const int k = keyRead();
  // On the first key since setUp, an ordinary character other than space redraws the caret before
  // it is handled.
  if (fresh == 1 && k != kEnter && k != kEscape && k != kExtendedPrefix && k != ' ' && k != kBackspace &&
      caretShown == 1) {
    showCaret();
  }
  fresh = 0;
  if (k == kEnter || k == kEscape) {
    // Neither changes nor redraws the text.
    if (k == kEscape) {
      escapePressed = 1;
    } else {
      enterPressed = 1;
    }
    return;
  }
  if (k == kExtendedPrefix) {
    // Extended keys arrive as a 0 followed by a scan code, which this second read takes.
    handleExtended(keyRead());
  } else if (k == kBackspace) {
    handleBackspace();
  } else {
    handleCharacter(k);
  }
  // Every edited line is redrawn here over the box the handlers may have cleared.
  gfxSetTextJustify(kLeftText, kCenterTextV);
  waitForRetrace();
  mouse.hideForDrawing();
  drawText();
  mouse.restoreAfterDrawing();
}

void TextField::edit() {
  escapePressed = 0;
  enterPressed = 0;
  upPressed = 0;
  downPressed = 0;
  eraseOnEmpty = 0;
  // The loop ends on Escape, Enter, Up, Down, an erase on an empty field, or the left button held
  // alone.
  do {
    poll();
  } while (!escapePressed && !enterPressed && !upPressed && !downPressed && !eraseOnEmpty &&
           !mouse.leftButtonDown());
  // Only the drawing is removed; caretShown keeps its value.
  if (caretShown == 1) {
    hideCaret();
  }
}

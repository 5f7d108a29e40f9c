// TextField: the one-line text editor with a blinking caret (names, file names, lab notes lines).
#pragma once

#include <cstdint>

constexpr int kTextFieldBytes = 82;  // up to 81 characters and the NUL

class TextField {
 public:
  void setUp(int newX, int newY, int chars, int isUpperCase);
  void setColours(int newTextColour, int newBackColour);
  void setText(const char* s);  // does not draw
  void draw();                   // the box and the text
  void moveTo(int newX, int newY);  // takes the field with its cursor and caret; does not draw
  // Polls until Enter, Escape, Up, Down, an erase on the empty field, or a left click; then hides the caret.
  void edit();
  void poll();  // one step: draw if not drawn, blink, handle at most one key

  int atStart() const { return cursor == x ? 1 : 0; }
  int capacity() const { return (static_cast<int16_t>(width) - 2) / 8; }
  int length() const;
  int index() const { return cursor - x; }

  int16_t x = 0;         // left pixel of the text
  int16_t y = 0;         // vertical centre line of the text
  int16_t cursor = 0;    // x + insertion index
  uint16_t width = 2;    // 8 x capacity + 2
  uint16_t upperCase = 0;
  char text[kTextFieldBytes] = {};
  uint16_t drawn = 0;
  uint16_t escapePressed = 0;
  uint16_t enterPressed = 0;
  uint16_t upPressed = 0;
  uint16_t downPressed = 0;
  uint16_t eraseOnEmpty = 0;
  uint16_t textColour = 0;
  uint16_t backColour = 7;
  uint16_t fresh = 0;
  int16_t caretX = 0;  // pixel column of the caret line
  uint16_t caretShown = 0;

 private:
  void showCaret();
  void hideCaret();
  void showCaretIfShown();
  void fillBox();
  void drawText();
  void blink();
  void handleExtended(int code);
  void handleBackspace();
  void handleCharacter(int k);
};

// The two tones of a refused key, 440 Hz then 880 Hz, 100 ms each.
void errorBeep();
// Starts the caret blink afresh: the next poll of any field takes the current tick as its reference.
void resetCaretBlink();

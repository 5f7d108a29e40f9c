// Turning SDL keyboard events into BIOS keystrokes (ASCII code, or 0 and a scan code for extended keys).
#pragma once

#include <SDL.h>

#include <cstdint>

// One keystroke as the BIOS keyboard service delivered it: a printable key or Enter, Escape, Backspace, Tab
// has its ASCII code in ascii; an extended key has ascii 0 and its scan code in scan (F1..F10 59..68,
// Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn 81, Insert 82, Delete 83).
struct BiosKeystroke {
  uint8_t ascii;
  uint8_t scan;
};

// The keystroke of a key press (SDL_KEYDOWN, auto-repeats included) that is not text: Enter, Escape,
// Backspace, Tab, Shift+Tab and the extended keys. Returns 1 and fills *out, or 0 when the press gives no
// keystroke here (printable keys arrive as text through sdlTextToBios; modifiers, F11 and unknown keys
// give nothing). Returns 2 and fills *out for a keypad key whose cursor-block meaning holds only while
// Num Lock is off: the caller keeps it back and drops it when the same press also brings text (the
// Num Lock state in a key event can lag behind the key that toggled it).
int sdlKeyToBios(SDL_Keycode key, uint16_t mod, BiosKeystroke* out);

// The keystrokes of a text-input event (the user's layout and shift state already applied): one per
// printable ASCII character 32..126, in order; other characters are skipped (the 8x8 screen font and the
// program's text handling know ASCII only). Writes at most capacity keystrokes; returns how many.
int sdlTextToBios(const char* utf8, BiosKeystroke* out, int capacity);

// 1 when the key press is the host's fullscreen toggle (F11, or Alt+Enter), which the program never sees.
int sdlKeyTogglesFullscreen(SDL_Keycode key, uint16_t mod);

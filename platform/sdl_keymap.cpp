// Turning SDL keyboard events into BIOS keystrokes.
#include "platform/sdl_keymap.h"

namespace {

struct KeyEntry {
  SDL_Keycode key;
  uint8_t ascii;
  uint8_t scan;
};

// Keys that never produce text but do produce a keystroke, with the BIOS codes of a PC keyboard.
constexpr KeyEntry kKeys[] = {
    {SDLK_RETURN, 13, 28}, {SDLK_KP_ENTER, 13, 28}, {SDLK_ESCAPE, 27, 1},   {SDLK_BACKSPACE, 8, 14},
    {SDLK_TAB, 9, 15},     {SDLK_F1, 0, 59},        {SDLK_F2, 0, 60},       {SDLK_F3, 0, 61},
    {SDLK_F4, 0, 62},      {SDLK_F5, 0, 63},        {SDLK_F6, 0, 64},       {SDLK_F7, 0, 65},
    {SDLK_F8, 0, 66},      {SDLK_F9, 0, 67},        {SDLK_F10, 0, 68},      {SDLK_HOME, 0, 71},
    {SDLK_UP, 0, 72},      {SDLK_PAGEUP, 0, 73},    {SDLK_LEFT, 0, 75},     {SDLK_RIGHT, 0, 77},
    {SDLK_END, 0, 79},     {SDLK_DOWN, 0, 80},      {SDLK_PAGEDOWN, 0, 81}, {SDLK_INSERT, 0, 82},
    {SDLK_DELETE, 0, 83},
};

// The keypad's second meanings while Num Lock is off (with Num Lock on its digits arrive as text).
constexpr KeyEntry kKeypad[] = {
    {SDLK_KP_7, 0, 71}, {SDLK_KP_8, 0, 72}, {SDLK_KP_9, 0, 73}, {SDLK_KP_4, 0, 75}, {SDLK_KP_6, 0, 77},
    {SDLK_KP_1, 0, 79}, {SDLK_KP_2, 0, 80}, {SDLK_KP_3, 0, 81}, {SDLK_KP_0, 0, 82}, {SDLK_KP_PERIOD, 0, 83},
};

}  // namespace

int sdlKeyToBios(SDL_Keycode key, uint16_t mod, BiosKeystroke* out) {
  if (sdlKeyTogglesFullscreen(key, mod)) {
    return 0;
  }
  if (key == SDLK_TAB && (mod & KMOD_SHIFT)) {
    *out = {0, 15};  // Shift+Tab is an extended key on a PC
    return 1;
  }
  for (const KeyEntry& entry : kKeys) {
    if (entry.key == key) {
      *out = {entry.ascii, entry.scan};
      return 1;
    }
  }
  if (!(mod & KMOD_NUM)) {
    for (const KeyEntry& entry : kKeypad) {
      if (entry.key == key) {
        *out = {entry.ascii, entry.scan};
        return 2;
      }
    }
  }
  return 0;
}

int sdlTextToBios(const char* utf8, BiosKeystroke* out, int capacity) {
  int count = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0; ++p) {
    // Bytes of a multi-byte character are all >= 128, so they are skipped with it.
    if (*p >= 32 && *p <= 126 && count < capacity) {
      out[count] = {*p, 0};
      ++count;
    }
  }
  return count;
}

int sdlKeyTogglesFullscreen(SDL_Keycode key, uint16_t mod) {
  if (key == SDLK_F11) {
    return 1;
  }
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (mod & KMOD_ALT)) {
    return 1;
  }
  return 0;
}

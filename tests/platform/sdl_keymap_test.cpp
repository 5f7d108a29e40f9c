// SDL key and text events turned into BIOS keystrokes.
#include "platform/sdl_keymap.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase {
  SDL_Keycode key;
  uint16_t mod;
  int gives;
  uint8_t ascii;
  uint8_t scan;
};

constexpr KeyCase kKeyCases[] = {
    {SDLK_RETURN, KMOD_NONE, 1, 13, 28},
    {SDLK_KP_ENTER, KMOD_NUM, 1, 13, 28},
    {SDLK_ESCAPE, KMOD_NONE, 1, 27, 1},
    {SDLK_BACKSPACE, KMOD_NONE, 1, 8, 14},
    {SDLK_TAB, KMOD_NONE, 1, 9, 15},
    {SDLK_TAB, KMOD_LSHIFT, 1, 0, 15},
    {SDLK_F1, KMOD_NONE, 1, 0, 59},
    {SDLK_F10, KMOD_NONE, 1, 0, 68},
    {SDLK_HOME, KMOD_NONE, 1, 0, 71},
    {SDLK_UP, KMOD_NONE, 1, 0, 72},
    {SDLK_PAGEUP, KMOD_NONE, 1, 0, 73},
    {SDLK_LEFT, KMOD_NONE, 1, 0, 75},
    {SDLK_RIGHT, KMOD_NONE, 1, 0, 77},
    {SDLK_END, KMOD_NONE, 1, 0, 79},
    {SDLK_DOWN, KMOD_LSHIFT, 1, 0, 80},
    {SDLK_PAGEDOWN, KMOD_NONE, 1, 0, 81},
    {SDLK_INSERT, KMOD_NONE, 1, 0, 82},
    {SDLK_DELETE, KMOD_NONE, 1, 0, 83},
    // The keypad is a cursor block while Num Lock is off and gives digits (as text) while it is on.
    // (kept back by the host: 2, in case the press brings text after all).
    {SDLK_KP_8, KMOD_NONE, 2, 0, 72},
    {SDLK_KP_PERIOD, KMOD_NONE, 2, 0, 83},
    {SDLK_KP_8, KMOD_NUM, 0, 0, 0},
    // Printable keys come as text; fullscreen toggles, modifiers and keys the PC lacked give nothing.
    {SDLK_a, KMOD_NONE, 0, 0, 0},
    {SDLK_SPACE, KMOD_NONE, 0, 0, 0},
    {SDLK_F11, KMOD_NONE, 0, 0, 0},
    {SDLK_RETURN, KMOD_LALT, 0, 0, 0},
    {SDLK_LSHIFT, KMOD_LSHIFT, 0, 0, 0},
    {SDLK_F12, KMOD_NONE, 0, 0, 0},
};

TEST(SdlKeymap, KeyPressesGiveTheBiosCodes) {
  for (const KeyCase& c : kKeyCases) {
    BiosKeystroke out{99, 99};
    int gives = sdlKeyToBios(c.key, c.mod, &out);
    EXPECT_EQ(gives, c.gives) << SDL_GetKeyName(c.key) << " mod " << c.mod;
    if (gives != 0 && gives == c.gives) {
      EXPECT_EQ(out.ascii, c.ascii) << SDL_GetKeyName(c.key);
      EXPECT_EQ(out.scan, c.scan) << SDL_GetKeyName(c.key);
    }
  }
}

TEST(SdlKeymap, FullscreenToggles) {
  EXPECT_EQ(sdlKeyTogglesFullscreen(SDLK_F11, KMOD_NONE), 1);
  EXPECT_EQ(sdlKeyTogglesFullscreen(SDLK_RETURN, KMOD_RALT), 1);
  EXPECT_EQ(sdlKeyTogglesFullscreen(SDLK_KP_ENTER, KMOD_LALT), 1);
  EXPECT_EQ(sdlKeyTogglesFullscreen(SDLK_RETURN, KMOD_NONE), 0);
  EXPECT_EQ(sdlKeyTogglesFullscreen(SDLK_F10, KMOD_LALT), 0);
}

TEST(SdlKeymap, TextKeepsPrintableAsciiInOrder) {
  BiosKeystroke out[8];
  ASSERT_EQ(sdlTextToBios("A~ z", out, 8), 4);
  EXPECT_EQ(out[0].ascii, 'A');
  EXPECT_EQ(out[1].ascii, '~');
  EXPECT_EQ(out[2].ascii, ' ');
  EXPECT_EQ(out[3].ascii, 'z');
  // A layout's non-ASCII characters (here ü, € and an emoji) are skipped whole, never split into bytes.
  ASSERT_EQ(sdlTextToBios("\xC3\xBCx\xE2\x82\xAC\xF0\x9F\x98\x80y", out, 8), 2);
  EXPECT_EQ(out[0].ascii, 'x');
  EXPECT_EQ(out[1].ascii, 'y');
  // Never more than the capacity.
  EXPECT_EQ(sdlTextToBios("abcdefghij", out, 3), 3);
  EXPECT_EQ(sdlTextToBios("", out, 3), 0);
}

}  // namespace

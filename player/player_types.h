// The records the player shares between its decoder and its machine: the screen, clock, keyboard and codes.
#pragma once

#include <cstdint>

// Results of opening an animation, reading a frame and opening the machine: 0 is success.
constexpr int kFlicNoMemory = -2;     // the buffer for a frame cannot be allocated
constexpr int kFlicNotFlic = -3;      // the magic is neither AF11h nor AF12h
constexpr int kFlicBadFrame = -4;     // a frame header's type is not F1FAh
constexpr int kFlicCantOpen = -5;     // the file cannot be opened
constexpr int kFlicReadFailed = -6;   // a read fails (also: a frame larger than the rest of the file)
constexpr int kFlicNoScreen = -7;     // the screen cannot be set up
constexpr int kFlicKeyPressed = -10;  // a key ended playback: not an error

// The 320 x 200, 256-colour screen as the decoder draws on it. Pixel (x, y) is the byte at
// pixels + y * width + x and holds a palette index; palette holds 256 entries of red, green and blue, each
// 0..63. The decoder may be given any such memory (the tools decode into their own buffers).
struct PlayerScreen {
  uint8_t* pixels;       // screen memory
  uint8_t* palette;      // 768 bytes: the DAC's registers
  int16_t width;         // 320: pixels per row, also the row length in memory
  int16_t height;        // 200
  int16_t previousMode;  // the video mode in force before open
  int16_t open;          // 1 while the 256-colour mode is set
};

// The fine clock: rate units are one second.
struct PlayerClock {
  uint32_t rate;  // 4608
};

// The last key seen.
struct PlayerKeyboard {
  uint8_t keyChar;   // its ASCII code
  uint16_t keyCode;  // scan code in the high byte, ASCII code in the low byte
};

struct PlayerMachine {
  PlayerScreen screen;
  PlayerClock clock;
  PlayerKeyboard keyboard;
};

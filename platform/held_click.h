// How long a quick click stays down for the program: a press and release that reach the window host
// together (a tap, a click of a few milliseconds) must still be seen by a program that polls "is the
// button down now?" once in each pass of its waiting loop.
#pragma once

#include <cstdint>

// A quick click is held down at least this long (µs of host time) ...
constexpr uint64_t kMinimumPressMicros = 40000;
// ... and for at least this many reads of the keyboard and mouse by the program after the press, so that
// a program kept from the processor for a while still makes a whole pass of its loop (the main screen
// reads about 20 times a pass) before the button goes up. It stays below the reads of the first wait of a
// held value arrow (50), so that a tap on an arrow steps once.
constexpr uint64_t kMinimumPressReads = 40;

struct HeldClick {
  uint64_t pressedAt;   // host time of the press
  uint64_t readsAtPress;  // the program's input reads at the press
  int releasePending;   // the button came up, but the program may not have seen the press yet
};

// The button went down at nowMicros after `reads` input reads.
void heldClickPress(HeldClick* click, uint64_t nowMicros, uint64_t reads);
// The button came up: 1 when the program may see it up now, 0 when the release is held back.
int heldClickRelease(HeldClick* click, uint64_t nowMicros, uint64_t reads);
// 1 when a held-back release is due now (and clears it); 0 while it is still held, or none is held.
int heldClickReleaseDue(HeldClick* click, uint64_t nowMicros, uint64_t reads);

// The player's machine: the 256-colour screen, the fine clock and the key test, opened before an animation
// plays and closed after it, so the program always ends on the screen and timer it started with.
#pragma once

#include <cstdint>

#include "player/player_types.h"

// Clears the record, opens the keyboard, the clock and the screen: 0, or -7 when the screen cannot be set
// up (the clock and keyboard are closed again then).
int openMachine(PlayerMachine& machine);
// Closes the screen, the clock and the keyboard, in that order.
void closeMachine(PlayerMachine& machine);

// Sets the 320 x 200, 256-colour mode: 0, or -7 when the mode did not take (the previous mode is set again).
int openScreen(PlayerScreen& screen);
// Only when open: the previous mode again, and the record cleared.
void closeScreen(PlayerScreen& screen);
// One palette entry, components 0..63 (higher values count by their low six bits).
void setPaletteEntry(PlayerScreen& screen, int index, int red, int green, int blue);
// The decoder drew on the screen: it is presented again at the host's next refresh.
void screenDrawn(PlayerScreen& screen);

int openClock(PlayerClock& clock);  // rate <- 4608; 0
void closeClock(PlayerClock& clock);
uint32_t clockNow(const PlayerClock& clock);  // clock units (rate a second); lets the host service itself

// 1 when a keystroke waits (copied into the record and left in the buffer), else 0.
int keyWaiting(PlayerKeyboard& keyboard);
// Takes the keystroke out of the buffer (waiting for one), copies it into the record, returns its character.
int readKey(PlayerKeyboard& keyboard);

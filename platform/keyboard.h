// The BIOS keyboard buffer: 15 keystrokes, the oldest first. A keystroke that arrives while the buffer is
// full is dropped (and the host beeps, as the BIOS did).
// Printable keys arrive as their ASCII codes as typed; Enter 13, Escape 27, Backspace 8, Tab 9; extended keys
// as 0 followed, at the next read, by the scan code: F1..F10 59..68, Home 71, Up 72, PgUp 73, Left 75,
// Right 77, End 79, Down 80, PgDn 81, Insert 82, Delete 83.
// Every call lets the host service itself first.
#pragma once

int keyWaiting();  // 1 when a keystroke (or the second half of an extended one) is waiting
int keyRead();     // waits for a keystroke; returns its ASCII code, or 0 and then the scan code

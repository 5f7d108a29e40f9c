// Time as the DOS program saw it. On the headless host both clocks are virtual and start from fixed values.
#pragma once

#include <cstdint>

// The BIOS tick count: 18.2065 ticks a second since local midnight (wraps at 1573040, as the BIOS did).
uint32_t tickCount();
// The sound kit's millisecond countdown, ticking at about 300 Hz (3.3 ms): countdownStart(n) sets it to n ms,
// countdownRunning() answers 1 until the first countdown tick that takes it below zero.
void countdownStart(int ms);
int countdownRunning();
// Waits about ms milliseconds while the host services itself (a DOS delay()).
void delayMs(int ms);
// A service point for code that would poll the VGA retrace bit: lets the host service itself, never waits.
void serviceRetrace();

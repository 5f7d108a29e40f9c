// When the SDL host presents: at most one frame in each refresh period of the display, counted on the host
// clock like the VGA's retrace, and only when the picture changed.
#pragma once

#include <cstdint>

struct PresentPacer {
  uint64_t refreshHz;   // the display's rate (the VGA's 70 Hz when the display does not say)
  uint64_t lastPeriod;  // the refresh period of the last presentation
  int presentedOnce;    // 0 until the first presentation (which is always due)
};

// Starts counting for a display of refreshHz (0: unknown, or above 70 Hz: the VGA's 70 Hz).
void pacerReset(PresentPacer* pacer, int refreshHz);
// 1 when a changed picture may be presented at nowMicros: no frame has been presented in its period yet.
// A run's flips come just after the 70 Hz period boundaries (each a little late, as sleeps overshoot), so
// every flip falls in a new period and each tick's frame is shown.
int pacerDue(const PresentPacer* pacer, uint64_t nowMicros);
// Records a presentation at nowMicros.
void pacerPresented(PresentPacer* pacer, uint64_t nowMicros);

// Seconds since this process started (from /proc; 10 ms steps), or -1 when unknown. With ZOA_TIMING set
// in the environment the host reports when its first picture reached the window.
double secondsSinceProcessStart();

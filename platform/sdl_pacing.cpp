// When the SDL host presents: at most one frame in each refresh period of the display.
#include "platform/sdl_pacing.h"

#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr int kVgaRefreshHz = 70;

uint64_t periodOf(const PresentPacer* pacer, uint64_t nowMicros) {
  return nowMicros * pacer->refreshHz / 1000000;
}

}  // namespace

void pacerReset(PresentPacer* pacer, int refreshHz) {
  if (refreshHz <= 0 || refreshHz > kVgaRefreshHz) {
    refreshHz = kVgaRefreshHz;  // never faster than the VGA: the program was paced for it
  }
  pacer->refreshHz = static_cast<uint64_t>(refreshHz);
  pacer->lastPeriod = 0;
  pacer->presentedOnce = 0;
}

int pacerDue(const PresentPacer* pacer, uint64_t nowMicros) {
  return (!pacer->presentedOnce || periodOf(pacer, nowMicros) != pacer->lastPeriod) ? 1 : 0;
}

void pacerPresented(PresentPacer* pacer, uint64_t nowMicros) {
  pacer->lastPeriod = periodOf(pacer, nowMicros);
  pacer->presentedOnce = 1;
}

double secondsSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start in clock ticks after boot, on the clock CLOCK_BOOTTIME counts.
  std::FILE* f = std::fopen("/proc/self/stat", "r");
  if (f == nullptr) {
    return -1;
  }
  char text[1024];
  size_t n = std::fread(text, 1, sizeof text - 1, f);
  std::fclose(f);
  text[n] = 0;
  const char* p = std::strrchr(text, ')');  // the command name may hold spaces
  if (p == nullptr) {
    return -1;
  }
  unsigned long long start = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                  &start) != 1) {
    return -1;
  }
  struct timespec now;
  clock_gettime(CLOCK_BOOTTIME, &now);
  double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
         static_cast<double>(start) / ticks;
}

// When the SDL host presents: at most one frame in each refresh period of the display.
#include "platform/sdl_pacing.h"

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

// The BIOS tick count, the sound kit's 300 Hz millisecond countdown, delays and the retrace service point.
#include "platform/clock.h"

#include "platform/host_internal.h"

constexpr uint32_t kTicksPerDay = 1573040;  // the BIOS count wraps at midnight
// A countdown started within this long of the end of the previous one counts as started at once after it;
// a host that noticed that end later than this is not forgiven the delay (see countdownStart).
constexpr uint64_t kChainedCountdownMicros = 20000;

// 300 Hz countdown ticks, counted in thirds of a microsecond so that a tick is exactly 10000 units.
static uint64_t countdownIndex(uint64_t micros) {
  return micros * 3 / 10000;
}

// BIOS ticks since the host opened.
static uint64_t tickIndex(uint64_t micros) {
  return micros * 182065 / 10000000000ull;
}

uint32_t tickCount() {
  platformPoll();
  if (gHost == nullptr) {
    return gMachine.startTicks;
  }
  uint64_t index = tickIndex(gHost->nowMicros());
  gMachine.tickReadIndex = index + 1;
  uint64_t ticks = gMachine.startTicks + index;
  return static_cast<uint32_t>(ticks % kTicksPerDay);
}

int tickUnseen(uint64_t nowMicros) {
  return (gMachine.tickReadIndex != 0 && gMachine.tickReadIndex == tickIndex(nowMicros)) ? 1 : 0;
}

static uint64_t tickStart(uint64_t index) {
  return (index * 10000000000ull + 182064) / 182065;
}

uint64_t nextTickMicros(uint64_t nowMicros) {
  return tickStart(tickIndex(nowMicros) + 1);
}

uint64_t tickStartMicros(uint64_t nowMicros) {
  return tickStart(tickIndex(nowMicros));
}

void countdownStart(int ms) {
  platformService();
  uint64_t now = gHost != nullptr ? gHost->nowMicros() : 0;
  uint64_t start = now;
  if (gHost != nullptr && gHost->wakesLate() && gMachine.countdownLateMicros != 0 &&
      now - gMachine.countdownNoticedAt < kChainedCountdownMicros) {
    // The program starts this countdown straight after the last one ran out, as a loop of pauses does,
    // but the host's wait for that end came late: count from where the program would have been, so that
    // a series of pauses (a held arrow's repeats) lasts as long on a busy machine as on a quiet one.
    start = now - gMachine.countdownLateMicros;
  }
  gMachine.countdownLateMicros = 0;
  gMachine.countdownUnits = static_cast<int64_t>(ms < 0 ? 0 : ms) * 3000;
  gMachine.countdownTickIndex = countdownIndex(start);
  gMachine.countdownActive = 1;
}

int countdownRunning() {
  platformPoll();
  if (!gMachine.countdownActive || gHost == nullptr) {
    return 0;
  }
  uint64_t index = countdownIndex(gHost->nowMicros());
  int64_t left = gMachine.countdownUnits - static_cast<int64_t>(index - gMachine.countdownTickIndex) * 10000;
  if (left < 0) {
    uint64_t now = gHost->nowMicros();
    uint64_t end = countdownEndMicros();
    gMachine.countdownLateMicros = now > end ? (now - end < kChainedCountdownMicros ? now - end : 0) : 0;
    gMachine.countdownNoticedAt = now;
    gMachine.countdownActive = 0;
    gMachine.countdownEndedSincePoll = 1;
    return 0;
  }
  return 1;
}

uint64_t countdownEndMicros() {
  if (!gMachine.countdownActive) {
    return UINT64_MAX;
  }
  // The first 300 Hz tick that takes the count below zero, and the first microsecond of that tick.
  uint64_t endTick = gMachine.countdownTickIndex + static_cast<uint64_t>(gMachine.countdownUnits) / 10000 + 1;
  return (endTick * 10000 + 2) / 3;
}

void delayMs(int ms) {
  if (gHost == nullptr || ms <= 0) {
    return;
  }
  uint64_t end = gHost->nowMicros() + static_cast<uint64_t>(ms) * 1000;
  for (;;) {
    gHost->pump();
    uint64_t now = gHost->nowMicros();
    if (now >= end) {
      break;
    }
    uint64_t step = end - now < 2000 ? end - now : 2000;  // short sleeps keep the window responsive
    gHost->sleepMicros(step);
  }
}

void serviceRetrace() {
  platformService();
  if (gHost != nullptr) {
    gHost->pollStep();
  }
}

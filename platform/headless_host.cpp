// The headless host: virtual clocks from fixed values, scripted input, screens to PNG, audio into memory.
#include "platform/headless_host.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "platform/audio.h"
#include "platform/host_internal.h"

constexpr uint64_t kPollStepMicros = 50;    // virtual time every input poll takes
constexpr uint64_t kIdleStepMicros = 1000;  // virtual time an empty poll lets pass
// A program that lets this much virtual time pass without reading the mouse or the keyboard while a script
// plays has stopped listening to its user: the run ends with a message instead of playing the rest of the
// script to nobody.
constexpr uint64_t kInputWatchdogMicros = 60ull * 1000000ull;

static uint64_t limitMicros = 0;  // 0: not set by a test; the default applies
static uint64_t limitPolls = 500000000ull;
static volatile std::sig_atomic_t interrupted = 0;

static void onInterrupt(int) {
  interrupted = 1;
}

void headlessSetLimits(uint64_t virtualMicros, uint64_t polls) {
  limitMicros = virtualMicros;
  limitPolls = polls;
}

static uint64_t defaultLimitMicros() {
  const char* env = std::getenv("ZOA_HEADLESS_LIMIT_SECONDS");
  if (env != nullptr) {
    char* end = nullptr;
    unsigned long long s = std::strtoull(env, &end, 10);
    if (end != env && *end == 0 && s > 0) {
      return s * 1000000ull;
    }
  }
  return 3600ull * 1000000ull;
}

namespace {

class HeadlessHost : public Host {
 public:
  int open(const HostOptions&) override {
    now_ = 0;
    lastInputPoll_ = 0;
    inputReadsSeen_ = gMachine.inputReads;
    polls_ = 0;
    renderedFrames_ = 0;
    interrupted = 0;
    struct sigaction sa = {};
    sa.sa_handler = onInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, &oldInterrupt_);
    return 0;
  }

  void close() override { sigaction(SIGINT, &oldInterrupt_, nullptr); }

  void pump() override {
    if (interrupted) {
      interrupted = 0;
      hostEndProgram(0);  // like switching the PC off: nothing is saved
    }
    runScript();
  }

  uint64_t nowMicros() override { return now_; }

  void sleepMicros(uint64_t us) override {
    uint64_t target = now_ + us;
    for (;;) {
      runScript();
      if (now_ >= target) {
        break;
      }
      uint64_t next = scriptActive() ? scriptNextDue() : UINT64_MAX;
      advanceTo(next > now_ && next < target ? next : target);
    }
    uint64_t limit = limitMicros != 0 ? limitMicros : defaultLimitMicros();
    if (now_ > limit) {
      std::fprintf(stderr, "headless run stopped: %llu s of virtual time passed without an end\n",
                   static_cast<unsigned long long>(limit / 1000000));
      hostEndProgram(4);
    }
    if (gMachine.inputReads != inputReadsSeen_) {
      inputReadsSeen_ = gMachine.inputReads;
      lastInputPoll_ = now_;
    } else if (scriptActive() && now_ - lastInputPoll_ > kInputWatchdogMicros) {
      std::fprintf(stderr,
                   "headless run stopped: %llu s of virtual time passed without reading the mouse or "
                   "the keyboard\n",
                   static_cast<unsigned long long>(kInputWatchdogMicros / 1000000));
      hostEndProgram(4);
    }
  }

  void idle() override {
    countPoll();
    sleepMicros(kIdleStepMicros);
  }

  void pollStep() override {
    countPoll();
    sleepMicros(kPollStepMicros);
  }

  uint32_t startTickCount() override { return kHeadlessStartTicks; }
  int isHeadless() override { return 1; }

 private:
  void countPoll() {
    if (++polls_ > limitPolls) {
      std::fprintf(stderr, "headless run stopped: %llu input polls without an end\n",
                   static_cast<unsigned long long>(limitPolls));
      hostEndProgram(4);
    }
  }

  void runScript() {
    if (!scriptActive()) {
      return;
    }
    int r = scriptAdvance(now_);
    if (r == 1) {
      hostEndProgram(3);
    } else if (r < 0) {
      hostEndProgram(2);
    }
  }

  // Virtual time moves to t; the audio mix is rendered up to that moment, so sources progress (and the
  // capture of the tests hears them) in step with the program.
  void advanceTo(uint64_t t) {
    now_ = t;
    uint64_t due = now_ * kAudioRate / 1000000;
    int16_t buffer[1024];
    while (renderedFrames_ < due) {
      uint64_t n = due - renderedFrames_;
      if (n > 1024) {
        n = 1024;
      }
      audioMix(buffer, static_cast<int>(n));
      renderedFrames_ += n;
    }
  }

  uint64_t now_ = 0;
  uint64_t lastInputPoll_ = 0;   // virtual time at which a read of the keyboard or mouse was last seen
  uint64_t inputReadsSeen_ = 0;  // gMachine.inputReads then
  uint64_t polls_ = 0;
  uint64_t renderedFrames_ = 0;
  struct sigaction oldInterrupt_ = {};
};

}  // namespace

Host* createHeadlessHost() {
  return new HeadlessHost();
}

// Choosing, opening and closing the host; the poll every input and time service makes; ending the program.
#include "platform/host.h"

#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/audio.h"
#include "platform/gfx_internal.h"
#include "platform/host_internal.h"
#include "platform/speaker.h"
#include "platform/speaker_internal.h"

Host* gHost = nullptr;
HostOptions gHostOptions;
static void (*shutdownHandler)() = nullptr;
static int asksBeforeClosing = 0;
static int closeRequested = 0;

int hostParseOptions(int& argc, char** argv, HostOptions& options) {
  int out = 1;
  for (int i = 1; i < argc; i++) {
    const char* a = argv[i];
    if (std::strcmp(a, "--headless") == 0) {
      options.headless = true;
    } else if (std::strcmp(a, "--turbo") == 0) {
      options.turbo = true;
    } else if (std::strcmp(a, "--script") == 0) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s: --script needs a file name\n", argv[0]);
        return -1;
      }
      options.scriptPath = argv[++i];
    } else if (std::strncmp(a, "--", 2) == 0) {
      std::fprintf(stderr, "%s: unknown option %s (host options: --headless, --script FILE, --turbo)\n",
                   argv[0], a);
      return -1;
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  argv[argc] = nullptr;
  return 0;
}

int hostOpen(const HostOptions& options) {
  if (gHost != nullptr) {
    hostClose();
  }
  gHostOptions = options;
  // A write past a file-size limit fails with EFBIG and the save shows its file message; by default the
  // signal would end the program and lose the session.
  std::signal(SIGXFSZ, SIG_IGN);
  asksBeforeClosing = 0;
  closeRequested = 0;
  machineReset();
  gfxResetState();
  speakerInstall();
  scriptUnload();
  if (!options.scriptPath.empty() && scriptLoad(options.scriptPath.c_str()) != 0) {
    return -1;
  }
#ifdef __EMSCRIPTEN__
  // In the page: the web host, on the browser's clock or (with --headless) on the virtual clock.
  Host* host = createWebHost(options.headless);
#else
  Host* host = options.headless ? createHeadlessHost() : createSdlHost();
#endif
  if (host == nullptr) {
    std::fprintf(stderr, "%s: this build has no window host; use --headless\n", options.title.c_str());
    scriptUnload();
    return -1;
  }
  if (host->open(options) != 0) {
    delete host;
    scriptUnload();
    return -1;
  }
  gHost = host;
  gMachine.startTicks = host->startTickCount();
  return 0;
}

void hostClose() {
  if (gHost == nullptr) {
    return;
  }
  speakerOff();
  Host* host = gHost;
  gHost = nullptr;
  host->close();
  delete host;
  scriptUnload();
}

void hostOnShutdown(void (*handler)()) {
  shutdownHandler = handler;
}

void hostService() {
  if (gHost != nullptr) {
    gHost->pump();
  }
}

void hostAskBeforeClosing(int on) {
  asksBeforeClosing = on ? 1 : 0;
  if (!asksBeforeClosing) {
    closeRequested = 0;
  }
}

int hostCloseRequested() {
  return closeRequested;
}

void hostClearCloseRequest() {
  closeRequested = 0;
}

int hostCloseRequest() {
  if (!asksBeforeClosing) {
    return 0;
  }
  closeRequested = 1;
  machineKeyPush(27, 1);  // Escape; a full buffer drops it (and beeps), the request stays pending
  return 1;
}

int audioOutputPresent() {
  return (gHost != nullptr && gHost->audioPresent()) ? 1 : 0;
}

int hostIsHeadless() {
  return (gHost != nullptr && gHost->isHeadless()) ? 1 : 0;
}

int turboRunPoll() {
  return (gMachine.flipPacing && gHostOptions.turbo && !gMachine.countdownActive) ? 1 : 0;
}

void hostSetTurbo(int on) {
  gHostOptions.turbo = on != 0;
}

int hostTurbo() {
  return gHostOptions.turbo ? 1 : 0;
}

void platformService() {
  if (gHost != nullptr) {
    gHost->service();
  }
}

void platformPoll() {
  if (gHost == nullptr) {
    return;
  }
  gHost->pump();
  if (gHost == nullptr) {
    return;
  }
  // Nothing new and nothing drawn: a waiting loop need not keep the processor busy. What arrives while
  // the host idles is counted with this poll (the headless host's script acts during its idle step).
  gHost->pollEnded(gMachine.inputSincePoll, gMachine.drawnSincePoll);
  gMachine.drawnSincePoll = 0;
  gMachine.inputSincePoll = 0;
  gMachine.countdownEndedSincePoll = 0;
}

uint64_t idleWaitMicros(int unseen, uint64_t nowMicros, uint64_t dueMicros, uint64_t tickStartMicros,
                        uint64_t nextTickMicros) {
  if (unseen && nowMicros - tickStartMicros < kUnseenTickMicros) {
    return 0;
  }
  uint64_t until = nextTickMicros < dueMicros ? nextTickMicros : dueMicros;
  return until > nowMicros ? until - nowMicros : 0;
}

void hostEndProgram(int status) {
  static int ending = 0;
  if (!ending) {
    ending = 1;
    scriptUnload();  // the handler may still poll: no script line may act (or end us) meanwhile
    if (shutdownHandler != nullptr) {
      shutdownHandler();
    }
    hostClose();
  }
  std::fflush(stdout);
#ifdef __EMSCRIPTEN__
  // In the page a wait may be pending in the browser: only a forced exit ends the program there.
  emscripten_force_exit(status);
#endif
  std::exit(status);
}

uint32_t wallTicksSinceMidnight() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  time_t seconds = tv.tv_sec;
  struct tm local;
  localtime_r(&seconds, &local);
  uint64_t micros = (static_cast<uint64_t>(local.tm_hour) * 3600 + static_cast<uint64_t>(local.tm_min) * 60 +
                     static_cast<uint64_t>(local.tm_sec)) *
                        1000000 +
                    static_cast<uint64_t>(tv.tv_usec);
  return static_cast<uint32_t>(micros * 182065 / 10000000000ull % 1573040);
}

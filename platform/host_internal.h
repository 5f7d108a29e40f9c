// Inside the platform layer: the emulated machine state the services and the two hosts share, and the Host.
//
// The services (graphics, mouse driver, keyboard, clock, speaker) hold the DOS meanings and keep their state
// in `gMachine`; a Host (SdlHost or HeadlessHost) feeds input into it, supplies time, and presents the
// shown page. Nothing outside platform/ includes this header.
#pragma once

#include <cstdint>
#include <string>

#include "platform/graphics.h"
#include "platform/host.h"

// ---- the machine ------------------------------------------------------------------------------------------
constexpr int kKeyBufferSize = 15;                   // keystrokes the BIOS buffer holds
constexpr uint64_t kPointerHideGraceMicros = 15000;  // see composeFrame

struct MachineState {
  // Screen: two pages of colour indexes, 640 bytes a row.
  uint8_t pages[kPageCount][kScreenWidth * kScreenHeight];
  int activePage;
  int visualPage;
  int flipPacing;        // 1 during a run: a flip waits for the next virtual retrace (unless turbo)
  uint64_t flipRetrace;  // the 70 Hz retrace period (of host time) of the last flip, + 1; 0 none yet

  // Mouse driver.
  int mouseX, mouseY;       // screen pixels, clamped to the screen
  uint16_t buttons;         // bit 0 left, bit 1 right
  uint16_t pressCounts[2];  // presses since the last function-5 query, per button
  int showCounter;          // the driver's counter: the pointer shows at 0
  uint16_t shapeMasks[32];  // 16 screen-mask words (ANDed), then 16 cursor-mask words (XORed)
  int hotX, hotY;
  uint64_t pointerHiddenAt;  // host time (µs) + 1 when the pointer last went from shown to hidden; 0 never

  // Keyboard: BIOS words (scan code << 8 | ASCII), oldest first.
  uint16_t keys[kKeyBufferSize];
  int keyHead;  // index of the oldest
  int keyCount;
  int pendingScan;  // -1, or the scan code that the next keyRead returns (after a 0)

  // Activity flags.
  int drawnSincePoll;  // set by every drawing call; an input poll clears it
  int inputSincePoll;  // set by every host input (move, button, key); an input poll clears it
  uint64_t runTicks;    // ticks of runs since power-on (each asks gfxFrameWillShow once): the page's figure
  uint64_t inputReads;  // counts the program's reads of the keyboard and the mouse (the hang watchdog's)
  uint64_t readsAtInput;  // inputReads when the last input (move, button, key) arrived
  int frameDirty;      // set by drawing, flips and pointer changes; the host clears it when presenting
  int countdownEndedSincePoll;  // a countdown ran out since the last input poll; an input poll clears it

  // Clock.
  uint32_t startTicks;          // BIOS tick count at the moment the host opened
  int64_t countdownUnits;       // sound-kit countdown, in thirds of a microsecond
  uint64_t countdownTickIndex;  // the 300 Hz tick (counted from host open) at which the countdown started
  int countdownActive;
  // How late the host noticed that the last countdown ran out (µs), and when; forgiven to the next one
  // started at once (see countdownStart).
  uint64_t countdownLateMicros;
  uint64_t countdownNoticedAt;
  // The BIOS tick (counted from host open) the program last read with tickCount, + 1; 0 never.
  uint64_t tickReadIndex;
};
extern MachineState gMachine;

// Puts the machine in its power-on state (pages black, pointer hidden at the centre with the arrow shape,
// empty keyboard buffer). Called by hostOpen.
void machineReset();

// The flips of runs (paced or turbo) since the program started: how many, and the host times (µs) of the
// first and the last. For measurements of the tick rate.
void runFlipStats(uint64_t* count, uint64_t* firstMicros, uint64_t* lastMicros);

// Input from the hosts.
void machineMouseMove(int x, int y);            // clamped to the screen
void machineMouseButton(int button, int down);  // button 0 left, 1 right; a press counts on the way down
// Puts one keystroke into the BIOS buffer: ascii, or 0 with a scan code for an extended key.
// Returns 0, or -1 when the buffer is full (the key is dropped and the host beeps, as the BIOS did).
int machineKeyPush(uint8_t ascii, uint8_t scan);
// A named key of the script format or a host key map (Enter, Esc, Space, Backspace, Tab, Delete, Insert,
// Home, End, Up, Down, Left, Right, PgUp, PgDn, F1..F10, or a single character) as (ascii, scan).
// Returns 0, or -1 for a name it does not know.
int machineKeyByName(const char* name, uint8_t* ascii, uint8_t* scan);

// Composes what the user sees: the shown page through the 16-colour palette as 0xAARRGGBB (alpha FF),
// 640 x 350, row-major, with the pointer drawn on top from its masks (screen mask ANDed, cursor mask
// XORed, on the colour indexes; the hot spot at the pointer position) while the driver shows it.
// While the player screen is open it composes that instead (see composedFrameSize).
// A pointer hidden less than kPointerHideGraceMicros ago counts as shown, so the brief hide/draw/show of
// every drawing call does not make it flicker. `out` holds 640 * 350 words.
void composeFrame(uint32_t* out, uint64_t nowMicros);

// While the pointer is hidden but still drawn (hidden less than kPointerHideGraceMicros ago): the host time
// at which its grace ends and the picture must be shown without it. 0 when it is shown or its grace is over.
// A hide in the same microsecond as nowMicros (pointerHiddenAt = now + 1) is within its grace.
uint64_t pointerGraceEnds(uint64_t nowMicros);

// Writes a 640 x 350 ARGB frame as an RGB PNG. Returns 0, or -1 after a message on stderr.
int writeFramePng(const char* path, const uint32_t* argb);
// The same for a frame of width x height (the player screen's 320 x 200).
int writeFramePngSized(const char* path, const uint32_t* argb, int width, int height);

// The player screen (player_screen.h) as the composer sees it. While it is open, composeFrame composes its
// 320 x 200 pixels through its palette instead of the shown page (no pointer), and composedFrameSize gives
// 320 x 200; otherwise 640 x 350. playerScreenCompose answers 0 (and writes nothing) while it is closed.
void composedFrameSize(int* width, int* height);
int playerScreenCompose(uint32_t* out);
void playerScreenReset();  // closes the player screen: the power-on state of machineReset

// ---- the host -------------------------------------------------------------------------------------------
// 1 while a turbo run polls outside a pause: such a poll never idles or waits.
int turboRunPoll();

class Host {
 public:
  virtual ~Host() = default;
  // Opens the window / audio device (SDL) or the virtual machine (headless). 0, or -1 after a message.
  virtual int open(const HostOptions& options) = 0;
  virtual void close() = 0;
  // Services the host: input into gMachine, script lines that are due, presentation when a refresh is due,
  // and the end of the program when the window closed, SIGINT came or the script ran out (hostEndProgram).
  virtual void pump() = 0;
  // A service point that reads no input (pointer show and hide, shape, retrace): pumps; the SDL host
  // leaves a changed picture to the next input poll unless it has waited a whole refresh already, so the
  // steps of one drawing (hide, erase, draw, show) reach the window as one frame.
  virtual void service() { pump(); }
  // Microseconds since open on the host's monotonic clock (virtual on the headless host).
  virtual uint64_t nowMicros() = 0;
  // Lets us microseconds pass: a real sleep, or virtual time passing (with script lines acting and the
  // audio mix rendered as their moments come). Does not pump window events; callers pump around it.
  virtual void sleepMicros(uint64_t us) = 0;
  // An input poll found nothing new and nothing was drawn since the previous one: give the processor away
  // briefly (SDL: 1-2 ms real; headless: a small virtual step).
  virtual void idle() = 0;
  // An input poll that found something new (or followed drawing): the headless host lets a small step of
  // virtual time pass, so that every waiting loop progresses. The SDL host does nothing.
  virtual void pollStep() {}
  // The end of every input poll, told whether input arrived and whether anything was drawn since the
  // previous one. By default an empty poll idles and any other takes a poll step (as does every poll of a
  // turbo run outside its pauses: the run is limited by the processor); the SDL host waits for input (or
  // the next moment it has something to do) when several polls in a row found nothing.
  virtual void pollEnded(int input, int drawn) {
    if (!input && !drawn && !turboRunPoll()) {
      idle();
    } else {
      pollStep();
    }
  }
  // 1 when the host's waits end late on a busy machine (real sleeps): a countdown the program starts at
  // once after the previous one ran out then counts from that one's end, not from the late wake-up.
  virtual int wakesLate() { return 0; }
  // 1 when the mix reaches an output: an audio device (SDL), or the in-memory rendering (headless).
  virtual int audioPresent() { return 1; }
  // The BIOS tick count at open: the real time of day, or a fixed value on the headless host.
  virtual uint32_t startTickCount() = 0;
  virtual int isHeadless() = 0;
};

Host* createHeadlessHost();
Host* createSdlHost();  // nullptr when this build has no SDL host
// The web page's host (platform/web); virtualClock: the headless host's clock and script under the page.
Host* createWebHost(int virtualClock);

extern Host* gHost;  // the open host, or nullptr
extern HostOptions gHostOptions;

// How long a quiet poll of the SDL host (no input, nothing drawn since the previous poll) may wait for
// input, in microseconds. Input ends the wait at once. Without input the program can see only the clock
// change (see tickUnseen), so the wait lasts until the next BIOS tick begins (nextTickMicros), and never
// past dueMicros, the next moment the host has something to do (a presentation, a script line, the end
// of a pause); 0 when that moment has come. When the tick that began at tickStartMicros is still unseen by
// a program that reads the clock, the poll does not wait for the first kUnseenTickMicros of it, so that
// its loop reaches the clock at once (a loop that takes longer than that waits again).
constexpr uint64_t kUnseenTickMicros = 10000;
uint64_t idleWaitMicros(int unseen, uint64_t nowMicros, uint64_t dueMicros, uint64_t tickStartMicros,
                        uint64_t nextTickMicros);

// What the program can see change while no input comes: the BIOS tick count moves on at the start of each
// tick (about every 55 ms), and a countdown ends. A quiet poll of a program that has read the current tick
// (or does not read the clock in this loop at all) may therefore wait until the next tick begins; one whose
// program reads the clock but has not seen the tick that has just begun must not wait, so that the pass
// of its loop reaches its clock read at once.
// 1 when the program has read the clock in the previous tick but not yet in the current one.
int tickUnseen(uint64_t nowMicros);
// The host times (µs) at which the current BIOS tick began and the next one begins.
uint64_t tickStartMicros(uint64_t nowMicros);
uint64_t nextTickMicros(uint64_t nowMicros);

// The host time (µs) at which the sound kit's running countdown ends; UINT64_MAX when none runs. A host
// that waits for input while a pause runs wakes by then, so that pauses last what they say.
uint64_t countdownEndMicros();
// A close request arrived (window manager, script): 1 when the program asks before closing (Escape typed,
// request pending); 0 when it does not, and the host must end the program with status 0.
int hostCloseRequest();

// Every input and time service calls this first: pumps the host (headless: a small virtual step passes);
// when no input arrived and nothing was drawn since the previous poll, the host idles briefly.
void platformPoll();
// Ends the program: runs the registered shutdown handler, closes the host and exits with status.
[[noreturn]] void hostEndProgram(int status);
// Pumps the host only (no time step, no idling): for driver calls that read no input, such as show and hide.
void platformService();
// The BIOS tick count of the real time of day (18.2065 a second since local midnight).
uint32_t wallTicksSinceMidnight();

// ---- scripted input (both hosts) ------------------------------------------------------------------------
// hostOpen loads the script of --script before it opens the host; a host's pump then calls
// scriptAdvance(nowMicros()) and, when it answers 1, ends the program with hostEndProgram(3).
// Loads a script (the format of the README: wait, move, down, up, click, key, text, shot, close, # comment).
// Returns 0, or -1 after a message naming the file and line.
int scriptLoad(const char* path);
// Parses script text; `source` names it in messages. Returns 0, or -1 after a message on stderr.
int scriptLoadText(const char* text, const char* source);
int scriptActive();  // 1 while a script is loaded
// Acts on every script line due at or before nowMicros. Returns 0 while lines remain, 1 when the script
// has run out (its last line has acted, its last wait has passed, and the program has taken every key
// the script typed and read its input again since: a last `key Esc` is acted on before the script ends),
// -1 when a line failed (a shot that could not be written; message given).
int scriptAdvance(uint64_t nowMicros);
// The host time at which the next line is due (UINT64_MAX when none is waiting).
uint64_t scriptNextDue();
void scriptUnload();

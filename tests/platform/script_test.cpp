// Tests of scripted input, the headless host's whole runs (shots, exit statuses, limits) and host options.
#include <png.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <vector>

#include "platform/clock.h"
#include "platform/headless_host.h"
#include "platform/keyboard.h"
#include "platform/mousedrv.h"
#include "tests/platform/platform_fixture.h"

namespace {

using Script = PlatformTest;

TEST_F(Script, MalformedLinesAreRefusedWithTheirLineNumber) {
  const char* bad[] = {"wait", "wait -5", "wait soon",   "move 10",  "move a b", "down middle",
                       "up",   "click 1", "click 1 2 3", "key",      "key F11",  "key Enter Esc",
                       "text", "shot",    "shot   ",     "jump 1 2", "Wait 5",   "close now"};
  for (const char* line : bad) {
    std::string text = std::string("# first line\n") + line + "\nwait 10\n";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(scriptLoadText(text.c_str(), "t.txt"), -1) << line;
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("t.txt, line 2:"), std::string::npos) << line << ": " << err;
    EXPECT_EQ(scriptActive(), 0);
  }
  // CR LF endings, empty lines and indented comments are all accepted.
  EXPECT_EQ(scriptLoadText("\r\n  # indented comment\r\nclick 1 2 left\r\ntext a b\r\nkey x\r\n", "ok"), 0);
  scriptUnload();
}

TEST_F(Script, LinesOfOtherWhiteSpaceAreBlank) {
  // Lines holding only vertical tab, form feed, tab or CR count as blank, leaving one command.
  EXPECT_EQ(scriptLoadText("\v\n \f \nwait 10\n\t\r\r\n", "blank"), 0);
  EXPECT_EQ(scriptActive(), 1);
  scriptUnload();
}

TEST_F(Script, LinesActInOrderAsVirtualTimePasses) {
  ASSERT_EQ(scriptLoadText("move 10 20\n"
                           "click 100 50 right\n"
                           "key F1\n"
                           "text hi there\n"
                           "wait 200\n"
                           "down left\n"
                           "wait 100000\n",
                           "s"),
            0);
  uint16_t buttons = 0;
  int16_t x = 0;
  int16_t y = 0;
  // The click moves the pointer first; the button goes down 20 ms later, where the program saw it arrive.
  mouseDriverState(&buttons, &x, &y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  // 25 ms in the right button, value 2, is down, but the key and text after the click have not
  // come yet.
  delayMs(25);
  mouseDriverState(&buttons, &x, &y);
  EXPECT_EQ(buttons, 2);  // the click holds the button for 50 ms
  EXPECT_EQ(keyWaiting(), 0);
  // 85 ms in, the click's hold has ended with one press of button 1, and F1 reads as 0 then its
  // scan code 59, followed by the typed text.
  delayMs(60);
  mouseDriverState(&buttons, &x, &y);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(mouseDriverPressCount(1), 1);
  EXPECT_EQ(keyRead(), 0);
  EXPECT_EQ(keyRead(), 59);
  std::string typed;
  while (keyWaiting()) {
    typed += static_cast<char>(keyRead());
  }
  EXPECT_EQ(typed, "hi there");
  // At 235 ms the left button is still up; by 295 ms the scripted "down left" has come.
  delayMs(150);
  mouseDriverState(&buttons, nullptr, nullptr);
  EXPECT_EQ(buttons, 0);
  delayMs(60);
  mouseDriverState(&buttons, nullptr, nullptr);
  EXPECT_EQ(buttons, 1);
}

// keyRead waits while virtual time runs: the 500 ms wait passes, with at most 2 ms more, before x
// arrives.
TEST_F(Script, WaitingLoopsProgressUntilTheScriptedKeyArrives) {
  ASSERT_EQ(scriptLoadText("wait 500\nkey x\nwait 100000\n", "s"), 0);
  uint64_t start = gHost->nowMicros();
  EXPECT_EQ(keyRead(), 'x');
  uint64_t waited = gHost->nowMicros() - start;
  EXPECT_GE(waited, 500000u);
  EXPECT_LE(waited, 502000u);
}

// ---- whole headless runs, each in a child process
// ------------------------------------------------------------
void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A shutdown handler that still polls (as stopping the sound kit may) before it reports.
void sayShutdown() {
  // The handler polls and delays so the tests show shutdown still completes when input is polled
  // during it.
  keyWaiting();
  delayMs(10);
  std::fprintf(stderr, "shutdown handler ran\n");
}

// Opens a headless host on the script and polls forever, as a program's idle loop does.
[[noreturn]] void runScripted(const std::string& scriptPath) {
  HostOptions options;
  options.headless = true;
  options.scriptPath = scriptPath;
  hostOnShutdown(sayShutdown);
  if (hostOpen(options) != 0) {
    std::exit(9);
  }
  // A screen of fill colour 1 with a corner of colour 14 gives the shot known colours to check.
  gfxSetFillColor(1);
  gfxBar(0, 0, 639, 349);
  gfxSetFillColor(14);
  gfxBar(600, 300, 639, 349);
  mouseDriverShow();
  // Only keyWaiting is called, so keys typed by the script are never read.
  for (;;) {
    keyWaiting();
  }
}

// Reads a PNG back: width, height and RGB rows.
int readPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  // Returns -1 for a missing file, a libpng error, or an image that is not 8-bit RGB; otherwise
  // fills width, height and 3 bytes per pixel.
  FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) {
    return -1;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by jumping back here, where the structures and file are released before
  // failing.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return -1;
  }
  // Rows are read one at a time into their place in the buffer.
  rgb->assign(static_cast<size_t>(*width) * *height * 3, 0);
  for (int y = 0; y < *height; y++) {
    png_read_row(png, rgb->data() + static_cast<size_t>(y) * *width * 3, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return 0;
}

using HeadlessRun = PlatformTest;

// When the script runs out the program ends with status 3, after the shutdown handler and the shot
// taken 100 ms in.
TEST_F(HeadlessRun, ScriptRunningOutEndsTheProgramWithStatus3AfterTheShot) {
  std::string shot = tempPath("shot.png");
  std::string script = tempPath("script.txt");
  std::remove(shot.c_str());
  writeFile(script, "move 320 175\nwait 100\nshot " + shot + "\nwait 10\n");
  EXPECT_EXIT(runScripted(script), ::testing::ExitedWithCode(3), "shutdown handler ran");
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;
  ASSERT_EQ(readPng(shot, &w, &h, &rgb), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 350);
  auto at = [&](int x, int y) {
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * 640 + x) * 3];
    // Packs the three bytes into 0xRRGGBB for comparing with palette values.
    return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  };
  // The fill colour 1 covers most of the screen and colour 14 the bottom-right corner.
  EXPECT_EQ(at(10, 10), 0x0000AAu);
  EXPECT_EQ(at(639, 349), 0xFFFF55u);
  // The driver's arrow, its tip (the hot spot) at the pointer: a black edge around a white inside.
  EXPECT_EQ(at(320, 175), 0x000000u);
  EXPECT_EQ(at(321, 177), 0xFFFFFFu);
  EXPECT_EQ(at(330, 175), 0x0000AAu);
  std::remove(shot.c_str());
  std::remove(script.c_str());
}

// A program that reads its keys and says which it acted on.
[[noreturn]] void runKeyReader(const std::string& scriptPath) {
  HostOptions options;
  options.headless = true;
  options.scriptPath = scriptPath;
  if (hostOpen(options) != 0) {
    std::exit(9);
  }
  for (;;) {
    if (keyWaiting()) {
      std::fprintf(stderr, "acted on %c\n", keyRead());
    }
  }
}

TEST_F(HeadlessRun, AScriptEndingInAKeyRunsOutOnlyAfterTheProgramActedOnIt) {
  std::string script = tempPath("lastkey.txt");
  writeFile(script, "wait 100\nkey q\n");
  // The run must not end until keyRead took q, so "acted on q" reaches stderr before status 3.
  EXPECT_EXIT(runKeyReader(script), ::testing::ExitedWithCode(3), "acted on q");
  // A program that never reads its keys is not waited for for ever.
  writeFile(script, "wait 100\nkey q\n");
  // runScripted never reads the key, yet the run still ends with status 3.
  EXPECT_EXIT(runScripted(script), ::testing::ExitedWithCode(3), "shutdown handler ran");
  std::remove(script.c_str());
}

TEST_F(HeadlessRun, ProgramThatNeverEndsStopsAtTheRunLimit) {
  std::string script = tempPath("forever.txt");
  writeFile(script, "wait 100000000\n");
  // A 5-second virtual-time limit ends the run with status 4; the second case hits a limit of 1000
  // input polls instead.
  EXPECT_EXIT(
      {
        headlessSetLimits(5000000, 500000000ull);
        runScripted(script);
      },
      ::testing::ExitedWithCode(4), "5 s of virtual time");
  EXPECT_EXIT(
      {
        headlessSetLimits(0, 1000);
        runScripted(script);
      },
      ::testing::ExitedWithCode(4), "1000 input polls");
  std::remove(script.c_str());
}

// The script's long wait keeps the run going, so only the watchdog can end it; delayMs and
// tickCount do not count as reading input.
TEST_F(HeadlessRun, ProgramThatStopsReadingInputIsStoppedByTheWatchdog) {
  std::string script = tempPath("deaf.txt");
  writeFile(script, "wait 1000\nkey a\nwait 100000000\n");
  // Waiting on the clock alone (as a loop that forgot its input would) ends after a minute of virtual time.
  EXPECT_EXIT(
      {
        HostOptions options;
        options.headless = true;
        options.scriptPath = script;
        hostOnShutdown(sayShutdown);
        if (hostOpen(options) != 0) {
          std::exit(9);
        }
        for (;;) {
          delayMs(100);
          tickCount();
        }
      },
      ::testing::ExitedWithCode(4), "60 s of virtual time passed without reading the mouse or the keyboard");
  // Reading input keeps it quiet: a program that polls the keyboard during long delays runs to the run limit.
  EXPECT_EXIT(
      {
        headlessSetLimits(200000000, 500000000ull);
        HostOptions options;
        options.headless = true;
        options.scriptPath = script;
        hostOnShutdown(sayShutdown);
        if (hostOpen(options) != 0) {
          std::exit(9);
        }
        for (;;) {
          delayMs(50000);
          keyWaiting();
        }
      },
      ::testing::ExitedWithCode(4), "200 s of virtual time passed without an end");
  std::remove(script.c_str());
}

// SIGINT raised in the child runs the shutdown handler and ends with status 0.
TEST_F(HeadlessRun, InterruptWhileRunningEndsWithStatus0) {
  EXPECT_EXIT(
      {
        hostOnShutdown(sayShutdown);
        std::raise(SIGINT);
        for (;;) {
          keyWaiting();
        }
      },
      ::testing::ExitedWithCode(0), "shutdown handler ran");
}

// A scripted close ends a program that did not ask to confirm closing with status 0.
TEST_F(HeadlessRun, CloseRequestEndsAProgramThatDoesNotAsk) {
  std::string script = tempPath("close.txt");
  writeFile(script, "wait 100\nclose\nwait 10000\n");
  EXPECT_EXIT(runScripted(script), ::testing::ExitedWithCode(0), "shutdown handler ran");
  std::remove(script.c_str());
}

// With asking on, the close types Esc, 27, and the request stays set until the program clears it.
TEST_F(Script, CloseRequestTypesEscapeAndStaysPendingForAProgramThatAsks) {
  hostAskBeforeClosing(1);
  ASSERT_EQ(scriptLoadText("close\nwait 100\n", "close"), 0);
  EXPECT_EQ(keyRead(), 27);
  EXPECT_EQ(hostCloseRequested(), 1);
  hostClearCloseRequest();
  EXPECT_EQ(hostCloseRequested(), 0);
  hostAskBeforeClosing(0);
  scriptUnload();
}

// A shot that cannot be written ends the run with status 2 and names the script line.
TEST_F(HeadlessRun, ShotThatCannotBeWrittenEndsWithStatus2) {
  std::string script = tempPath("badshot.txt");
  writeFile(script, "shot /nonexistent-folder/x.png\nwait 100\n");
  EXPECT_EXIT(runScripted(script), ::testing::ExitedWithCode(2), "line 1: the shot was not written");
  std::remove(script.c_str());
}

// SetUp already opened a host, so it is closed first; a missing script and an unknown command each
// fail the open, and opening without a script then succeeds.
TEST_F(HeadlessRun, BadOrMissingScriptFailsToOpen) {
  hostClose();
  HostOptions options;
  options.headless = true;
  options.scriptPath = tempPath("missing.txt");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(hostOpen(options), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("can't open script"), std::string::npos);
  std::string bad = tempPath("bad.txt");
  writeFile(bad, "wait 10\nwait 10\nfly away\n");
  options.scriptPath = bad;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(hostOpen(options), -1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("line 3: unknown command fly"), std::string::npos);
  std::remove(bad.c_str());
  options.scriptPath.clear();
  EXPECT_EQ(hostOpen(options), 0);
}

// Host options are removed from argv, leaving the program name and DEMO: argc drops to 2 and
// argv[2] becomes nullptr.
TEST(HostOptions, ParsingTakesOutTheHostOptions) {
  char a0[] = "zoatrix", a1[] = "--headless", a2[] = "--script", a3[] = "s.txt", a4[] = "DEMO",
       a5[] = "--turbo";
  char* argv[] = {a0, a1, a2, a3, a4, a5, nullptr};
  int argc = 6;
  HostOptions o;
  ASSERT_EQ(hostParseOptions(argc, argv, o), 0);
  EXPECT_EQ(argc, 2);
  EXPECT_STREQ(argv[1], "DEMO");
  EXPECT_EQ(argv[2], nullptr);
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.turbo);
  EXPECT_EQ(o.scriptPath, "s.txt");

  struct Bad {
    const char* arg;
  } bads[] = {{"--script"}, {"--fast"}, {"--"}};
  for (const Bad& b : bads) {
    char p0[] = "zoatrix";
    char* bargv[] = {p0, const_cast<char*>(b.arg), nullptr};
    int bargc = 2;
    HostOptions bo;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(hostParseOptions(bargc, bargv, bo), -1) << b.arg;
    EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty()) << b.arg;
  }
}

}  // namespace

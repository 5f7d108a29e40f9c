// Whole-program runs of zoatrix on the headless host: start-up, runs, questions, help, popup, hints.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/simulation_file.h"
#include "platform/graphics.h"
#include "platform/host.h"
#include "shell/help.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/view/render.h"
#include "sim/world.h"
#include "tests/shell/program_fixture.h"

namespace {

// The script lines that end the program: Escape, the question, "y".
const char kQuit[] = "key Esc\nwait 700\nkey y\nwait 1000\n";
// Run/Begin from the menu bar: the first click drops the menu; the pointer goes down onto Begin, which
// lights up, and the second click chooses it.
const char kBegin[] = "wait 300\nclick 230 5\nwait 100\nmove 230 18\nwait 100\nclick 230 18\n";

const Rgb kBlue = paletteRgb(1);
const Rgb kRed = paletteRgb(4);
const Rgb kBlack = paletteRgb(0);

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST_F(ProgramTest, StartsToTheIdleLoopAsTheGoldenScreen) {
  ASSERT_EQ(runProgram(std::string("wait 1000\nshot main.png\n") + kQuit), 0);
  const std::string golden = std::string(ZOA_SHELL_GOLDEN_DIR) + "/main_screen.png";
  const char* update = std::getenv("ZOA_UPDATE_EXPECTED");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(golden, std::ios::binary) << readAll(dir + "/main.png");
    GTEST_SKIP() << "golden screen written to " << golden << ": review it before committing";
  }
  std::string expected = readAll(golden);
  ASSERT_FALSE(expected.empty()) << golden << " is missing (ZOA_UPDATE_EXPECTED=1 writes it)";
  EXPECT_TRUE(readAll(dir + "/main.png") == expected) << "main screen differs from " << golden;
}

TEST_F(ProgramTest, ResumeContinuesTheStoppedRun) {
  ASSERT_EQ(runProgram(std::string(kBegin) + "wait 2000\nkey Space\nwait 300\n" + kQuit), 0);
  const uint32_t stoppedAt = environment.time;
  EXPECT_GT(stoppedAt, 100u);  // about 70 ticks a second

  ASSERT_EQ(runProgram(std::string(kBegin) + "wait 2000\nkey Space\nwait 300\nkey Space\nwait 1000\n" +
                       "key Space\nwait 300\n" + kQuit),
            0);
  // The same start (virtual clock), then a second stretch on top of the first instead of a new start.
  EXPECT_GT(environment.time, stoppedAt + 50);
}

TEST_F(ProgramTest, TheScreenRunIsTheEngineRunTickForTick) {
  writeSimulation("SAME", 4321, 100, 100);
  ASSERT_EQ(runProgram(std::string("wait 3000\nkey Space\nwait 20\nshot final.png\nwait 300\n") + kQuit,
                       "same"),
            0);
  // The stop key came after the time counter moved on: one tick fewer than the counter says.
  ASSERT_GT(environment.time, 150u);
  const uint32_t ticks = environment.time - 1;
  const uint16_t screenRng = rngState;

  // The same simulation, begun and ticked without a screen, then drawn into page 0.
  resetEngineServices();
  allocatePool();
  ASSERT_EQ(startSimulation(0), 0);
  for (uint32_t t = 0; t < ticks; t++) {
    advanceTick();
  }
  EXPECT_EQ(rngState, screenRng);
  gfxSetActivePage(0);
  clearEnvironmentArea();
  drawEnvironment();
  endDirectDrawing();
  const uint8_t* page = gfxPagePixels(0);
  int differing = 0;
  // Left of x 120 the pointer and a mascot may stand on the screen after the run.
  for (int y = kEnvironmentTop; y <= kEnvironmentBottom; y++) {
    for (int x = 120; x <= kEnvironmentRight; x++) {
      if (!(shotPixel("final.png", x, y) == paletteRgb(page[y * kScreenWidth + x]))) {
        differing++;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  releasePool();
}

// "t" switches turbo on in mid-run and "T" off again: the run goes far faster meanwhile (frames that could
// not be seen are not drawn), on the same ticks as the engine alone, and the screen after the run shows the
// last tick, also when the run stops in turbo.
TEST_F(ProgramTest, TheTurboKeySpeedsTheRunUpWithoutChangingItsTicks) {
  struct Case {
    const char* keys;
    bool turboAfter;
  } cases[] = {
      {"wait 1000\nkey t\nwait 1000\nkey T\nwait 1000\n", false},
      // Stops in turbo a few milliseconds apart: after a drawn tick, and after an undrawn one with either
      // page being drawn into.
      {"wait 1000\nkey t\nwait 2000\n", true},
      {"wait 1000\nkey t\nwait 2003\n", true},
      {"wait 1000\nkey t\nwait 2017\n", true},
  };
  for (const Case& c : cases) {
    writeSimulation("SAME", 4321, 100, 100);
    ASSERT_EQ(
        runProgram(std::string(c.keys) + "key Space\nwait 20\nshot final.png\nwait 300\n" + kQuit, "same"),
        0);
    EXPECT_EQ(hostTurbo() != 0, c.turboAfter) << c.keys;
    // Three virtual seconds at 70 ticks a second would be about 210 ticks.
    ASSERT_GT(environment.time, 400u) << c.keys;
    const uint32_t ticks = environment.time - 1;  // the stop key's iteration runs no tick; the T keys' do
    const uint16_t screenRng = rngState;

    resetEngineServices();
    allocatePool();
    ASSERT_EQ(startSimulation(0), 0);
    for (uint32_t t = 0; t < ticks; t++) {
      advanceTick();
    }
    EXPECT_EQ(rngState, screenRng) << c.keys;
    gfxSetActivePage(0);
    clearEnvironmentArea();
    drawEnvironment();
    endDirectDrawing();
    const uint8_t* page = gfxPagePixels(0);
    int differing = 0;
    for (int y = kEnvironmentTop; y <= kEnvironmentBottom; y++) {
      for (int x = 120; x <= kEnvironmentRight; x++) {
        if (!(shotPixel("final.png", x, y) == paletteRgb(page[y * kScreenWidth + x]))) {
          differing++;
        }
      }
    }
    EXPECT_EQ(differing, 0) << c.keys;
    releasePool();
  }
}

TEST_F(ProgramTest, EscapeAsksAndOnlyYQuits) {
  ASSERT_EQ(runProgram("wait 300\nkey Esc\nwait 700\nshot asked.png\nkey n\nwait 300\nshot kept.png\n"
                       "key Esc\nwait 700\nkey N\nwait 300\n" +
                       std::string(kQuit)),
            0);
  EXPECT_EQ(shotPixel("asked.png", 101, 19), kRed);
  EXPECT_EQ(shotPixel("kept.png", 101, 19), kBlack);
}

TEST_F(ProgramTest, CommandLineNamesThatCannotBeFilesAreRefused) {
  for (const char* name : {"TOOLONGNAME", "../ETC", "A.ZOA"}) {
    SCOPED_TRACE(name);
    // The message flashes before the introduction, which clears the environment, takes the screen.
    std::string script;
    for (int i = 0; i < 8; i++) {
      script += "wait 60\nshot refused" + std::to_string(i) + ".png\n";
    }
    ASSERT_EQ(runProgram(script + "wait 300\nkey Esc\nwait 300\n" + kQuit, name), 0);
    int redShots = 0;
    for (int i = 0; i < 8; i++) {
      redShots += shotPixel("refused" + std::to_string(i) + ".png", 101, 19) == kRed;
    }
    EXPECT_GT(redShots, 0);
    EXPECT_EQ(environment.time, 0u);
    EXPECT_STREQ(simulation.name, "");
  }
}

TEST_F(ProgramTest, RightClicksShowTheHelpOfEveryPartOfTheScreen) {
  struct Spot {
    const char* what;
    int x, y;
  };
  const Spot spots[] = {{"File", 30, 5},        {"World", 95, 5},        {"Life", 170, 5},
                        {"Run", 230, 5},        {"Help", 285, 5},        {"species buttons", 600, 70},
                        {"environment", 300, 250}, {"status bar", 100, 345}, {"logo strip", 450, 345},
                        {"name area", 500, 5}};
  std::string script = "wait 300\n";
  int n = 0;
  for (const Spot& spot : spots) {
    script += "click " + std::to_string(spot.x) + " " + std::to_string(spot.y) + " right\nwait 300\n";
    script += "shot open" + std::to_string(n) + ".png\nkey Esc\nwait 300\n";
    script += "shot closed" + std::to_string(n) + ".png\n";
    n++;
  }
  ASSERT_EQ(runProgram(script + kQuit), 0);
  for (int i = 0; i < n; i++) {
    SCOPED_TRACE(spots[i].what);
    EXPECT_EQ(shotPixel("open" + std::to_string(i) + ".png", 125, 42), kBlue);
    EXPECT_EQ(shotPixel("closed" + std::to_string(i) + ".png", 125, 42), kBlack);
  }
}

TEST_F(ProgramTest, AClickOnAPlantShowsItsPopupAndTheKeyStaysThere) {
  // Plants only, living long: one that stands at tick 30 still stands when the run is stopped later.
  setSimulationDefaults();
  simulation.settings.randomOn = 0;
  simulation.settings.randomSeed = 77;
  simulation.settings.initialPop = 0;
  simulation.settings.plantLifeSpan = 5000;
  allocatePool();
  ASSERT_EQ(startSimulation(0), 0);
  for (int t = 0; t < 30; t++) {
    advanceTick();
  }
  int plantX = -1;
  int plantY = -1;
  for (int row = 0; row < kCellRows && plantX < 0; row++) {
    for (int column = 0; column < kCellColumns && plantX < 0; column++) {
      for (WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        // Away from the mascot's and the pointer's corner of the screen.
        if (o->speciesIndex == kPlantIndex && o->x > 60) {
          plantX = o->x;
          plantY = o->y;
          break;
        }
      }
    }
  }
  releasePool();
  ASSERT_GE(plantX, 0);

  writeSimulation("GARDEN", 77, 0, 5000);
  const std::string at = std::to_string(8 + 2 * plantX) + " " + std::to_string(14 + 2 * plantY);
  // Enter dismisses the popup; had it reached the main screen, it would resume the run and the Escape
  // after it would stop the run instead of asking.
  ASSERT_EQ(runProgram("wait 2000\nkey Space\nwait 300\nclick " + at + "\nwait 300\nshot popup.png\n" +
                           "key Enter\nwait 300\nshot after.png\n" + kQuit,
                       "garden"),
            0);
  EXPECT_EQ(shotPixel("popup.png", 240, 150), paletteRgb(7));
  EXPECT_EQ(shotPixel("after.png", 240, 150), kBlack);
}

TEST_F(ProgramTest, TheHintsPagerTurnsAndRemembersItsPage) {
  ASSERT_EQ(runProgram("wait 300\nclick 285 5\nwait 100\nmove 285 33\nwait 100\nclick 285 33\nwait 300\nshot hints.png\n"
                       "click 275 260\nwait 200\nclick 275 260\nwait 200\nclick 380 260\nwait 300\n"
                       "shot closed.png\n" +
                       std::string(kQuit)),
            0);
  EXPECT_EQ(shotPixel("hints.png", 125, 42), kBlue);
  EXPECT_EQ(shotPixel("closed.png", 125, 42), kBlack);
  EXPECT_EQ(hintIndex, 2);
}

TEST_F(ProgramTest, KeysTypedInSpeciesColorsDoNotReachTheMainScreen) {
  // World/Species Colors; Space and a letter typed there; DONE. A Space reaching the main screen would start
  // a run (and the Escape after it would stop the run instead of asking).
  ASSERT_EQ(runProgram("wait 300\nclick 95 5\nwait 100\nmove 95 33\nwait 100\nclick 95 33\nwait 500\n"
                       "shot colours.png\nkey Space\nkey a\nkey Enter\nwait 300\nclick 280 285\nwait 1000\n" +
                       std::string(kQuit)),
            0);
  EXPECT_EQ(shotPixel("colours.png", 20, 300), paletteRgb(7));  // the dialog was open
  EXPECT_EQ(environment.time, 0u);
}

TEST_F(ProgramTest, AScriptClickChoosesTheMenuItemItLandsOn) {
  // Run/Begin with two clicks and no move between them: the second click's pointer reaches Begin before
  // the button goes down, at whatever moment of the menu's polling the click comes.
  for (int pause : {100, 101, 102, 103, 117, 250}) {
    SCOPED_TRACE(pause);
    ASSERT_EQ(runProgram("wait 300\nclick 230 5\nwait " + std::to_string(pause) +
                         "\nclick 230 18\nwait 1000\nkey Space\nwait 300\n" + kQuit),
              0);
    EXPECT_GT(environment.time, 30u);
  }
}

TEST_F(ProgramTest, AFailedBeginShowsTheEmptyWorldUnderItsMessage) {
  // 300 animals of slot 0 alone fit under the limit of 500; with slot 1 switched on in the species editor
  // the next Begin needs 600 and fails.
  setSimulationDefaults();
  std::snprintf(simulation.name, kNameSize, "%s", "CROWD");
  simulation.settings.randomOn = 0;
  simulation.settings.initialPop = 300;
  simulation.speciesSlots[1][0] = 'N';
  ASSERT_EQ(saveSimulation(simulation), 0);
  setSimulationDefaults();
  ASSERT_EQ(runProgram("wait 1000\nkey Space\nwait 300\nshot ran.png\nclick 575 62\nwait 400\n"
                       "click 70 308\nwait 300\nclick 320 308\nwait 400\n" +
                           std::string(kBegin) + "wait 700\nshot failed.png\n" + kQuit,
                       "crowd"),
            0);
  EXPECT_EQ(environment.time, 0u);
  EXPECT_EQ(environment.population, 0);
  // Animals were drawn before; none is now, and the message stays.
  auto inked = [&](const std::string& shot) {
    int n = 0;
    for (int y = 40; y <= kEnvironmentBottom; y += 2) {
      for (int x = 130; x <= kEnvironmentRight; x += 2) {
        n += !(shotPixel(shot, x, y) == kBlack);
      }
    }
    return n;
  };
  EXPECT_GT(inked("ran.png"), 100);
  EXPECT_EQ(inked("failed.png"), 0);
  EXPECT_EQ(shotPixel("failed.png", 101, 19), kRed);
  // The status bar's time is 0: the digits after "Time:" are one character wide.
  int timeInk = 0;
  for (int y = 341; y <= 349; y++) {
    for (int x = 76; x <= 100; x++) {
      timeInk += shotPixel("failed.png", x, y) == kBlack;
    }
  }
  EXPECT_EQ(timeInk, 0);
}

TEST_F(ProgramTest, EndsWithStatusZeroAfterEscapeAndY) {
  writeFile("quit.script", std::string("key Esc\nwait 500\n") + kQuit);
  std::string output;
  EXPECT_EQ(runExecutable("--headless --script quit.script", "", &output), 0);
}

TEST_F(ProgramTest, WithoutTheResourceLibraryItSaysSoAndOpensNoScreen) {
  writeFile("shot.script", "wait 100\nshot screen.png\nwait 100\n");
  std::string output;
  // A start that cannot work ends with status 1, so that launchers and scripts can tell.
  EXPECT_EQ(runExecutable("--headless --script shot.script", "ZOATRIX_DATA=/nonexistent", &output), 1);
  EXPECT_EQ(output, "Error! Unable to open resource file!\n");
  EXPECT_FALSE(fileExists("screen.png"));
}

TEST_F(ProgramTest, MissingPicturesEndWithTheMessageAndStatusOne) {
  // A library with no elements at all: no effects (silent) and none of the pictures.
  writeFile("ZOA.RSC", std::string("ZRSC\x01\x00\x00\x00", 8));
  writeFile("key.script", "wait 500\nshot fatal.png\nkey x\nwait 500\n");
  std::string output;
  EXPECT_EQ(runExecutable("--headless --script key.script", "", &output), 1);
  EXPECT_EQ(output,
            "FATAL ERROR: Some required files are missing!\n\n"
            "Make sure you run from within the Zoatrix directory.\n\n");
  EXPECT_EQ(shotPixel("fatal.png", 9, 10), paletteRgb(15));  // the first letter's stem, on the screen
}

TEST_F(ProgramTest, ACommandLineNameWithoutAFileIsReportedOnStandardError) {
  writeFile("quit.script", std::string("wait 300\nkey Esc\nwait 500\n") + kQuit);
  for (const char* name : {"NOSUCH", "LONGNAME9"}) {
    SCOPED_TRACE(name);
    std::string output;
    std::string errors;
    EXPECT_EQ(runExecutable(std::string("--headless --script quit.script ") + name, "", &output, &errors), 0);
    EXPECT_EQ(errors.substr(0, errors.find('\n') + 1),
              "zoatrix: FILE ERROR: CAN'T FIND FILE! (check the name)\n");
  }
  // A file named with its extension is that file: a missing one is named, and nothing starts.
  std::string errors;
  std::string output;
  EXPECT_EQ(runExecutable("--headless --script quit.script DEMO.ZOA", "", &output, &errors), 1);
  EXPECT_EQ(errors, "zoatrix: DEMO.ZOA: No such file or directory\n");
  // The file looked for, and where.
  EXPECT_EQ(runExecutable("--headless --script quit.script NoSuch", "", &output, &errors), 0);
  EXPECT_NE(errors.find("\nzoatrix: NOSUCH.ZOA (in any case) is neither in "), std::string::npos) << errors;
  EXPECT_EQ(runExecutable("--headless --script quit.script LONGNAME9", "", &output, &errors), 0);
  EXPECT_NE(errors.find("\nzoatrix: LONGNAME9: not a valid name"), std::string::npos) << errors;
  // A name that loads prints nothing.
  writeSimulation("QUIET", 1, 10, 100);
  writeFile("run.script", std::string("wait 500\nkey Space\nwait 300\n") + kQuit);
  EXPECT_EQ(runExecutable("--headless --script run.script quiet", "", &output, &errors), 0);
  EXPECT_EQ(errors, "");
}

// Saved worlds on the screen: zoatrix --resume, the question on loading a simulation with its world beside
// it, and the key w; the screen's run after resuming is the run zoalab --resume makes, tick for tick.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "shell/main_screen.h"
#include "sim/world.h"
#include "tests/shell/program_fixture.h"

namespace {

const char kQuit[] = "key Esc\nwait 700\nkey y\nwait 1000\n";
// Resume (Space) from the idle loop, a stretch of run, the stop, and the key that saves the world.
const char kRunAndSave[] = "wait 300\nkey Space\nwait 1500\nkey Space\nwait 300\nkey w\nwait 1200\n";

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WorldProgramTest : public ProgramTest {
 protected:
  // Runs zoalab in the test's directory; its standard output, or "" when it failed.
  std::string lab(const std::string& arguments) {
    const std::string command = "cd '" + dir + "' && '" + ZOALAB_EXECUTABLE + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
      return "";
    }
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
      out.append(buffer, n);
    }
    return pclose(pipe) == 0 ? out : "";
  }

  // The state dump of a world file's world, with the time taken out of its first and last lines.
  std::string worldState(const std::string& file, uint32_t* time) {
    std::string csv = lab("--resume " + file + " --ticks 0 --every 1");
    // The last row is the world's time (a world zoalab saved brings the rows before it along).
    const size_t last = csv.rfind('\n', csv.size() >= 2 ? csv.size() - 2 : 0);
    *time = static_cast<uint32_t>(std::strtoul(csv.c_str() + last + 1, nullptr, 10));
    std::string dump = lab("--resume " + file + " --ticks 0 --dump-at " + std::to_string(*time));
    return withoutTime(dump.substr(dump.find("# state")), *time);
  }

  static std::string withoutTime(std::string dump, uint32_t time) {
    const std::string t = std::to_string(time);
    for (const char* label : {"# state ", "# end "}) {
      size_t at = dump.find(std::string(label) + t);
      if (at != std::string::npos) {
        dump.erase(at + std::strlen(label), t.size());
      }
    }
    return dump;
  }

  // The screen stopped a run at `savedTime` after resuming the world of `start`: the stop key came after the
  // counter moved on, so the screen ran savedTime - 1 - startTime ticks. zoalab --resume runs as many from
  // `start`, and the two worlds must be the same in every record.
  void expectSameAsLab(const std::string& start, const std::string& saved) {
    uint32_t startTime = 0;
    uint32_t savedTime = 0;
    worldState(start, &startTime);
    const std::string screen = worldState(saved, &savedTime);
    ASSERT_GT(savedTime, startTime + 50) << "the screen's run was too short to compare";
    const uint32_t ticks = savedTime - 1 - startTime;
    std::string dump = lab("--resume " + start + " --ticks " + std::to_string(ticks) + " --dump-at " +
                           std::to_string(startTime + ticks));
    ASSERT_NE(dump.find("# state"), std::string::npos) << dump;
    EXPECT_EQ(withoutTime(dump.substr(dump.find("# state")), startTime + ticks), screen);
  }
};

// zoatrix --resume FILE: the world waits at its time; Resume continues it; the key saves it under the
// simulation's name.
TEST_F(WorldProgramTest, ResumedFromTheCommandLineRunsAsZoalabResume) {
  writeSimulation("WORLD", 4321, 100, 100);
  ASSERT_NE(lab("WORLD --ticks 150 --save-world-at 150 START.ZOW"), "");
  writeFile("run.script",
            std::string("wait 500\nshot resumed.png\n") + kRunAndSave + "shot saved.png\n" + kQuit);
  std::string output;
  std::string errors;
  ASSERT_EQ(runExecutable("--headless --script run.script --resume START.ZOW", "", &output, &errors), 0)
      << errors;
  ASSERT_TRUE(fileExists("WORLD.ZOW")) << errors;
  expectSameAsLab("START.ZOW", "WORLD.ZOW");
}

// Loading a simulation whose world file lies beside it asks; yes puts the world in place, stopped.
TEST_F(WorldProgramTest, LoadingAsksToResumeTheSavedWorld) {
  writeSimulation("WORLD", 99, 80, 100);
  ASSERT_NE(lab("WORLD --ticks 200 --save-world-at 200 WORLD.ZOW"), "");
  std::rename((dir + "/WORLD.ZOW").c_str(), (dir + "/START.ZOW").c_str());
  writeFile("WORLD.ZOW", readAll(dir + "/START.ZOW"));
  ASSERT_EQ(runProgram(std::string("wait 500\nshot question.png\nkey y\nwait 300\nshot stopped.png\n") +
                           kRunAndSave + kQuit,
                       "world"),
            0);
  expectSameAsLab("START.ZOW", "WORLD.ZOW");
  // The question on the red bar of the message box.
  EXPECT_TRUE(shotPixel("question.png", 102, 20) == paletteRgb(4));

  // No: the command line's simulation begins and runs as before.
  writeFile("WORLD.ZOW", readAll(dir + "/START.ZOW"));
  ASSERT_EQ(runProgram(std::string("wait 500\nkey n\nwait 1000\nkey Space\nwait 300\n") + kQuit, "world"), 0);
  EXPECT_LT(environment.time, 200u);
}

// A damaged world file is refused with the message and the reason, and the program goes on with an empty
// world.
TEST_F(WorldProgramTest, DamagedWorldFileIsRefused) {
  writeSimulation("WORLD", 5, 50, 100);
  ASSERT_NE(lab("WORLD --ticks 30 --save-world-at 30 START.ZOW"), "");
  std::string bytes = readAll(dir + "/START.ZOW");
  bytes.resize(bytes.size() - 100);
  writeFile("CUT.ZOW", bytes);
  writeFile("run.script", std::string("wait 500\n") + kQuit);
  std::string output;
  std::string errors;
  runExecutable("--headless --script run.script --resume CUT.ZOW", "", &output, &errors);
  EXPECT_NE(errors.find("CUT.ZOW: damaged: the file is shorter than its header says"), std::string::npos)
      << errors;
  EXPECT_NE(errors.find("BAD WORLD FILE!"), std::string::npos) << errors;
}

}  // namespace

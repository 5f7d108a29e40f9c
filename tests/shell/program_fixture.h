// Whole-program runs for the tests: zoatrix in a fresh directory on the headless host with a script,
// in this process (the globals can be looked at afterwards) or as a separate process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The screen colours as the shots hold them.
struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
Rgb paletteRgb(int colour);

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes text to `file` in the test's directory.
  void writeFile(const std::string& file, const std::string& text);
  // Runs zoatrix in this process with the script text (and the command-line NAME when not empty); the
  // script must end the program itself, else the host ends the test process with status 3. Without a
  // NAME the program starts with the introduction: introAnswer goes before the script and answers it.
  int runProgram(const std::string& script, const std::string& name = "");
  // Runs the zoatrix executable in the test's directory; returns its exit status and its standard output
  // (and its standard error into errors when given).
  int runExecutable(const std::string& arguments, const std::string& environment, std::string* output,
                    std::string* errors = nullptr);
  // Colour of pixel (x, y) of a shot the script wrote.
  Rgb shotPixel(const std::string& shot, int x, int y);
  bool fileExists(const std::string& file);
  // A simulation file NAME.ZOA made from the defaults with Random off and the given seed, initial
  // population and plant life span.
  void writeSimulation(const char* name, int seed, int initialPop, int plantLifeSpan);

  std::string dir;
  // false: the program runs as if no samples were installed (its lists hold the test directory's files only).
  bool installedSamples = true;
  // The first script line of a start without a NAME: Escape breaks the introduction off at once.
  std::string introAnswer = "key Esc\n";

 private:
  std::string previousDir;
  std::string dataDir;     // the resource library alone, for runs without installed samples
  std::string cachedShot;  // the shot decoded last, while no program ran since
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
};

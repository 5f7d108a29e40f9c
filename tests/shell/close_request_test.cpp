// Whole-program runs of a close request (the window's close button): wherever it comes, it ends in the
// quit question, and only Y quits.
#include <string>

#include "sim/world.h"
#include "tests/shell/program_fixture.h"

namespace {

const Rgb kRed = paletteRgb(4);
const Rgb kBlack = paletteRgb(0);

// After the situation is set up: a close request, the question, "n" keeps the program; a second close
// request and "y" end it.
const char kCloseTwice[] =
    "wait 500\nshot before.png\nclose\nwait 700\nshot asked.png\nkey n\nwait 300\nshot kept.png\n"
    "close\nwait 700\nkey y\nwait 1000\n";

struct Situation {
  const char* name;
  const char* setUp;  // script lines that lead into the situation
  int x, y;           // a pixel the situation covers (a dialog) or 0, 0
};

}  // namespace

TEST_F(ProgramTest, ACloseRequestStopsOrClosesAsEscapeWouldThenAsksTheQuitQuestion) {
  const Situation situations[] = {
      {"main screen", "wait 300\n", 0, 0},
      {"run", "wait 300\nclick 230 5\nwait 100\nmove 230 18\nwait 100\nclick 230 18\nwait 1000\n", 0, 0},
      {"file dialog", "wait 300\nclick 30 5\nwait 100\nmove 30 18\nwait 100\nclick 30 18\nwait 500\n", 75,
       200},
      {"help page", "wait 300\nkey F1\nwait 500\n", 140, 120},
  };
  for (const Situation& s : situations) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(runProgram(std::string(s.setUp) + kCloseTwice), 0);  // 0: ended by the program, not the script
    EXPECT_EQ(shotPixel("asked.png", 101, 19), kRed);
    EXPECT_EQ(shotPixel("kept.png", 101, 19), kBlack);
    if (s.x != 0) {
      EXPECT_FALSE(shotPixel("before.png", s.x, s.y) == kBlack);
      EXPECT_EQ(shotPixel("kept.png", s.x, s.y), kBlack);
    }
  }
}

// The help, hint and control help texts: titles, line counts, the quoted lines, and that all of it fits.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shell/help.h"

namespace {

// Assumes a fixed font 8 pixels wide per character, so "Credits" (7 characters) is 56 pixels wide.
int textWidth(const char* text) {
  return 8 * static_cast<int>(std::strlen(text));
}

// A line centred on centreX fits when it stays inside the inner (blue) area left..right with a pixel to spare
// for the shadow.
void expectFits(const char* text, int centreX, int left, int right, const std::string& where) {
  // The text starts at centreX - w / 2; one spare pixel is required on the left, and the right
  // check uses start + w, the column the black shadow reaches one to the right of the last white
  // column. For example, "Credits" centred on 290 starts at 262, needs 261 >= 116, and ends at 318
  // <= 464.
  const int w = textWidth(text);
  EXPECT_GE(centreX - w / 2 - 1, left) << where << ": \"" << text << "\"";
  EXPECT_LE(centreX - w / 2 + w, right) << where << ": \"" << text << "\"";
}

TEST(HelpTexts, HelpPagesHaveTheirTitlesAndLineCountsAndFitThePage) {
  struct Expected {
    const char* title;
    int lines;
  };
  // Indexed by topic number; topic 8 has no page, so a null title there means the table entry must
  // be null too and its lines are not checked.
  const Expected expected[kHelpTopicCount] = {
      {"It's Your Turn", 10}, {"File Menu", 8},  {"World Menu", 6},   {"Life Menu", 9},
      {"Run Menu", 10},       {"Help Menu", 6},  {"Environment", 10}, {"Species Buttons", 9},
      {nullptr, 0},           {"Status Bar", 4}, {"Credits", 10},     {"File Name", 5},
      {"Hi There!", 4},       {"Hello!", 4},     {"On-Line Help", 7}};
  for (int t = 0; t < kHelpTopicCount; ++t) {
    const HelpText& page = helpTopics[t];
    if (expected[t].title == nullptr) {
      EXPECT_EQ(page.title, nullptr);
      continue;
    }
    // Stops the test before a null title reaches STREQ or the line loop.
    ASSERT_NE(page.title, nullptr) << t;
    EXPECT_STREQ(page.title, expected[t].title);
    EXPECT_EQ(page.lineCount, expected[t].lines) << page.title;
    expectFits(page.title, 290, 202, 378, page.title);  // the title box (200, 50), 180 wide
    for (int i = 0; i < page.lineCount; ++i) {
      // A null line would otherwise be passed to strlen in textWidth.
      ASSERT_NE(page.lines[i], nullptr) << page.title << " line " << i;
      expectFits(page.lines[i], 290, 116, 464,
                 page.title);  // the blue inside of the page at (110, 30), 360 wide
    }
  }
  // The first line of the credits page is quoted exactly.
  EXPECT_STREQ(helpTopics[10].lines[0], "Zoatrix! Lite  version 1.3");
}

TEST(HelpTexts, HintsHaveTenLinesAndFitThePager) {
  const char* titles[kHintCount] = {"Using Buttons",      "Active/Inactive", "Make Stuff Happen",
                                    "Critical Mass",      "Plant Eaters",    "Sample Files",
                                    "Saving Simulations", "Saving Species",  "Mutations",
                                    "Meta-Evolution",     "Speed Things Up"};
  for (int h = 0; h < kHintCount; ++h) {
    const HelpText& hint = hintPages[h];
    EXPECT_STREQ(hint.title, titles[h]);
    EXPECT_EQ(hint.lineCount, 10);
    // Builds the title as the pager shows it, numbering hints from 1 with two spaces before the
    // name; index 4 gives "Hint #5  Plant Eaters".
    const std::string title = "Hint #" + std::to_string(h + 1) + "  " + hint.title;
    expectFits(title.c_str(), 290, 172, 408, title);  // the title box (170, 50), 240 wide
    for (int i = 0; i < 10; ++i) {
      ASSERT_NE(hint.lines[i], nullptr) << hint.title << " line " << i;
      // The pager's text area, 117..463, is one pixel narrower on each side than a help page's.
      expectFits(hint.lines[i], 290, 117, 463, hint.title);  // the area the pager clears
    }
  }
}

TEST(HelpTexts, ControlHelpBoxesHaveEightLinesAndFitTheNarrowBox) {
  // Indexed by control number; a null entry is a control without a help box, and its table entry
  // must have a null title.
  const char* titles[kControlHelpCount] = {
      nullptr,      nullptr, "Random ON/OFF", "Random Seed", "Music",       "Sound Effects",  "Speed",
      "Explosions", nullptr, "Plant Rate",    "Plant Pop.",  "Plant Span",  "Plant Food",     "Plant Pattern",
      nullptr,      nullptr, "Initial Pop.",  "Total Pop.",  "Animal Food", "Initial Energy", "Spawn Cost",
      nullptr,      nullptr, nullptr,         "Chromoscan"};
  for (int t = 0; t < kControlHelpCount; ++t) {
    const HelpText& box = controlHelpTopics[t];
    if (titles[t] == nullptr) {
      EXPECT_EQ(box.title, nullptr) << t;
      continue;
    }
    EXPECT_STREQ(box.title, titles[t]);
    // Every box that exists has the same fixed number of lines.
    EXPECT_EQ(box.lineCount, kControlHelpLines) << box.title;
    expectFits(box.title, 460, 397, 523, box.title);  // the title box (395, 50), 130 wide
    for (int i = 0; i < kControlHelpLines; ++i) {
      ASSERT_NE(box.lines[i], nullptr) << box.title << " line " << i;
      expectFits(box.lines[i], 460, 380, 540,
                 box.title);  // the blue inside of the box at (375, 30), 170 wide
    }
  }
  // The Chromoscan box's eight lines, compared exactly; the second keeps its escaped double
  // quotes.
  const char* chromoscan[kControlHelpLines] = {"Hint: The round", "\"crosshair\"",   "cursor is the",
                                               "Chromoscan.",     "Click it on any", "animal or plant",
                                               "to inspect it.",  "Try it!"};
  for (int i = 0; i < kControlHelpLines; ++i) {
    EXPECT_STREQ(controlHelpTopics[24].lines[i], chromoscan[i]);
  }
}

}  // namespace

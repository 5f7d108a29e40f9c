// Tests of zoalab's option parser: defaults, every option, and the wrong command lines it refuses.
#include "tools/zoalab/lab_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Works like the experiment parser's helper but with a 256-byte message buffer; error may be null
// when only the result matters.
int parse(std::vector<const char*> args, LabOptions* options, std::string* error = nullptr) {
  args.insert(args.begin(), "zoalab");
  char text[256] = "";
  int result = parseLabOptions(static_cast<int>(args.size()), args.data(), options, text, sizeof text);
  if (error != nullptr) {
    *error = text;
  }
  return result;
}

// Shared by every test here. WorldFileOptions expects an empty name after earlier parses set one,
// which holds only if each parse starts from the defaults.
LabOptions options;

TEST(LabOptions, DefaultsAndEveryOption) {
  ASSERT_EQ(parse({"DEMO"}, &options), 0);
  EXPECT_STREQ(options.name, "DEMO");
  EXPECT_EQ(options.ticks, 1000u);
  EXPECT_EQ(options.every, 1u);
  EXPECT_EQ(options.seedGiven, 0);
  EXPECT_EQ(options.dumpCount, 0);
  EXPECT_EQ(options.noExplosions, 0);
  EXPECT_STREQ(options.saveName, "");
  EXPECT_STREQ(options.plotPath, "");
  EXPECT_EQ(options.plainEngine, 0);

  ASSERT_EQ(parse({"DEMO", "--engine", "plain"}, &options), 0);
  EXPECT_EQ(options.plainEngine, 1);
  ASSERT_EQ(parse({"DEMO", "--engine", "fast"}, &options), 0);
  EXPECT_EQ(options.plainEngine, 0);

  // The name may come anywhere among the options. '30,0,10,30' becomes 0, 10 and 30: three ticks,
  // sorted, with the repeat dropped. 32767 is the largest seed accepted, and 32768 is refused
  // below.
  ASSERT_EQ(parse({"--ticks", "0", "--seed", "32767", "ants", "--every", "10", "--dump-at", "30,0,10,30",
                   "--no-explosions", "--save", "COPY", "--plot", "out.svg"},
                  &options),
            0);
  EXPECT_STREQ(options.name, "ants");
  EXPECT_EQ(options.ticks, 0u);
  EXPECT_EQ(options.seedGiven, 1);
  EXPECT_EQ(options.seed, 32767);
  EXPECT_EQ(options.every, 10u);
  ASSERT_EQ(options.dumpCount, 3);  // sorted, repeats dropped
  EXPECT_EQ(options.dumpAt[0], 0u);
  EXPECT_EQ(options.dumpAt[1], 10u);
  EXPECT_EQ(options.dumpAt[2], 30u);
  EXPECT_EQ(options.noExplosions, 1);
  EXPECT_STREQ(options.saveName, "COPY");
  EXPECT_STREQ(options.plotPath, "out.svg");

  // 4294967295 is the largest 32-bit unsigned value and is accepted; one more, 4294967296, is
  // refused below.
  ASSERT_EQ(parse({"--ticks", "4294967295", "X"}, &options), 0);
  EXPECT_EQ(options.ticks, 4294967295u);
}

TEST(LabOptions, HelpWinsOverEverythingElse) {
  // Help returns 1, which is neither success nor failure, whether or not a name comes before it.
  EXPECT_EQ(parse({"--help"}, &options), 1);
  EXPECT_EQ(parse({"DEMO", "-h"}, &options), 1);
  EXPECT_NE(std::string(kLabUsage).find("--dump-at"), std::string::npos);
}

TEST(LabOptions, WorldFileOptions) {
  // --checkpoint-every and --save-world-at each take a number and then a path. With --resume no
  // name is given, and adding a name or a seed is refused below.
  ASSERT_EQ(parse({"--resume", "w.zow", "--ticks", "50", "--checkpoint-every", "25", "ck.zow", "--save-world-at",
                   "0", "t.zow"},
                  &options, nullptr),
            0);
  EXPECT_STREQ(options.resumePath, "w.zow");
  EXPECT_EQ(options.name[0], 0);
  EXPECT_EQ(options.ticksGiven, 1);
  EXPECT_EQ(options.checkpointEvery, 25u);
  EXPECT_STREQ(options.checkpointPath, "ck.zow");
  EXPECT_EQ(options.saveWorldGiven, 1);
  EXPECT_EQ(options.saveWorldAt, 0u);
  EXPECT_STREQ(options.saveWorldPath, "t.zow");
}

TEST(LabOptions, RefusesWrongCommandLines) {
  const std::vector<std::vector<const char*>> wrong = {
      {},
      {"--ticks", "5"},
      {"DEMO", "--bogus"},
      {"DEMO", "-x"},
      {"DEMO", "--ticks"},
      {"DEMO", "--ticks", "abc"},
      {"DEMO", "--ticks", "-5"},
      {"DEMO", "--ticks", "12x"},
      {"DEMO", "--ticks", ""},
      {"DEMO", "--ticks", "4294967296"},
      {"DEMO", "--seed", "32768"},
      {"DEMO", "--seed", "-1"},
      {"DEMO", "--every", "0"},
      {"DEMO", "--dump-at", "1,,2"},
      {"DEMO", "--dump-at", "1,"},
      {"DEMO", "--dump-at", "a"},
      {"DEMO", "--save"},
      {"DEMO", "--plot", ""},
      {"DEMO", "OTHER"},
      {"DEMO", "--save-world-at", "10"},
      {"DEMO", "--save-world-at", "x", "W.ZOW"},
      {"DEMO", "--checkpoint-every", "0", "W.ZOW"},
      {"DEMO", "--checkpoint-every", "100", ""},
      {"--resume", "W.ZOW", "DEMO"},
      {"--resume", "W.ZOW", "--seed", "4"},
      {"--resume", ""},
  };
  // Each refused line must give -1 and a non-empty message; the joined arguments identify the case
  // when a check fails.
  for (const auto& args : wrong) {
    std::string error;
    std::string line;
    for (const char* a : args) {
      line += std::string(a) + " ";
    }
    EXPECT_EQ(parse(args, &options, &error), -1) << line;
    EXPECT_FALSE(error.empty()) << line;
  }
}

}  // namespace

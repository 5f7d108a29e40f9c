// Tests of the species file: exact bytes, round trip, layouts, non-numbers, version, missing files.
#include "persist/species_file.h"

#include <cstring>
#include <string>

#include "persist_fixture.h"
#include "sim/world.h"

namespace {

using SpeciesFileTest = PersistTest;

// Defaults plus a name; snprintf cuts a longer name to kNameSize - 1 characters.
Species named(const char* name) {
  Species s;
  setSpeciesDefaults(s);
  std::snprintf(s.speciesName, kNameSize, "%s", name);
  return s;
}

// Defaults save as the version line, the nine genes of 15 on one line, then the six other values
// one per line, each line ending CRLF.
TEST_F(SpeciesFileTest, DefaultsAreWrittenAsExactly8CrLfLines) {
  Species s = named("BASIC");
  ASSERT_EQ(saveSpecies(s), 0);
  EXPECT_EQ(readFile("BASIC.SPC"),
            "ver 1.0\r\n15 15 15 15 15 15 15 15 15\r\n50\r\n150\r\n10\r\n10\r\n10\r\n100\r\n");
  // The name is upper-cased and given .SPC, and no other file is written.
  EXPECT_EQ(entries(), (std::vector<std::string>{"BASIC.SPC"}));
}

TEST_F(SpeciesFileTest, RoundTripGivesBackAllFifteenValues) {
  Species s = named("mixed");
  const int16_t genes[kGeneCount] = {0, 1, 2, 3, 8, 9, 13, 14, -3};
  std::memcpy(s.actionGenes, genes, sizeof genes);
  s.metabolism = 100;
  s.spawnThreshold = 250;
  s.geneMutationRate = 0;
  s.metabolismMutationRate = -32768;
  s.thresholdMutationRate = 32767;
  s.reservedValue = 7;
  ASSERT_EQ(saveSpecies(s), 0);
  EXPECT_EQ(entries(), (std::vector<std::string>{"MIXED.SPC"}));
  // The upper-case name finds the file saved from the lower-case one.
  Species back = named("MIXED");
  ASSERT_EQ(loadSpecies(back), 0);
  EXPECT_EQ(std::memcmp(back.actionGenes, genes, sizeof genes), 0);
  EXPECT_EQ(back.metabolism, 100);
  EXPECT_EQ(back.spawnThreshold, 250);
  EXPECT_EQ(back.geneMutationRate, 0);
  EXPECT_EQ(back.metabolismMutationRate, -32768);
  EXPECT_EQ(back.thresholdMutationRate, 32767);
  EXPECT_EQ(back.reservedValue, 7);
  EXPECT_STREQ(back.speciesName, "MIXED");  // the name comes from the caller only
  EXPECT_TRUE(messages().empty());
}

// The fifteen numbers are read as one whitespace-separated stream, so one long CRLF line and eight
// LF lines give the same record.
TEST_F(SpeciesFileTest, AllValuesOnOneLineLoadTheSame) {
  writeFile("ONE.SPC", "ver 1.0\r\n1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\r\n");
  writeFile("EIGHT.SPC", "ver 1.0\n1 2 3 4 5 6 7 8 9\n10\n11\n12\n13\n14\n15\n");
  Species one = named("ONE");
  Species eight = named("eight");
  ASSERT_EQ(loadSpecies(one), 0);
  ASSERT_EQ(loadSpecies(eight), 0);
  EXPECT_EQ(one.actionGenes[8], 9);
  EXPECT_EQ(one.reservedValue, 15);
  EXPECT_EQ(std::memcmp(one.actionGenes, eight.actionGenes, sizeof one.actionGenes), 0);
  // Treats the six values after the genes as consecutive int16_t fields starting at metabolism.
  EXPECT_EQ(std::memcmp(&one.metabolism, &eight.metabolism, 6 * sizeof(int16_t)), 0);
}

TEST_F(SpeciesFileTest, ANonNumberKeepsItAndTheValuesAfterIt) {
  // Reading stops at the first non-number: genes 1 to 4 are stored, while x, the genes after it
  // and the 10 on the next line keep the defaults 15 and 50, with no message.
  writeFile("HALF.SPC", "ver 1.0\r\n1 2 3 4 x 6 7 8 9\r\n10\r\n");
  Species s = named("HALF");
  ASSERT_EQ(loadSpecies(s), 0);
  EXPECT_EQ(s.actionGenes[3], 4);
  EXPECT_EQ(s.actionGenes[4], 15);
  EXPECT_EQ(s.actionGenes[8], 15);
  EXPECT_EQ(s.metabolism, 50);
  EXPECT_EQ(s.reservedValue, 100);
  // Ending after 60 sets metabolism and keeps the default threshold 150.
  writeFile("SHORT.SPC", "ver 1.0\r\n1 2 3 4 5 6 7 8 9\r\n60\r\n");
  Species t = named("SHORT");
  ASSERT_EQ(loadSpecies(t), 0);
  EXPECT_EQ(t.metabolism, 60);
  EXPECT_EQ(t.spawnThreshold, 150);
  EXPECT_TRUE(messages().empty());
}

// Missing files, a dotted or empty name, a wrong or upper-case version word and an empty file each
// give -1 and one message.
TEST_F(SpeciesFileTest, FailuresLeaveTheRecordUnchanged) {
  struct Case {
    const char* name;
    const char* bytes;  // nullptr: no file
    const char* message;
  } cases[] = {
      {"NOFILE", nullptr, "FILE ERROR: CAN'T FIND FILE!"},
      {"A.B", nullptr, "FILE ERROR: CAN'T FIND FILE!"},
      {"", nullptr, "FILE ERROR: CAN'T FIND FILE!"},
      {"WRONG", "ver 2.0\r\n1 2 3 4 5 6 7 8 9\r\n", "BAD FILE FORMAT! (wrong version?)"},
      {"CAPS", "VER 1.0\r\n1 2 3 4 5 6 7 8 9\r\n", "BAD FILE FORMAT! (wrong version?)"},
      {"EMPTY", "", "BAD FILE FORMAT! (wrong version?)"},
  };
  for (const Case& c : cases) {
    if (c.bytes != nullptr) {
      writeFile((std::string(c.name) + ".SPC").c_str(), c.bytes);
    }
    messages().clear();
    Species s = named(c.name);
    // 33 is no default, so any partial write by the failed load would show.
    s.metabolism = 33;
    EXPECT_EQ(loadSpecies(s), -1) << c.name;
    EXPECT_EQ(messages(), std::vector<std::string>{c.message}) << c.name;
    EXPECT_EQ(s.metabolism, 33);
    EXPECT_EQ(s.actionGenes[0], 15);
  }
  messages().clear();
  // Saving a name with a slash fails to open its file and returns -1 with its own message.
  Species bad = named("A/B");
  EXPECT_EQ(saveSpecies(bad), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"FILE ERROR: CAN'T OPEN FILE! (try rename)"});
}

}  // namespace

// Tests of the simulation file: exact bytes, round trip, load adjustments, version check, notes, odd layouts.
#include "persist/simulation_file.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

#include "persist/persist_hooks.h"
#include "persist/species_file.h"
#include "persist_fixture.h"
#include "sim/world.h"

namespace {

using SimulationFileTest = PersistTest;

// Nineteen lines, one per setting in file order. The split literal joins "12" and "34" into 1234,
// the default seed.
const char kDefaultSettings[] =
    "100\r\n50\r\n100\r\n100\r\n500\r\n0\r\n0\r\n100\r\n500\r\n1000\r\n1000\r\n1000\r\n3\r\n0\r\n8\r\n1\r\n12"
    "34\r\n"
    "0\r\n0\r\n";

// The version line, 12 slot lines, 19 settings lines and kLabNoteLines empty notes. Since 1 + 12 +
// 19 = 32, the 46 lines checked below leave 14 note lines.
std::string defaultFile() {
  std::string bytes = "ver 1.0\r\nY\r\nY\r\n";
  for (int i = 2; i < kSpeciesSlots; i++) {
    bytes += "N\r\n";
  }
  bytes += kDefaultSettings;
  for (int i = 0; i < kLabNoteLines; i++) {
    bytes += "\r\n";
  }
  return bytes;
}

// A file with the default slots and settings and the given text after the 12 slot lines.
std::string fileWithTail(const std::string& tail) {
  std::string bytes = "ver 1.0\r\nY\r\nY\r\n";
  for (int i = 2; i < kSpeciesSlots; i++) {
    bytes += "N\r\n";
  }
  return bytes + tail;
}

int countLines(const std::string& bytes) {
  int n = 0;
  // Counts CR LF pairs, stepping past each one.
  for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) {
    n++;
  }
  return n;
}

int loadNamed(const char* name) {
  std::snprintf(simulation.name, kNameSize, "%s", name);
  return loadSimulation(simulation);
}

TEST_F(SimulationFileTest, DefaultsAreWrittenAsExactly46CrLfLines) {
  std::strcpy(simulation.name, "FRESH");
  ASSERT_EQ(saveSimulation(simulation), 0);
  std::string bytes = readFile("FRESH.ZOA");
  EXPECT_EQ(bytes, defaultFile());
  EXPECT_EQ(countLines(bytes), 46);
  EXPECT_EQ(bytes.find('\n', 0), bytes.find("\r\n") + 1);  // no bare LF anywhere
  EXPECT_TRUE(messages().empty());
  // A single entry means the save left no temporary file.
  EXPECT_EQ(entries(), (std::vector<std::string>{"FRESH.ZOA"}));  // no temporary file left behind
}

TEST_F(SimulationFileTest, RoundTripKeepsEverythingButTheFixedSettings) {
  std::strcpy(simulation.name, "ROUND");
  std::strcpy(simulation.speciesSlots[0], "YANTS");
  std::strcpy(simulation.speciesSlots[1], "NBEES");
  std::strcpy(simulation.speciesSlots[7], "YOTHER");
  WorldSettings& s = simulation.settings;
  s.plantFoodEnergy = 9999;
  s.plantSproutRate = 0;
  s.plantMaxPop = 42;
  s.plantLifeSpan = 1;
  s.plantPattern = 2;
  s.initialPop = 250;
  s.maxTotalPop = 1;
  s.animalFoodEnergy = -5;
  s.initialEnergy = 7;
  s.spawnCost = 32767;
  s.randomOn = 0;
  s.randomSeed = 9999;
  s.lengthOfYear = 123;
  s.seasonSeverity = 4;
  s.teamSize = 9;
  s.highRes = 1;
  s.actionRadius = 2;
  s.barrierPattern = 5;
  s.reservedSetting = -1;
  std::strcpy(simulation.labNotes[0], "First line of notes.");
  // Exactly 59 characters, the longest note a load keeps.
  std::memset(simulation.labNotes[13], 'z', 59);
  simulation.labNotes[13][59] = 0;
  ASSERT_EQ(saveSimulation(simulation), 0);
  Simulation saved = simulation;

  setSimulationDefaults();
  std::strcpy(simulation.name, "round");  // any case finds the file
  ASSERT_EQ(loadSimulation(simulation), 0);
  for (int i = 0; i < kSpeciesSlots; i++) {
    EXPECT_STREQ(simulation.speciesSlots[i], saved.speciesSlots[i]) << "slot " << i;
  }
  for (int i = 0; i < kLabNoteLines; i++) {
    EXPECT_STREQ(simulation.labNotes[i], saved.labNotes[i]) << "note " << i;
  }
  WorldSettings expected = saved.settings;
  // The expected settings come from applying adjustLoadedSettings to what was saved. The explicit
  // checks show, for example, lengthOfYear 123 read back as 500 and teamSize 9 as 3, while
  // spawnCost 32767 and animalFoodEnergy -5 survive.
  adjustLoadedSettings(expected);
  EXPECT_EQ(std::memcmp(&simulation.settings, &expected, sizeof expected), 0);
  const WorldSettings& t = simulation.settings;
  EXPECT_EQ(t.spawnCost, 32767);
  EXPECT_EQ(t.animalFoodEnergy, -5);
  EXPECT_EQ(t.lengthOfYear, 500);
  EXPECT_EQ(t.seasonSeverity, 0);
  EXPECT_EQ(t.teamSize, 3);
  EXPECT_EQ(t.highRes, 0);
  EXPECT_EQ(t.actionRadius, 8);
  EXPECT_EQ(t.barrierPattern, 0);
  EXPECT_EQ(t.reservedSetting, 0);
  EXPECT_TRUE(messages().empty());
}

TEST_F(SimulationFileTest, LoadAdjustsLimitsAndPattern) {
  struct Case {
    int plantMaxPop, maxTotalPop, plantPattern;
    int wantPlantMaxPop, wantMaxTotalPop, wantPattern;
  } cases[] = {
      {250, 4000, 3, 100, 500, 0}, {100, 500, 2, 100, 500, 2}, {101, 501, 1, 100, 500, 1},
      {0, 0, 0, 0, 0, 0},          {-4, -9, -7, -4, -9, -7},   {32767, 32767, 32767, 100, 500, 0},
  };
  // The limits only cap from above, at 100 plants and 500 in total, so zero and negatives pass.
  // Patterns 0 to 2 and -7 stay, while 3 and 32767 become 0.
  for (const Case& c : cases) {
    char settings[256];
    // The values go into settings 3, 7 and 9, and every other line holds its own position. That is
    // why plantFoodEnergy reads 1 and randomSeed 17, while lengthOfYear 5 and teamSize 13 are set
    // to 500 and 3.
    std::snprintf(settings, sizeof settings,
                  "1\r\n2\r\n%d\r\n4\r\n5\r\n6\r\n%d\r\n8\r\n%d\r\n10\r\n11\r\n12\r\n"
                  "13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r\n",
                  c.plantMaxPop, c.plantPattern, c.maxTotalPop);
    writeFile("ADJ.ZOA", fileWithTail(settings));
    ASSERT_EQ(loadNamed("ADJ"), 0);
    const WorldSettings& s = simulation.settings;
    EXPECT_EQ(s.plantMaxPop, c.wantPlantMaxPop);
    EXPECT_EQ(s.maxTotalPop, c.wantMaxTotalPop);
    EXPECT_EQ(s.plantPattern, c.wantPattern);
    EXPECT_EQ(s.plantFoodEnergy, 1);
    EXPECT_EQ(s.lengthOfYear, 500);
    EXPECT_EQ(s.teamSize, 3);
    EXPECT_EQ(s.randomSeed, 17);
  }
}

TEST_F(SimulationFileTest, VersionLineMustBeginWithVer1Dot) {
  struct Case {
    const char* first;
    int accepted;
  } cases[] = {
      {"ver 1.0", 1}, {"ver 1.9", 1}, {"ver 1.", 1}, {"ver 1.0 and much more text here", 1},
      {"VER 1.0", 0}, {"ver 2.0", 0}, {"ver 1", 0},  {" ver 1.0", 0},
      {"", 0},        {"ver1.0", 0},
  };
  // Only a first line starting with exactly "ver 1." is accepted: lower case, one space, no
  // leading space.
  for (const Case& c : cases) {
    setSimulationDefaults();
    std::strcpy(simulation.labNotes[0], "unchanged");
    messages().clear();
    // Only one slot line follows, so eleven settings lines are read as slots. The last eight
    // values fill settings, "loaded note" ends them, and no note line is left, hence the empty
    // note 0.
    std::string bytes = std::string(c.first) + "\r\nNKEEP\r\n";
    writeFile("VER.ZOA", bytes + std::string(kDefaultSettings) + "loaded note\r\n");
    EXPECT_EQ(loadNamed("VER"), c.accepted ? 0 : -1) << c.first;
    if (c.accepted) {
      EXPECT_STREQ(simulation.speciesSlots[0], "NKEEP") << c.first;
      EXPECT_STREQ(simulation.labNotes[0], "") << c.first;
      EXPECT_TRUE(messages().empty());
    } else {
      EXPECT_STREQ(simulation.speciesSlots[0], "Y") << c.first;
      EXPECT_STREQ(simulation.labNotes[0], "unchanged") << c.first;
      EXPECT_EQ(messages(), std::vector<std::string>{"BAD FILE FORMAT! (wrong version?)"});
    }
  }
}

TEST_F(SimulationFileTest, MissingFileLeavesTheRecordAndSaysSo) {
  std::strcpy(simulation.labNotes[3], "keep me");
  EXPECT_EQ(loadNamed("NOSUCH"), -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"FILE ERROR: CAN'T FIND FILE! (check the name)"});
  EXPECT_STREQ(simulation.labNotes[3], "keep me");
  // A missing file leaves the record, including the name asked for.
  EXPECT_STREQ(simulation.name, "NOSUCH");
}

TEST_F(SimulationFileTest, NotesAreCutTo59AndMissingOnesAreEmpty) {
  for (int i = 0; i < kLabNoteLines; i++) {
    std::strcpy(simulation.labNotes[i], "old");
  }
  // Notes of 70 and 60 characters are cut to 59. The fifth note has no line break, and notes past
  // it become empty rather than keeping "old".
  std::string seventy(70, 'n');
  std::string tail = std::string(kDefaultSettings) + seventy + "\r\n" + std::string(59, 'f') + "\r\n" +
                     std::string(60, 's') + "\r\nfourth\r\nfifth";
  writeFile("NOTES.ZOA", fileWithTail(tail));
  ASSERT_EQ(loadNamed("NOTES"), 0);
  EXPECT_EQ(std::string(simulation.labNotes[0]), std::string(59, 'n'));
  EXPECT_EQ(std::string(simulation.labNotes[1]), std::string(59, 'f'));
  EXPECT_EQ(std::string(simulation.labNotes[2]), std::string(59, 's'));
  EXPECT_STREQ(simulation.labNotes[3], "fourth");
  EXPECT_STREQ(simulation.labNotes[4], "fifth");  // the last line needs no line break
  for (int i = 5; i < kLabNoteLines; i++) {
    EXPECT_STREQ(simulation.labNotes[i], "") << i;
  }
}

// Leading blanks are skipped and the first word is taken, cut to nine characters. An empty or
// blank line still uses up its slot position but leaves the slot as it was.
TEST_F(SimulationFileTest, SlotLinesTakeTheFirstWordAndEmptyLinesKeepTheSlot) {
  std::strcpy(simulation.speciesSlots[2], "YKEEP");
  std::strcpy(simulation.speciesSlots[3], "NKEEP");
  std::string bytes = "ver 1.0\r\n  YANTS  trailing words\r\nNBEESWAXING\r\n\r\n   \t \r\n";
  for (int i = 4; i < kSpeciesSlots; i++) {
    bytes += "N\r\n";
  }
  writeFile("SLOTS.ZOA", bytes + kDefaultSettings);
  ASSERT_EQ(loadNamed("SLOTS"), 0);
  EXPECT_STREQ(simulation.speciesSlots[0], "YANTS");
  EXPECT_STREQ(simulation.speciesSlots[1], "NBEESWAXI");  // cut to 9 characters
  EXPECT_STREQ(simulation.speciesSlots[2], "YKEEP");
  EXPECT_STREQ(simulation.speciesSlots[3], "NKEEP");
}

TEST_F(SimulationFileTest, SettingsMayBeSpreadOverFewerLines) {
  // Settings are read as blank-separated numbers across lines, skipping empty ones. The rest of
  // the line holding the 19th value is dropped, and the notes start on the next line.
  std::string tail =
      "1 2 3 4 5 6 7\r\n8\t9 10 11 12 13 14 15\r\n\r\n16 17 18 19 and the rest is skipped\r\nfirst note\r\n";
  writeFile("SPREAD.ZOA", fileWithTail(tail));
  ASSERT_EQ(loadNamed("SPREAD"), 0);
  EXPECT_EQ(simulation.settings.plantFoodEnergy, 1);
  EXPECT_EQ(simulation.settings.maxTotalPop, 9);
  EXPECT_EQ(simulation.settings.spawnCost, 12);
  EXPECT_EQ(simulation.settings.randomOn, 16);
  EXPECT_EQ(simulation.settings.randomSeed, 17);
  EXPECT_STREQ(simulation.labNotes[0], "first note");
  EXPECT_STREQ(simulation.labNotes[1], "");
}

TEST_F(SimulationFileTest, ANonNumberEndsTheSettingsAndTheNotesFollowItsLine) {
  // 55 and 66 fill settings 5 and 6, and "x7" stops reading at setting 7. Settings 7 onward keep
  // their defaults, "88" is dropped, and the notes begin on the following line.
  std::string tail = "11\r\n22\r\n33\r\n44\r\n55 66 x7 88\r\nafter bad\r\nsecond\r\n";
  setSimulationDefaults();
  writeFile("BAD.ZOA", fileWithTail(tail));
  ASSERT_EQ(loadNamed("BAD"), 0);
  const WorldSettings& s = simulation.settings;
  EXPECT_EQ(s.plantFoodEnergy, 11);
  EXPECT_EQ(s.plantSproutRate, 22);
  EXPECT_EQ(s.plantMaxPop, 33);
  EXPECT_EQ(s.plantLifeSpan, 44);
  EXPECT_EQ(s.seasonSeverity, 0);  // 66 was read, then set back to the fixed value
  EXPECT_EQ(s.plantPattern, 0);    // "x7": kept
  EXPECT_EQ(s.initialPop, 100);    // kept
  EXPECT_EQ(s.randomSeed, 1234);   // kept
  EXPECT_STREQ(simulation.labNotes[0], "after bad");
  EXPECT_STREQ(simulation.labNotes[1], "second");
  EXPECT_TRUE(messages().empty());
}

TEST_F(SimulationFileTest, RefusedNamesWriteNothing) {
  // Each invalid name fails both ways: the save shows can't-open, the load shows can't-find, and
  // nothing is written.
  for (const char* name : {"", "A.B", "..", "A/B", "TOO LONG", "*", "\\X"}) {
    messages().clear();
    std::snprintf(simulation.name, kNameSize, "%s", name);
    EXPECT_EQ(saveSimulation(simulation), -1) << name;
    EXPECT_EQ(messages(), std::vector<std::string>{"FILE ERROR: CAN'T OPEN FILE! (try rename)"}) << name;
    messages().clear();
    EXPECT_EQ(loadSimulation(simulation), -1) << name;
    EXPECT_EQ(messages(), std::vector<std::string>{"FILE ERROR: CAN'T FIND FILE! (check the name)"}) << name;
  }
  EXPECT_TRUE(entries().empty());
}

TEST_F(SimulationFileTest, SavingReplacesTheExistingFileWhateverItsCase) {
  writeFile("demo.zoa", "old contents");
  std::strcpy(simulation.name, "DEMO");
  ASSERT_EQ(saveSimulation(simulation), 0);
  // The existing lowercase file is reused, so the directory still holds a single entry.
  EXPECT_EQ(entries(), (std::vector<std::string>{"demo.zoa"}));
  EXPECT_EQ(readFile("demo.zoa"), defaultFile());
}

TEST_F(SimulationFileTest, AFailedSaveKeepsTheOldFile) {
  writeFile("KEEP.ZOA", "the previous simulation\r\n");
  std::strcpy(simulation.name, "KEEP");
  // A file-size limit makes the write fail part way, as a full disk would.
  struct rlimit old;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  struct sigaction ignore = {};
  struct sigaction previous = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  struct rlimit tiny = {100, old.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
  int result = saveSimulation(simulation);
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(result, -1);
  EXPECT_EQ(messages(), std::vector<std::string>{"FILE ERROR: CAN'T OPEN FILE! (try rename)"});
  EXPECT_EQ(readFile("KEEP.ZOA"), "the previous simulation\r\n");
  EXPECT_EQ(entries(), (std::vector<std::string>{"KEEP.ZOA"}));

  // A target that cannot be replaced (a directory of that name) fails the same way and leaves no temporary.
  ASSERT_EQ(mkdir("DIR.ZOA", 0755), 0);
  std::strcpy(simulation.name, "DIR");
  messages().clear();
  EXPECT_EQ(saveSimulation(simulation), -1);
  EXPECT_EQ(messages().size(), 1u);
  EXPECT_EQ(entries(), (std::vector<std::string>{"DIR.ZOA", "KEEP.ZOA"}));
}

// Names in the table become upper case. Each slot keeps its flag character and takes the name, and
// an empty name leaves the bare flag. Only ANTS.SPC is written.
TEST_F(SimulationFileTest, SimulationSpeciesAreSavedUpperCaseIntoTheSlots) {
  std::strcpy(speciesTable[0].speciesName, "ants");
  speciesTable[0].metabolism = 77;
  speciesTable[1].speciesName[0] = 0;
  std::strcpy(simulation.speciesSlots[0], "NOLD");
  std::strcpy(simulation.speciesSlots[1], "YOLD");
  saveSimulationSpecies();
  EXPECT_STREQ(speciesTable[0].speciesName, "ANTS");
  EXPECT_STREQ(simulation.speciesSlots[0], "NANTS");  // the flag stays
  EXPECT_STREQ(simulation.speciesSlots[1], "Y");
  EXPECT_EQ(entries(), (std::vector<std::string>{"ANTS.SPC"}));
}

// Counts calls of the hook. It is file-level because the hook is a plain function.
int captionCalls = 0;
void countCaptions() {
  captionCalls++;
}

// Every slot with a name is loaded whatever its flag. A missing file keeps its name with defaults
// and shows one message, shorter than the simulation's. A slot with no name resets its species and
// clears the name. The hook runs once for the whole load.
TEST_F(SimulationFileTest, SimulationSpeciesLoadEveryNamedSlot) {
  std::strcpy(speciesTable[0].speciesName, "ANTS");
  speciesTable[0].metabolism = 77;
  ASSERT_EQ(saveSpecies(speciesTable[0]), 0);
  std::strcpy(simulation.speciesSlots[0], "YANTS");
  std::strcpy(simulation.speciesSlots[1], "YGONE");
  std::strcpy(simulation.speciesSlots[5], "NANTS");
  speciesTable[3].metabolism = 3;
  std::strcpy(speciesTable[3].speciesName, "STALE");
  captionCalls = 0;
  setPersistHooks(PersistHooks{countCaptions});
  loadSimulationSpecies();
  EXPECT_EQ(speciesTable[0].metabolism, 77);
  EXPECT_STREQ(speciesTable[1].speciesName, "GONE");  // name kept, values defaults
  EXPECT_EQ(speciesTable[1].metabolism, 50);
  EXPECT_EQ(speciesTable[5].metabolism, 77);  // inactive slots load too
  EXPECT_EQ(speciesTable[3].metabolism, 50);
  EXPECT_STREQ(speciesTable[3].speciesName, "");
  EXPECT_EQ(messages(), std::vector<std::string>{"FILE ERROR: CAN'T FIND FILE!"});
  EXPECT_EQ(captionCalls, 1);
}

}  // namespace

// Tests of damaged and hostile files: empty, binary, NUL bytes, huge lines and numbers, odd line ends.
#include <cstring>
#include <string>

#include "persist/simulation_file.h"
#include "persist/species_file.h"
#include "persist_fixture.h"
#include "sim/world.h"

namespace {

using UntrustedFileTest = PersistTest;

// Version line, then one line per species slot: slot 0 YANTS, slot 1 YBEES, the rest N.
std::string slotLines() {
  std::string bytes = "ver 1.0\r\nYANTS\r\nYBEES\r\n";
  for (int i = 2; i < kSpeciesSlots; i++) {
    bytes += "N\r\n";
  }
  return bytes;
}

// Nineteen setting lines; the seventh, the plant pattern, is 1 so the load, which resets it above
// 2, keeps it, and the seventeenth is the seed 17.
const char kSettings[] =
    "1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n1\r\n8\r\n9\r\n10\r\n11\r\n12\r\n13\r\n14\r\n15\r\n16\r\n17\r\n18\r\n19\r"
    "\n";

// Sets the global record's name, cut to kNameSize - 1 characters, and loads it.
int loadNamed(const char* name) {
  std::snprintf(simulation.name, kNameSize, "%s", name);
  return loadSimulation(simulation);
}

// Every string of the record is terminated inside its field.
void expectTerminated() {
  for (int i = 0; i < kSpeciesSlots; i++) {
    EXPECT_NE(std::memchr(simulation.speciesSlots[i], 0, kSlotSize), nullptr);
  }
  for (int i = 0; i < kLabNoteLines; i++) {
    EXPECT_NE(std::memchr(simulation.labNotes[i], 0, kLabNoteSize), nullptr);
    EXPECT_EQ(std::strchr(simulation.labNotes[i], '\r'), nullptr);
    EXPECT_EQ(std::strchr(simulation.labNotes[i], '\n'), nullptr);
  }
}

TEST_F(UntrustedFileTest, LineEndsOfEveryKindReadTheSame) {
  std::string crlf = slotLines() + kSettings + "note one\r\nnote two\r\n";
  std::string lf = crlf;
  // After the CR is erased the LF sits at at, so searching on from at finds the next pair without
  // looping.
  for (size_t at = lf.find("\r\n"); at != std::string::npos; at = lf.find("\r\n", at)) {
    lf.erase(at, 1);
  }
  // Ctrl-Z ends the file: the line after it must not become the third note.
  std::string ctrlZ = crlf + "\x1A" + "not read\r\n";
  // Lone CRs inside a line and before a CRLF, and a last line with no end.
  std::string strayCr = slotLines() + kSettings + "note\r one\r\r\nnote two";
  for (const std::string& bytes : {crlf, lf, ctrlZ, strayCr}) {
    setSimulationDefaults();
    writeFile("ENDS.ZOA", bytes);
    ASSERT_EQ(loadNamed("ENDS"), 0);
    EXPECT_STREQ(simulation.speciesSlots[1], "YBEES");
    EXPECT_EQ(simulation.settings.randomSeed, 17);
    EXPECT_STREQ(simulation.labNotes[1], "note two");
    EXPECT_STREQ(simulation.labNotes[2], "");
    expectTerminated();
  }
  // Checked after the loop, so it holds for the stray-CR file, which is read last.
  EXPECT_STREQ(simulation.labNotes[0], "note one");  // the stray CRs are dropped
}

TEST_F(UntrustedFileTest, HugeLinesAndNulBytesStayInsideTheFields) {
  // Lines twice as long as the reader's line buffer, in a file no larger than the program writes.
  std::string huge(200, 'Q');
  // The version line passes with 200 Q after it; slot 0 is cut to its field and slot 1 ends at its
  // NUL, which the length argument keeps in the string.
  std::string bytes = "ver 1.0" + huge + "\r\nY" + huge + std::string("\r\nNBE\0ES\r\n", 10);
  for (int i = 2; i < kSpeciesSlots; i++) {
    bytes += "N\r\n";
  }
  bytes += kSettings;
  // Long notes are cut to 59 characters with spaces kept, a NUL ends the second, and last shows
  // that cut remainders become no notes.
  bytes += huge + "\r\n" + std::string("ab\0cd", 5) + "\r\n" + std::string(200, ' ') + "\r\nlast\r\n";
  ASSERT_LE(static_cast<long long>(bytes.size()), kMaxSimulationFileSize);
  writeFile("HUGE.ZOA", bytes);
  ASSERT_EQ(loadNamed("HUGE"), 0);
  EXPECT_STREQ(simulation.speciesSlots[0], "YQQQQQQQQ");
  EXPECT_STREQ(simulation.speciesSlots[1], "NBE");
  EXPECT_EQ(std::string(simulation.labNotes[0]), std::string(59, 'Q'));
  EXPECT_STREQ(simulation.labNotes[1], "ab");
  EXPECT_EQ(std::string(simulation.labNotes[2]), std::string(59, ' '));
  EXPECT_STREQ(simulation.labNotes[3], "last");
  expectTerminated();
}

TEST_F(UntrustedFileTest, NumbersWrapToSixteenBitsAsTheyWereStored) {
  std::string tail =
      "70000 -1 32767 -32768 5 6 7 987654321987654321987 +0012 -70000 -0 -123456789012345678\r\nnote\r\n";
  writeFile("WIDE.ZOA", slotLines() + tail);
  ASSERT_EQ(loadNamed("WIDE"), 0);
  const WorldSettings& s = simulation.settings;
  EXPECT_EQ(s.plantFoodEnergy, 4464);  // 70000 - 65536
  EXPECT_EQ(s.plantSproutRate, -1);
  EXPECT_EQ(s.plantMaxPop, 100);  // 32767, capped by the load
  EXPECT_EQ(s.plantLifeSpan, -32768);
  EXPECT_EQ(s.plantPattern, 0);   // 7, above 2
  EXPECT_EQ(s.initialPop, 1859);  // 987654321987654321987 mod 65536
  EXPECT_EQ(s.maxTotalPop, 12);
  // -70000 wraps to -(70000 - 65536) = -4464.
  EXPECT_EQ(s.animalFoodEnergy, -4464);
  EXPECT_EQ(s.initialEnergy, 0);
  EXPECT_EQ(s.spawnCost, 3250);  // -(123456789012345678 mod 65536) as a 16-bit word
  EXPECT_EQ(s.randomOn, 1);      // the file ended: kept
  // The word note stands where settings are still expected, so no lab note is read.
  EXPECT_STREQ(simulation.labNotes[0], "");
}

TEST_F(UntrustedFileTest, EmptyAndBinaryFilesAreRefusedOrReadHarmlessly) {
  // An empty file and 4096 bytes of a fixed pattern both fail the version check, one message each.
  writeFile("EMPTY.ZOA", "");
  EXPECT_EQ(loadNamed("EMPTY"), -1);
  std::string binary;
  for (int i = 0; i < 4096; i++) {
    binary.push_back(static_cast<char>((i * 7919) >> 3));
  }
  writeFile("BINARY.ZOA", binary);
  EXPECT_EQ(loadNamed("BINARY"), -1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"BAD FILE FORMAT! (wrong version?)",
                                                  "BAD FILE FORMAT! (wrong version?)"}));
  // Garbage after a valid version line: every generated file loads without touching memory it must not.
  unsigned state = 12345;
  for (int round = 0; round < 200; round++) {
    // As long as a file the program writes may be; longer ones are refused unread.
    std::string bytes = "ver 1.0\r\n";
    // 0 to kMaxSimulationFileSize - 9 bytes, so with the 9-byte version line no file passes the
    // limit.
    int length = static_cast<int>(state % (kMaxSimulationFileSize - 9 + 1));
    for (int i = 0; i < length; i++) {
      state = state * 1103515245u + 12345u;
      // Picks 0-1 give LF, 2 a CR, 3-4 a digit and 5-9 any byte, mixing short lines, numbers and
      // binary.
      int pick = static_cast<int>((state >> 16) % 10);
      bytes.push_back(pick < 2   ? '\n'
                      : pick < 3 ? '\r'
                      : pick < 5 ? static_cast<char>('0' + (state >> 8) % 10)
                                 : static_cast<char>(state >> 24));
    }
    writeFile("FUZZ.ZOA", bytes);
    // The same bytes, cut to the species limit, serve as the species file.
    writeFile("FUZZ.SPC", bytes.substr(0, kMaxSpeciesFileSize));
    // With a valid version line every file must load, whatever follows.
    ASSERT_EQ(loadNamed("FUZZ"), 0);
    expectTerminated();
    Species species;
    setSpeciesDefaults(species);
    std::strcpy(species.speciesName, "FUZZ");
    ASSERT_EQ(loadSpecies(species), 0);
  }
}

TEST_F(UntrustedFileTest, SpeciesFileOfAFileThatEndsEarly) {
  // A version line with no end and no values loads, keeping every default.
  writeFile("CUT.SPC", "ver 1.0");
  Species s;
  setSpeciesDefaults(s);
  std::strcpy(s.speciesName, "CUT");
  ASSERT_EQ(loadSpecies(s), 0);
  EXPECT_EQ(s.actionGenes[0], 15);
  EXPECT_EQ(s.reservedValue, 100);
}

}  // namespace

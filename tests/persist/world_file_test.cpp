// World files: a saved world continues exactly as the running one; every damaged file is refused whole.
#include "persist/world_file.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "persist_fixture.h"
#include "sim/run.h"
#include "sim/world.h"
#include "sim/world_check.h"

namespace {

class WorldFileTest : public PersistTest {
 protected:
  void SetUp() override {
    PersistTest::SetUp();
    setSimulationDefaults();
    for (int slot = 0; slot < kSpeciesSlots; slot++) {
      setSpeciesDefaults(speciesTable[slot]);
    }
    std::strcpy(simulation.name, "WORLD");
    std::strcpy(speciesTable[0].speciesName, "HUNTERS");
    speciesTable[0].actionGenes[0] = JOIN;
    speciesTable[0].actionGenes[4] = SPLIT;
    speciesTable[1].metabolism = 20;
    speciesTable[1].spawnThreshold = 60;
    WorldSettings& s = simulation.settings;
    s.initialPop = 60;
    s.maxTotalPop = 300;
    s.randomOn = 0;
    s.randomSeed = 77;
    explodingDeath = 1;
    autoStop = 0;
    allocatePool();
    ASSERT_EQ(startSimulation(0), 0);
  }
  void TearDown() override {
    releasePool();
    PersistTest::TearDown();
  }

  static std::string encoded(const std::string& attachment = std::string()) {
    std::string bytes;
    encodeWorld(attachment, &bytes);
    return bytes;
  }

  static void run(int ticks) {
    for (int t = 0; t < ticks; t++) {
      advanceTick();
    }
  }

  // Rewrites the header's checksum so that a change inside the body reaches the checks behind it.
  static void reseal(std::string* bytes) {
    const uint32_t crc = crc32Of(bytes->data() + 20, bytes->size() - 20);
    for (int k = 0; k < 4; k++) {
      (*bytes)[16 + k] = static_cast<char>((crc >> (8 * k)) & 0xFF);
    }
  }
};

// Saved at several times (explosion markers and a full free list among them), read back into a world that has
// run on, and continued: the two runs stay the same record for record, tick for tick.
TEST_F(WorldFileTest, ResumedWorldContinuesExactly) {
  for (int at : {0, 1, 40, 150}) {
    ASSERT_EQ(startSimulation(0), 0);
    run(at);
    const std::string saved = encoded("kept");
    run(25);
    const std::string later = encoded();
    run(13);  // the world to be replaced has moved on
    std::string attachment;
    char why[200] = "";
    ASSERT_EQ(decodeWorld(saved.data(), saved.size(), &attachment, why, sizeof why), 0) << why;
    EXPECT_EQ(attachment, "kept");
    EXPECT_EQ(encoded("kept"), saved) << "at " << at;
    run(25);
    EXPECT_EQ(encoded(), later) << "at " << at;
  }
  EXPECT_GT(explosionMarkerCount() + environment.population, 0);
}

TEST_F(WorldFileTest, SavedAtomicallyIntoAnotherFolder) {
  run(30);
  ASSERT_EQ(mkdir("sub", 0777), 0);
  ASSERT_EQ(saveWorldFile("sub/ONE.ZOW", "x"), 0);
  const std::string first = readFile("sub/ONE.ZOW");
  EXPECT_EQ(first, encoded("x"));
  run(5);
  ASSERT_EQ(saveWorldFile("sub/ONE.ZOW", "y"), 0);
  std::string attachment;
  char why[200] = "";
  ASSERT_EQ(loadWorldFile("sub/ONE.ZOW", &attachment, why, sizeof why), 0) << why;
  EXPECT_EQ(attachment, "y");
  // No temporary file is left beside it; a folder that does not exist fails without a trace.
  EXPECT_EQ(entries().size(), 1u);
  EXPECT_NE(saveWorldFile("missing/ONE.ZOW", ""), 0);
  EXPECT_NE(loadWorldFile("nothing.zow", &attachment, why, sizeof why), 0);
}

// Every kind of bad file is refused with its reason, and the world in place stays exactly as it was.
TEST_F(WorldFileTest, BadFilesAreRefusedWhole) {
  run(60);
  const std::string good = encoded();
  run(7);
  const std::string before = encoded();
  const size_t records = good.size() - 4 - 25 * static_cast<size_t>(environment.poolSize);
  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", std::string(), "not a world file"});
  cases.push_back({"a simulation file", "ver 1.0\r\nDEMO\r\n", "not a world file"});
  cases.push_back({"header cut", good.substr(0, 14), "ends inside its header"});
  std::string version = good;
  version[8] = 2;
  cases.push_back({"later version", version, "version 2"});
  for (size_t cut : {size_t{21}, good.size() / 2, good.size() - 1}) {
    cases.push_back({"truncated", good.substr(0, cut), "shorter than its header says"});
  }
  cases.push_back({"trailing bytes", good + "!", "longer than its header says"});
  std::string flipped = good;
  flipped[records + 40] ^= 0x10;
  cases.push_back({"flipped bit", flipped, "checksum"});
  // Resealed changes: the lists no longer account for the pool, a record off its cell, an unterminated
  // name, a count that disagrees with the records, a fixed setting changed.
  std::string lists = good;
  lists[20 + 9 + 120 + 38 + 840 + 12 * 39 + 13 + 2 + 4 + 1 + 2 + 4 + 4 + 4 + 48] ^= 1;
  reseal(&lists);
  cases.push_back({"list lengths", lists, "lists do not hold"});
  std::string moved = good;
  moved[records] = static_cast<char>(moved[records] + 100);
  reseal(&moved);
  cases.push_back({"record off its cell", moved, "inconsistent"});
  std::string name = good;
  std::memset(&name[20], 'A', kNameSize);
  reseal(&name);
  cases.push_back({"unterminated name", name, "runs past its field"});
  std::string count = good;
  count[20 + 9 + 120 + 38 + 840 + 12 * 39 + 13 + 2 + 4 + 1 + 2 + 4] ^= 2;  // population
  reseal(&count);
  cases.push_back({"population count", count, "inconsistent"});
  std::string radius = good;
  radius[20 + 9 + 120 + 28] = 9;  // actionRadius
  reseal(&radius);
  cases.push_back({"fixed setting", radius, "out of its range"});
  for (const Case& c : cases) {
    std::string attachment = "untouched";
    char why[200] = "";
    EXPECT_EQ(decodeWorld(c.bytes.data(), c.bytes.size(), &attachment, why, sizeof why), -1) << c.name;
    EXPECT_NE(std::strstr(why, c.reason), nullptr) << c.name << ": " << why;
    EXPECT_EQ(attachment, "untouched") << c.name;
    EXPECT_EQ(encoded(), before) << c.name;
  }
  char what[200];
  EXPECT_EQ(checkWorld(what, sizeof what), 0) << what;
}

}  // namespace

// Saves that survive a kill and a full disk: the file on disk is always the whole old or the whole new one.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "persist/file_list.h"
#include "persist/file_texts.h"
#include "persist/simulation_file.h"
#include "persist/species_file.h"
#include "persist_fixture.h"
#include "sim/world.h"

namespace {

class SaveKillTest : public PersistTest {
 protected:
  // A second version of the simulation and of a species, differing in a lab note and a gene.
  static void setVersion(int version) {
    std::snprintf(simulation.name, kNameSize, "KILLME");
    std::snprintf(simulation.labNotes[0], kLabNoteSize, "version %d of the notes", version);
    simulation.settings.randomSeed = static_cast<int16_t>(1000 + version);
    setSpeciesDefaults(speciesTable[0]);
    std::snprintf(speciesTable[0].speciesName, kNameSize, "KILLSPC");
    speciesTable[0].metabolism = static_cast<int16_t>(10 + version);
    speciesTable[0].actionGenes[8] = static_cast<int16_t>(version);
  }

  static int saveBoth() { return saveSimulation(simulation) | saveSpecies(speciesTable[0]); }

  // Hidden temporary files a killed save left behind.
  static int leftovers() {
    int n = 0;
    for (const std::string& e : entries()) {
      n += e[0] == '.';
    }
    return n;
  }

  // Runs body in a child process and returns its exit status (or 128 + the signal that ended it).
  static int inChild(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
      _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheWholeOldOrTheWholeNewFile) {
  setVersion(1);
  ASSERT_EQ(saveBoth(), 0);
  const std::string simulation1 = readFile("KILLME.ZOA");
  const std::string species1 = readFile("KILLSPC.SPC");
  setVersion(2);
  ASSERT_EQ(saveBoth(), 0);
  const std::string simulation2 = readFile("KILLME.ZOA");
  const std::string species2 = readFile("KILLSPC.SPC");
  ASSERT_NE(simulation1, simulation2);
  ASSERT_NE(species1, species2);

  // A child saves the two versions by turns without end; it is killed after a different delay each time.
  uint32_t state = 12345;
  int seenVersion[2][2] = {};
  for (int round = 0; round < 300; round++) {
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      for (int version = 1;; version = 3 - version) {
        setVersion(version);
        saveBoth();
      }
    }
    state = state * 1103515245u + 12345u;
    usleep((state >> 8) % 4000);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string zoa = readFile("KILLME.ZOA");
    const std::string spc = readFile("KILLSPC.SPC");
    ASSERT_TRUE(zoa == simulation1 || zoa == simulation2) << "kill " << round << " left:\n" << zoa;
    ASSERT_TRUE(spc == species1 || spc == species2) << "kill " << round << " left:\n" << spc;
    seenVersion[0][zoa == simulation2]++;
    seenVersion[1][spc == species2]++;
  }
  std::printf("after 300 kills: simulation old/new %d/%d, species %d/%d, %d temporary files left\n",
              seenVersion[0][0], seenVersion[0][1], seenVersion[1][0], seenVersion[1][1], leftovers());

  // What the killed saves left behind stays out of the lists and out of the way of loading and saving.
  listFiles("*.ZOA");
  ASSERT_EQ(fileCount, 1);
  EXPECT_STREQ(fileNames[0], "KILLME");
  listFiles("*.SPC");
  ASSERT_EQ(fileCount, 1);
  EXPECT_STREQ(fileNames[0], "KILLSPC");
  setSimulationDefaults();
  std::snprintf(simulation.name, kNameSize, "KILLME");
  ASSERT_EQ(loadSimulation(simulation), 0);
  Species loaded;
  setSpeciesDefaults(loaded);
  std::snprintf(loaded.speciesName, kNameSize, "KILLSPC");
  ASSERT_EQ(loadSpecies(loaded), 0);
  setVersion(1);
  ASSERT_EQ(saveBoth(), 0);
  EXPECT_EQ(readFile("KILLME.ZOA"), simulation1);
  EXPECT_EQ(readFile("KILLSPC.SPC"), species1);
  EXPECT_TRUE(messages().empty());
  // The next save into the folder has removed what the killed ones left.
  EXPECT_EQ(leftovers(), 0);
}

TEST_F(SaveKillTest, AFullDiskShowsTheFileMessageAndKeepsTheOldFile) {
  setVersion(1);
  ASSERT_EQ(saveBoth(), 0);
  const std::string simulation1 = readFile("KILLME.ZOA");
  const std::string species1 = readFile("KILLSPC.SPC");
  struct Case {
    const char* what;
    std::function<int()> save;
  };
  const Case cases[] = {
      {"simulation", [] { return saveSimulation(simulation); }},
      {"species", [] { return saveSpecies(speciesTable[0]); }},
  };
  for (const Case& c : cases) {
    // The child may write no more than 40 bytes to a file; the write past that fails with EFBIG.
    int status = inChild([this, &c] {
      signal(SIGXFSZ, SIG_IGN);
      struct rlimit limit = {40, 40};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        return 10;
      }
      setVersion(2);
      messages().clear();
      if (c.save() != -1) {
        return 11;
      }
      return messages().size() == 1 && messages()[0] == kCantOpenFile ? 0 : 12;
    });
    EXPECT_EQ(status, 0) << c.what << " (10: no limit, 11: the save succeeded, 12: not the file message)";
    EXPECT_EQ(readFile("KILLME.ZOA"), simulation1) << c.what;
    EXPECT_EQ(readFile("KILLSPC.SPC"), species1) << c.what;
    EXPECT_EQ(leftovers(), 0) << c.what;
  }
}

}  // namespace

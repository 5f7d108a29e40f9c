// Files handled with care: permissions kept by a save, leftovers of killed saves removed, files larger than
// any the program writes refused unread, FIFOs and folders refused without waiting.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "persist/dos_text.h"
#include "persist/file_texts.h"
#include "persist/regular_file.h"
#include "persist/safe_write.h"
#include "persist/simulation_file.h"
#include "persist/species_file.h"
#include "persist_fixture.h"
#include "sim/world.h"

namespace {

using FileCareTest = PersistTest;

// Uses lstat, so a symbolic link reports its own type and mode, not its target's. A missing name
// gives 0, which fails S_ISREG and has no permission bits.
mode_t modeOf(const char* name) {
  struct stat info;
  return lstat(name, &info) == 0 ? info.st_mode : 0;
}

// Resets the simulation and the first species to their defaults before naming them, so every call
// starts from the same records. A name longer than kNameSize - 1 is cut by snprintf.
void nameRecords(const char* simulationName, const char* speciesName) {
  setSimulationDefaults();
  std::snprintf(simulation.name, kNameSize, "%s", simulationName);
  setSpeciesDefaults(speciesTable[0]);
  std::snprintf(speciesTable[0].speciesName, kNameSize, "%s", speciesName);
}

// Every field at its longest, as the file dialog and the species editor can make them.
void longestRecords() {
  // Each slot gets nine characters. Each int16 field gets -32768, which at six characters is the
  // longest any int16 prints in decimal. The sizes of the two files saved from these records are
  // what the size test compares with the limits.
  nameRecords("LONGEST", "LONGSPC");
  for (int i = 0; i < kSpeciesSlots; i++) {
    std::snprintf(simulation.speciesSlots[i], kSlotSize, "YABCDEFGH");
  }
  WorldSettings& s = simulation.settings;
  for (int16_t* v : {&s.plantFoodEnergy, &s.plantSproutRate, &s.plantMaxPop, &s.plantLifeSpan,
                     &s.lengthOfYear, &s.seasonSeverity, &s.plantPattern, &s.initialPop, &s.maxTotalPop,
                     &s.animalFoodEnergy, &s.initialEnergy, &s.spawnCost, &s.teamSize, &s.highRes,
                     &s.actionRadius, &s.randomOn, &s.randomSeed, &s.barrierPattern, &s.reservedSetting}) {
    *v = -32768;
  }
  for (int i = 0; i < kLabNoteLines; i++) {
    // Each note is filled to kLabNoteSize - 1 characters, leaving room for the terminator.
    std::snprintf(simulation.labNotes[i], kLabNoteSize, "%s", std::string(kLabNoteSize - 1, 'n').c_str());
  }
  Species& species = speciesTable[0];
  for (int16_t& g : species.actionGenes) {
    g = -32768;
  }
  for (int16_t* v :
       {&species.metabolism, &species.spawnThreshold, &species.geneMutationRate,
        &species.metabolismMutationRate, &species.thresholdMutationRate, &species.reservedValue}) {
    *v = -32768;
  }
}

TEST_F(FileCareTest, ASaveKeepsThePermissionsOfTheFileItReplaces) {
  // With umask 022, the fresh file saved further down is expected at 0644. The old mask is put
  // back once the link case has run.
  mode_t oldMask = umask(022);
  // 0400 is included: the save is expected to succeed over a file its owner cannot write, and
  // still to leave it at 0400.
  for (mode_t mode : {0600, 0640, 0644, 0660, 0400}) {
    nameRecords("PRIVATE", "PRIVSPC");
    ASSERT_EQ(saveSimulation(simulation), 0);
    ASSERT_EQ(saveSpecies(speciesTable[0]), 0);
    ASSERT_EQ(chmod("PRIVATE.ZOA", mode), 0);
    ASSERT_EQ(chmod("PRIVSPC.SPC", mode), 0);
    // A changed seed makes the second save's bytes differ from the first, so the file really is
    // rewritten.
    simulation.settings.randomSeed = 99;
    ASSERT_EQ(saveSimulation(simulation), 0);
    ASSERT_EQ(saveSpecies(speciesTable[0]), 0);
    // The mask 07777 drops the file-type bits and keeps only permission and special bits. std::oct
    // prints a failing mode in octal.
    EXPECT_EQ(modeOf("PRIVATE.ZOA") & 07777, mode) << std::oct << mode;
    EXPECT_EQ(modeOf("PRIVSPC.SPC") & 07777, mode) << std::oct << mode;
    // Removed so that each round's first save makes a new file.
    unlink("PRIVATE.ZOA");
    unlink("PRIVSPC.SPC");
  }
  // A new file gets what any new file gets; a symbolic link is replaced by a file, its target left alone.
  nameRecords("FRESH", "FRESHSPC");
  ASSERT_EQ(saveSimulation(simulation), 0);
  EXPECT_EQ(modeOf("FRESH.ZOA") & 07777, 0644u);
  writeFile("TARGET", "the link's target");
  ASSERT_EQ(chmod("TARGET", 0600), 0);
  // The link is expected to become a regular file carrying the 0600 of its target, while the
  // target's bytes stay untouched.
  ASSERT_EQ(symlink("TARGET", "LINKED.ZOA"), 0);
  // The empty species name does not matter here, since only the simulation is saved.
  nameRecords("LINKED", "");
  ASSERT_EQ(saveSimulation(simulation), 0);
  EXPECT_TRUE(S_ISREG(modeOf("LINKED.ZOA")));
  EXPECT_EQ(modeOf("LINKED.ZOA") & 07777, 0600u);
  EXPECT_EQ(readFile("TARGET"), "the link's target");
  umask(oldMask);
  EXPECT_TRUE(messages().empty());
}

TEST_F(FileCareTest, ASaveRemovesTheTemporaryFilesOfDeadSavesOnly) {
  // A process that has ended (its id is not reused this soon) and one that lives: the test's parent.
  std::fflush(nullptr);
  // fflush first, so that buffered output is not written again by the child. The child exits at
  // once and waitpid reaps it, so its id names no running process.
  pid_t dead = fork();
  if (dead == 0) {
    _exit(0);
  }
  ASSERT_GT(dead, 0);
  waitpid(dead, nullptr, 0);
  char host[256] = "";
  // The buffer starts all zero, and passing one byte less than its size keeps a terminator even if
  // the name fills it.
  ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
  // The host is cut to 40 characters, and anything but letters, digits, '-' and '.' becomes '_'.
  // The save must recognise this form as its own host. Otherwise the dead process's leftover would
  // count as another machine's and be kept.
  std::string ourHost(host, std::strlen(host) < 40 ? std::strlen(host) : 40);
  for (char& c : ourHost) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') {
      c = '_';
    }
  }
  struct Leftover {
    std::string host;
    long pid;
    bool removed;
  };
  // Only a leftover of this host whose process is gone is removed. The parent is alive, this
  // process may itself be mid-save, and a process of another machine cannot be checked, so those
  // three stay.
  const Leftover cases[] = {
      {ourHost, static_cast<long>(dead), true},
      {ourHost, static_cast<long>(getppid()), false},
      {ourHost, static_cast<long>(getpid()), false},  // this process's own, perhaps from a save in progress
      {"another-machine", static_cast<long>(dead), false},
  };
  char name[128];
  for (const Leftover& c : cases) {
    // The same arguments at the check below rebuild the same name, so each leftover can be found
    // again.
    ASSERT_EQ(saveTemporaryName(c.host.c_str(), c.pid, 7, name, sizeof name), 0);
    writeFile(name, "half a save");
  }
  // A hidden .tmp file whose name is not of the save's form is expected to survive the cleanup.
  writeFile(".zoatrix-save-notours.tmp", "a name of another form");
  nameRecords("NEXT", "NEXTSPC");
  ASSERT_EQ(saveSimulation(simulation), 0);
  for (const Leftover& c : cases) {
    saveTemporaryName(c.host.c_str(), c.pid, 7, name, sizeof name);
    EXPECT_EQ(fileExists(name), !c.removed) << name;
  }
  EXPECT_TRUE(fileExists(".zoatrix-save-notours.tmp"));
  EXPECT_TRUE(fileExists("NEXT.ZOA"));
}

TEST_F(FileCareTest, FilesLargerThanAnySaveAreRefusedUnread) {
  longestRecords();
  ASSERT_EQ(saveSimulation(simulation), 0);
  ASSERT_EQ(saveSpecies(speciesTable[0]), 0);
  const std::string simulationBytes = readFile("LONGEST.ZOA");
  const std::string speciesBytes = readFile("LONGSPC.SPC");
  // The longest records produce files of exactly the two limits. The check that follows shows a
  // file at the limit still loads, so one byte more is the smallest refused size.
  EXPECT_EQ(static_cast<long long>(simulationBytes.size()), kMaxSimulationFileSize);
  EXPECT_EQ(static_cast<long long>(speciesBytes.size()), kMaxSpeciesFileSize);
  setSimulationDefaults();
  std::snprintf(simulation.name, kNameSize, "LONGEST");
  EXPECT_EQ(loadSimulation(simulation), 0);
  Species species;
  setSpeciesDefaults(species);
  std::snprintf(species.speciesName, kNameSize, "LONGSPC");
  EXPECT_EQ(loadSpecies(species), 0);
  EXPECT_EQ(species.reservedValue, -32768);
  ASSERT_TRUE(messages().empty());

  // One byte more, and a sparse file of 4 GB that starts as a simulation: refused at once, nothing changed.
  writeFile("LONGER.ZOA", simulationBytes + " ");
  writeFile("LONGER.SPC", speciesBytes + " ");
  writeFile("HUGE.ZOA", "ver 1.0\r\n");
  writeFile("HUGE.SPC", "ver 1.0\r\n");
  // truncate extends the file to 4LL << 30 = 4294967296 bytes without writing data, a size beyond
  // 32 bits. A loader that read before checking the size would spend a long time on it.
  ASSERT_EQ(truncate("HUGE.ZOA", 4LL << 30), 0);
  ASSERT_EQ(truncate("HUGE.SPC", 4LL << 30), 0);
  for (const char* name : {"LONGER", "HUGE"}) {
    setSimulationDefaults();
    std::snprintf(simulation.name, kNameSize, "%s", name);
    // The record is copied before each refused load, and memcmp checks it is left byte for byte as
    // it was.
    const Simulation before = simulation;
    EXPECT_EQ(loadSimulation(simulation), -1) << name;
    EXPECT_EQ(std::memcmp(&before, &simulation, sizeof simulation), 0) << name;
    setSpeciesDefaults(species);
    std::snprintf(species.speciesName, kNameSize, "%s", name);
    EXPECT_EQ(loadSpecies(species), -1) << name;
    // 50 is the metabolism setSpeciesDefaults leaves, so the refused species load changed nothing.
    EXPECT_EQ(species.metabolism, 50) << name;
  }
  // Two names times two loaders give four refusals, each shown as the bad-format message.
  EXPECT_EQ(messages(), std::vector<std::string>(4, kBadFileFormat));
}

TEST_F(FileCareTest, FifosAndFoldersAreRefusedWithoutWaiting) {
  // A FIFO without a writer would block an ordinary open for ever: the alarm ends a test that waits.
  ASSERT_EQ(mkfifo("PIPE.ZOA", 0600), 0);
  ASSERT_EQ(mkfifo("PIPE.SPC", 0600), 0);
  // Only FOLDER.ZOA is made, so the species load is tried on the FIFO alone.
  ASSERT_EQ(mkdir("FOLDER.ZOA", 0700), 0);
  // If an open blocks on the FIFO, SIGALRM's default action ends the process after 60 seconds
  // instead of hanging the run. alarm(0) cancels it once the opens have returned.
  alarm(60);
  for (const char* name : {"PIPE", "FOLDER"}) {
    setSimulationDefaults();
    std::snprintf(simulation.name, kNameSize, "%s", name);
    EXPECT_EQ(loadSimulation(simulation), -1) << name;
  }
  Species species;
  setSpeciesDefaults(species);
  std::snprintf(species.speciesName, kNameSize, "PIPE");
  EXPECT_EQ(loadSpecies(species), -1);
  // /dev/null is a character device, so it too is not a regular file.
  for (const char* path : {"PIPE.ZOA", "FOLDER.ZOA", "/dev/null"}) {
    const char* why = nullptr;
    EXPECT_EQ(openRegularFile(path, &why), nullptr) << path;
    EXPECT_STREQ(why, "not a regular file") << path;
    DosTextReader reader;
    EXPECT_EQ(openDosText(&reader, path), -1) << path;
  }
  alarm(0);
  const char* why = nullptr;
  EXPECT_EQ(openRegularFile("NOSUCH.ZOA", &why), nullptr);
  // For a missing name, the reason given is the system's error text rather than "not a regular
  // file".
  EXPECT_STREQ(why, "No such file or directory");
  // The FIFO and the folder reach the loaders as files not found, not as bad formats.
  EXPECT_EQ(messages(), (std::vector<std::string>{kCantFindSimulationFile, kCantFindSimulationFile,
                                                  kCantFindSpeciesFile}));
}

}  // namespace

// The species editor and the Chromoscan: gene stepping rules, and whole-program runs of the main paths.
#include "dialogs/species_editor.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "persist/file_list.h"
#include "persist/species_file.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"
#include "tests/shell/program_fixture.h"

namespace {

const char kQuit[] = "key Esc\nwait 700\nkey y\nwait 1000\n";
// The species buttons of slots 0 and 1, and the editor's buttons.
const char kOpenSlot0[] = "wait 800\nclick 575 35\nwait 400\n";
const char kOpenSlot1[] = "click 575 62\nwait 400\n";
const char kDone[] = "click 320 308\nwait 400\n";
const char kUndo[] = "click 200 308\nwait 300\n";
const char kSave[] = "click 520 245\nwait 400\n";
const char kLoad[] = "click 490 200\nwait 400\n";

// Clicks the gene of friends f and foes g with the given button.
std::string geneClick(int friends, int foes, const char* button) {
  return "click " + std::to_string(130 + 25 * friends) + " " + std::to_string(165 + 25 * foes) + " " +
         button + "\nwait 150\n";
}

std::string rename(const std::string& name) {
  return "click 298 47\nwait 200\ntext " + name + "\nkey Enter\nwait 200\n";
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The values the panel shows and changes (the bytes after the name's end may differ).
void expectSameSpecies(const Species& a, const Species& b) {
  EXPECT_EQ(std::memcmp(a.actionGenes, b.actionGenes, sizeof a.actionGenes), 0);
  EXPECT_EQ(a.metabolism, b.metabolism);
  EXPECT_EQ(a.spawnThreshold, b.spawnThreshold);
  EXPECT_EQ(a.geneMutationRate, b.geneMutationRate);
  EXPECT_EQ(a.metabolismMutationRate, b.metabolismMutationRate);
  EXPECT_EQ(a.thresholdMutationRate, b.thresholdMutationRate);
  EXPECT_STREQ(a.speciesName, b.speciesName);
}

struct StepCase {
  int allele, friends, foes, next, previous;
};

}  // namespace

TEST(GeneStepTest, SkipsFollowWithoutFriendsAndAvoidWithoutFoes) {
  const StepCase cases[] = {
      {12, 0, 1, 14, 11},  // no friends: 13 skipped forward
      {12, 0, 0, 15, 11},  // neither: 13 and 14 skipped
      {15, 0, 0, 0, 12},   // and back from 15 to 12
      {15, 1, 1, 0, 14},   // wrap-around forward
      {0, 1, 1, 1, 15},    // wrap-around backward
      {12, 1, 0, 13, 11},  // no foes: 13 allowed
      {13, 1, 0, 15, 12},  // no foes: 14 skipped forward
      {15, 2, 0, 0, 13},   // no foes: 14 skipped backward
      {14, 0, 2, 15, 12},  // no friends: 13 skipped backward
      {12, 2, 2, 13, 11},
  };
  for (const StepCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.allele << " at " << c.friends << "," << c.foes);
    EXPECT_EQ(nextAllele(c.allele, c.friends, c.foes), c.next);
    EXPECT_EQ(previousAllele(c.allele, c.friends, c.foes), c.previous);
  }
}

TEST(GeneStepTest, NoStepEverReachesAnAlleleItsPlaceCannotUse) {
  for (int friends = 0; friends < 3; friends++) {
    for (int foes = 0; foes < 3; foes++) {
      for (int allele = 0; allele < 16; allele++) {
        for (int to : {nextAllele(allele, friends, foes), previousAllele(allele, friends, foes)}) {
          EXPECT_TRUE(to >= 0 && to < 16);
          EXPECT_FALSE(friends == 0 && to == 13);
          EXPECT_FALSE(foes == 0 && to == 14);
        }
      }
    }
  }
}

class SpeciesEditorTest : public ProgramTest {
 protected:
  // The list rows of these tests are the test directory's files alone.
  SpeciesEditorTest() { installedSamples = false; }
};

TEST_F(SpeciesEditorTest, GenesValuesAndNameChangeAndUndoRestoresThem) {
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + kDone + kQuit), 0);
  const Species before = speciesTable[0];
  const char flagBefore = simulation.speciesSlots[0][0];

  // Two left clicks and a right click on one gene, a left click on another, metabolism up, rename.
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + geneClick(0, 0, "left") + geneClick(0, 0, "left") +
                       geneClick(2, 1, "right") + "click 360 123\nwait 300\n" + rename("NEWNAME") +
                       "shot changed.png\n" + kDone + kQuit),
            0);
  EXPECT_EQ(speciesTable[0].actionGenes[0], nextAllele(nextAllele(before.actionGenes[0], 0, 0), 0, 0));
  EXPECT_EQ(speciesTable[0].actionGenes[5], previousAllele(before.actionGenes[5], 2, 1));
  EXPECT_EQ(speciesTable[0].metabolism, before.metabolism + 1);
  EXPECT_STREQ(speciesTable[0].speciesName, "NEWNAME");
  // The name box shows the slot's colour.
  EXPECT_EQ(shotPixel("changed.png", 263, 40), paletteRgb(speciesColours[0]));

  // The same changes and the active switch, then UNDO: all but the flag as at opening.
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + geneClick(0, 0, "left") + geneClick(1, 2, "right") +
                       "click 360 123\nwait 300\n" + rename("NEWNAME") + "click 70 308\nwait 300\n" + kUndo +
                       kDone + kQuit),
            0);
  expectSameSpecies(speciesTable[0], before);
  EXPECT_NE(simulation.speciesSlots[0][0], flagBefore);
}

TEST_F(SpeciesEditorTest, RenameWithEscapeKeepsTheName) {
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + rename("FIRST") + "click 298 47\nwait 200\ntext OTHER\n" +
                       "key Esc\nwait 200\n" + kDone + kQuit),
            0);
  EXPECT_STREQ(speciesTable[0].speciesName, "FIRST");
}

TEST_F(SpeciesEditorTest, SavedSpeciesIsSelectedAndLoadsIntoTheOtherSlot) {
  writeFile("AAA.SPC", "");
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + geneClick(1, 1, "left") + rename("ANTS") + kSave +
                       "shot saved.png\n" + kDone + kQuit),
            0);
  ASSERT_TRUE(fileExists("ANTS.SPC"));
  const Species saved = speciesTable[0];
  EXPECT_EQ(fileCount, 2);
  EXPECT_EQ(fileListSelected, 1);
  EXPECT_STREQ(fileNames[1], "ANTS");
  // The selected entry, second row from y 87, in plain black: no white shadow above its first letter.
  EXPECT_EQ(shotPixel("saved.png", 499, 89), paletteRgb(7));

  // Slot 1: a click on the second row selects ANTS, LOAD reads it and makes the slot active.
  ASSERT_EQ(
      runProgram(std::string("wait 800\n") + kOpenSlot1 + "click 520 92\nwait 200\n" + kLoad + kDone + kQuit),
      0);
  EXPECT_STREQ(speciesTable[1].speciesName, "ANTS");
  EXPECT_EQ(std::memcmp(speciesTable[1].actionGenes, saved.actionGenes, sizeof saved.actionGenes), 0);
  EXPECT_EQ(simulation.speciesSlots[1][0], 'Y');
}

TEST_F(SpeciesEditorTest, ListClicksBelowTheEntriesSelectTheLastAndLoadWithoutSelectionDoesNothing) {
  writeFile("AAA.SPC", "");
  writeFile("BBB.SPC", "");
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + "click 520 170\nwait 200\n" + kDone + kQuit), 0);
  EXPECT_EQ(fileListSelected, 1);

  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + kLoad + kDone + kQuit), 0);
  const Species unchanged = speciesTable[0];
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + kLoad + kDone + kQuit), 0);
  expectSameSpecies(speciesTable[0], unchanged);
}

TEST_F(SpeciesEditorTest, OverwriteQuestionNKeepsTheFileYReplacesIt) {
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + rename("ANTS") + kSave + kDone + kQuit), 0);
  const std::string first = readAll(dir + "/ANTS.SPC");
  ASSERT_FALSE(first.empty());

  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + rename("ANTS") + "click 360 123\nwait 300\n" + kSave +
                       "wait 400\nshot asked.png\nkey n\nwait 300\nshot declined.png\n" + kDone + kQuit),
            0);
  EXPECT_EQ(shotPixel("asked.png", 101, 19), paletteRgb(4));
  // The panel is drawn again over the message strip.
  EXPECT_EQ(shotPixel("declined.png", 101, 19), paletteRgb(8));
  EXPECT_EQ(readAll(dir + "/ANTS.SPC"), first);

  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + rename("ANTS") + "click 360 123\nwait 300\n" + kSave +
                       "key y\nwait 400\n" + kDone + kQuit),
            0);
  EXPECT_NE(readAll(dir + "/ANTS.SPC"), first);
  EXPECT_EQ(fileListSelected, 0);
}

TEST_F(SpeciesEditorTest, NamesThatCannotBeFilesAreRefused) {
  for (const char* name : {"../X", "A.B", "A B", ""}) {
    SCOPED_TRACE(name);
    std::string typed =
        std::string(name).empty() ? "click 298 47\nwait 200\nkey Enter\nwait 200\n" : rename(name);
    ASSERT_EQ(runProgram(std::string(kOpenSlot0) + typed + kSave + "wait 300\nshot refused.png\nwait 300\n" +
                         kDone + kQuit),
              0);
    EXPECT_EQ(shotPixel("refused.png", 101, 19), paletteRgb(4));
    listFiles("*");
    EXPECT_EQ(fileCount, 0);
  }
  EXPECT_FALSE(fileExists("../X.SPC"));
}

TEST_F(SpeciesEditorTest, ChromoscanShowsAnAnimalReadOnlyAndSavesItAsASpecies) {
  writeSimulation("INSP", 777, 60, 100);
  const std::string stopped = "wait 1500\nkey Space\nwait 300\n";
  ASSERT_EQ(runProgram(stopped + kQuit, "insp"), 0);
  // The stopped world again, ticked without a screen (the stop key came after the counter moved on).
  ASSERT_GT(environment.time, 20u);
  const uint32_t ticks = environment.time - 1;
  resetEngineServices();
  allocatePool();
  ASSERT_EQ(startSimulation(0), 0);
  for (uint32_t t = 0; t < ticks; t++) {
    advanceTick();
  }
  // An animal of the stopped world, found the way a click finds it.
  int ax = -1;
  int ay = -1;
  Species probe{};
  for (int y = 2; y < kWorldHeight - 2 && ax < 0; y++) {
    for (int x = 2; x < kWorldWidth - 2 && ax < 0; x++) {
      int kind = inspectObjectAt(x, y, probe);
      if (kind == 0 || kind == 1) {
        ax = x;
        ay = y;
      }
    }
  }
  releasePool();
  ASSERT_GE(ax, 0);
  const std::string click =
      "click " + std::to_string(8 + 2 * ax) + " " + std::to_string(14 + 2 * ay) + "\nwait 400\n";

  ASSERT_EQ(runProgram(stopped + click + "shot scope.png\n" + geneClick(0, 0, "left") +
                           "click 360 123\nwait 300\n" + "click 70 308\nwait 200\n" + rename("MUTANT") +
                           kSave + kDone + kQuit,
                       "insp"),
            0);
  // Genes, value arrows and the place of the active button do nothing in the Chromoscan.
  EXPECT_EQ(std::memcmp(inspectRecord.actionGenes, probe.actionGenes, sizeof probe.actionGenes), 0);
  EXPECT_EQ(inspectRecord.metabolism, probe.metabolism);
  // The energy box and the direction block stand where the species files would be.
  EXPECT_EQ(shotPixel("scope.png", 505, 100), paletteRgb(8));
  EXPECT_EQ(shotPixel("scope.png", 555, 100), paletteRgb(15));
  EXPECT_EQ(shotPixel("scope.png", 530, 125), paletteRgb(7));
  ASSERT_TRUE(fileExists("MUTANT.SPC"));
  Species loaded{};
  std::strcpy(loaded.speciesName, "MUTANT");
  ASSERT_EQ(loadSpecies(loaded), 0);
  EXPECT_EQ(std::memcmp(loaded.actionGenes, probe.actionGenes, sizeof probe.actionGenes), 0);
  EXPECT_EQ(loaded.metabolism, probe.metabolism);
  EXPECT_EQ(loaded.spawnThreshold, probe.spawnThreshold);
}

TEST_F(SpeciesEditorTest, ListArrowsScrollAndASavedNameIsShownAsTheSixthRow) {
  for (int i = 0; i < 12; i++) {
    writeFile("S" + std::to_string(10 + i) + ".SPC", "");
  }
  const char kDown[] = "click 550 200\nwait 200\n";
  const char kUp[] = "click 575 200\nwait 200\n";
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + kDown + kDown + kDown + kUp + "click 520 82\nwait 200\n" +
                       kDone + kQuit),
            0);
  EXPECT_EQ(fileListTop, 2);
  EXPECT_EQ(fileListSelected, 2);

  // Held at the top, the up arrow does nothing.
  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + kUp + kDone + kQuit), 0);
  EXPECT_EQ(fileListTop, 0);

  ASSERT_EQ(runProgram(std::string(kOpenSlot0) + rename("S19") + kSave + "wait 400\nkey y\nwait 400\n" +
                       kDone + kQuit),
            0);
  EXPECT_EQ(fileListSelected, 9);
  EXPECT_EQ(fileListTop, 4);
}

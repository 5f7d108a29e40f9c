// Whole-program runs of the file dialog and the lab notes on the headless host: saving with the overwrite
// question, loading back through the list, refused names, failed loads, and typing notes across lines.
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "persist/file_list.h"
#include "persist/install_paths.h"
#include "persist/simulation_file.h"
#include "persist/species_file.h"
#include "sim/world.h"
#include "tests/shell/program_fixture.h"

namespace {

// The script lines that end the program: Escape, the question, "y".
const char kQuit[] = "wait 300\nkey Esc\nwait 700\nkey y\nwait 1000\n";

// The start of every run: Esc declines the introduction (where there is none, it asks whether to quit,
// and "n" says no).
const char kStart[] = "wait 300\nkey Esc\nwait 800\nkey n\nwait 300\n";

// Item `item` (1..5) of the File menu: the first click drops the menu, the second chooses the item.
std::string fileMenu(int item) {
  const int y = 18 + 15 * (item - 1);
  return "wait 300\nclick 30 5\nwait 100\nmove 30 " + std::to_string(y) + "\nwait 100\nclick 30 " +
         std::to_string(y) + "\nwait 500\n";
}

// Places in the file dialog.
const char kNameBox[] = "click 150 110\nwait 200\n";
const char kAction[] = "click 110 255\nwait 1500\n";  // LOAD or SAVE, with time for a message box
const char kCancel[] = "click 190 290\nwait 300\n";
std::string listRow(int row) {
  return "click 140 " + std::to_string(140 + 10 * row) + "\nwait 300\n";
}

const Rgb kRed = paletteRgb(4);
const Rgb kBlack = paletteRgb(0);
const Rgb kGrey = paletteRgb(7);
const Rgb kWhite = paletteRgb(15);
const Rgb kYellow = paletteRgb(14);

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FileDialogProgramTest : public ProgramTest {
 protected:
  // The list rows of these tests are the test directory's files alone.
  FileDialogProgramTest() { installedSamples = false; }

  // Pixels of the colour in the rectangle (x1, y1)-(x2, y2) of a shot.
  int ink(const std::string& shot, int x1, int y1, int x2, int y2, Rgb colour) {
    int n = 0;
    for (int y = y1; y <= y2; y++) {
      for (int x = x1; x <= x2; x++) {
        n += shotPixel(shot, x, y) == colour;
      }
    }
    return n;
  }
  // POND.ZOA with notes, 55 animals at the start and species ANTS (metabolism 77) in slot 0; OTHER.ZOA
  // with the defaults.
  void writePondAndOther() {
    setSimulationDefaults();
    std::strcpy(simulation.name, "POND");
    std::strcpy(simulation.speciesSlots[0], "YANTS");
    std::strcpy(simulation.labNotes[0], "Notes of the pond.");
    std::strcpy(simulation.labNotes[2], "Third line.");
    simulation.settings.initialPop = 55;
    ASSERT_EQ(saveSimulation(simulation), 0);
    Species ants;
    setSpeciesDefaults(ants);
    std::strcpy(ants.speciesName, "ANTS");
    ants.metabolism = 77;
    ASSERT_EQ(saveSpecies(ants), 0);
    writeSimulation("OTHER", 1, 100, 100);
    setSimulationDefaults();
  }
};

TEST_F(FileDialogProgramTest, SaveAsksBeforeOverwritingAndTheLoadRestoresEverything) {
  writePondAndOther();
  const std::string otherBefore = readAll(dir + "/OTHER.ZOA");
  // Load POND from the list (OTHER, POND): its notes come up, Esc closes them. Save it as OTHER: the
  // question comes, "n" keeps the file and the dialog.
  const std::string loadPond = fileMenu(1) + "shot load.png\n" + listRow(1) +
                               "move 400 300\nwait 50\nshot chosen.png\n" + kAction +
                               "shot notes.png\nkey Esc\nwait 300\n";
  const std::string saveAsOther = fileMenu(2) + kNameBox + "text other\nkey Enter\nwait 200\n" + kAction;
  ASSERT_EQ(runProgram(kStart + loadPond + saveAsOther +
                       "shot asked.png\nkey n\nwait 300\nshot declined.png\n" + kCancel + kQuit),
            0);
  EXPECT_EQ(shotPixel("load.png", 100, 105), kGrey);  // the load dialog's name box
  // POND, the second row, selected in plain black; OTHER above it white on its black shadow.
  EXPECT_GT(ink("chosen.png", 129, 144, 170, 152, kBlack), 0);
  EXPECT_EQ(ink("chosen.png", 129, 144, 170, 152, kWhite), 0);
  EXPECT_GT(ink("chosen.png", 129, 134, 170, 142, kWhite), 0);
  EXPECT_EQ(shotPixel("notes.png", 30, 200), kYellow);  // the notes appeared after the load
  EXPECT_EQ(shotPixel("asked.png", 101, 19), kRed);
  EXPECT_EQ(shotPixel("declined.png", 101, 19), kBlack);
  EXPECT_EQ(shotPixel("declined.png", 100, 105), kGrey);  // the dialog is still open
  EXPECT_EQ(readAll(dir + "/OTHER.ZOA"), otherBefore);
  EXPECT_STREQ(simulation.name, "POND");  // CANCEL gave back the name the dialog opened with

  // Again, answering "y": OTHER is written and the dialog closes. File/New, then load OTHER back.
  ASSERT_EQ(runProgram(kStart + loadPond + saveAsOther + "key y\nwait 1000\nshot saved.png\n" + fileMenu(3) +
                       fileMenu(1) + listRow(0) + kAction + "key Esc\nwait 300\n" + kQuit),
            0);
  EXPECT_EQ(shotPixel("saved.png", 100, 105), kBlack);  // closed: the environment shows there
  EXPECT_NE(readAll(dir + "/OTHER.ZOA"), otherBefore);
  EXPECT_STREQ(simulation.name, "OTHER");
  EXPECT_EQ(simulation.settings.initialPop, 55);
  EXPECT_STREQ(simulation.speciesSlots[0], "YANTS");
  EXPECT_STREQ(speciesTable[0].speciesName, "ANTS");
  EXPECT_EQ(speciesTable[0].metabolism, 77);
  EXPECT_STREQ(simulation.labNotes[0], "Notes of the pond.");
  EXPECT_STREQ(simulation.labNotes[2], "Third line.");
  // On closing the list went back to the species files.
  ASSERT_EQ(fileCount, 1);
  EXPECT_STREQ(fileNames[0], "ANTS");
}

TEST_F(FileDialogProgramTest, SavingUnderTheCurrentNameAsksNothing) {
  writePondAndOther();
  const std::string before = readAll(dir + "/POND.ZOA");
  ASSERT_EQ(runProgram(kStart + fileMenu(1) + listRow(1) + kAction + "key Esc\nwait 300\n" + fileMenu(2) +
                       kAction + "shot saved.png\n" + kQuit),
            0);
  EXPECT_EQ(shotPixel("saved.png", 101, 19), kBlack);   // no question
  EXPECT_EQ(shotPixel("saved.png", 100, 105), kBlack);  // closed
  EXPECT_EQ(readAll(dir + "/POND.ZOA"), before);        // the same simulation written again
}

TEST_F(FileDialogProgramTest, NamesThatCannotBeFilesAreRefusedAndNothingIsWritten) {
  writePondAndOther();
  const std::string pondBefore = readAll(dir + "/POND.ZOA");
  const std::string loadPond = fileMenu(1) + listRow(1) + kAction + "key Esc\nwait 300\nshot pond.png\n";
  for (const char* name : {"a.b", "../up", "a b", "x/y"}) {
    SCOPED_TRACE(name);
    const std::string typed = kNameBox + std::string("text ") + name + "\nkey Enter\nwait 200\n";
    // Refused by SAVE, then by LOAD; Esc closes each dialog, keeping whatever name the simulation has.
    ASSERT_EQ(runProgram(kStart + loadPond + fileMenu(2) + typed + kAction + "shot refused.png\n" +
                         "key Esc\nwait 300\nshot saved.png\n" + fileMenu(1) + typed + kAction +
                         "shot notloaded.png\nkey Esc\nwait 300\nshot loaded.png\n" + kQuit),
              0);
    EXPECT_EQ(shotPixel("refused.png", 101, 19), kRed);    // the file-error message
    EXPECT_EQ(shotPixel("refused.png", 100, 105), kGrey);  // the dialog stays open
    EXPECT_EQ(shotPixel("notloaded.png", 101, 19), kRed);
    EXPECT_EQ(shotPixel("notloaded.png", 100, 105), kGrey);
    EXPECT_FALSE(fileExists("A.B.ZOA"));
    EXPECT_FALSE(fileExists("../UP.ZOA"));
    EXPECT_FALSE(fileExists("A B.ZOA"));
    EXPECT_FALSE(fileExists("X"));
    // The simulation stays POND, by name and contents, and the name area goes on saying so.
    EXPECT_STREQ(simulation.name, "POND");
    EXPECT_EQ(simulation.settings.initialPop, 55);
    EXPECT_EQ(readAll(dir + "/POND.ZOA"), pondBefore);
    std::vector<Rgb> nameArea;
    for (const char* shot : {"pond.png", "saved.png", "loaded.png"}) {
      int differing = 0;
      for (int y = 0, i = 0; y <= 10; y++) {
        for (int x = 420; x <= 551; x++, i++) {
          if (nameArea.size() < 11 * 132) {
            nameArea.push_back(shotPixel(shot, x, y));
          }
          differing += !(shotPixel(shot, x, y) == nameArea[i]);
        }
      }
      EXPECT_EQ(differing, 0) << shot;
    }
  }
}

TEST_F(FileDialogProgramTest, CancelAfterAFailedSaveShowsTheOldNameAgain) {
  writePondAndOther();
  // A folder where BLOCKED.ZOA would go: the save fails and the name area shows the name it tried.
  ASSERT_EQ(mkdir((dir + "/BLOCKED.ZOA").c_str(), 0755), 0);
  ASSERT_EQ(runProgram(kStart + fileMenu(1) + listRow(1) + kAction + "key Esc\nwait 300\nshot pond.png\n" +
                       fileMenu(2) + kNameBox + "text blocked\nkey Enter\nwait 200\n" + kAction +
                       "shot failed.png\n" + kCancel + "shot cancelled.png\n" + kQuit),
            0);
  EXPECT_STREQ(simulation.name, "POND");
  EXPECT_EQ(shotPixel("failed.png", 101, 19), kRed);
  std::vector<Rgb> nameArea;
  for (int y = 0; y <= 10; y++) {
    for (int x = 470; x <= 551; x++) {
      nameArea.push_back(shotPixel("pond.png", x, y));
    }
  }
  int differing = 0;
  for (int y = 0, i = 0; y <= 10; y++) {
    for (int x = 470; x <= 551; x++, i++) {
      differing += !(shotPixel("cancelled.png", x, y) == nameArea[i]);
    }
  }
  EXPECT_EQ(differing, 0);
}

TEST_F(FileDialogProgramTest, AFailedLoadLeavesANewSimulationAndCancelGivesTheNameBack) {
  writePondAndOther();
  // POND is loaded, then NOFILE is typed and loaded: the error, a default simulation named NOFILE.
  const std::string loadPond = fileMenu(1) + listRow(1) + kAction + "key Esc\nwait 300\n";
  const std::string loadMissing = fileMenu(1) + kNameBox + "text nofile\nkey Enter\nwait 200\n" + kAction;
  ASSERT_EQ(runProgram(kStart + loadPond + loadMissing + "shot failed.png\nkey Esc\nwait 300\n" + kQuit), 0);
  EXPECT_EQ(shotPixel("failed.png", 101, 19), kRed);
  EXPECT_EQ(shotPixel("failed.png", 100, 105), kGrey);
  EXPECT_STREQ(simulation.name, "NOFILE");
  EXPECT_EQ(simulation.settings.initialPop, 100);
  EXPECT_STREQ(simulation.labNotes[0], "");

  ASSERT_EQ(runProgram(kStart + loadPond + loadMissing + kCancel + kQuit), 0);
  EXPECT_STREQ(simulation.name, "POND");           // the name at opening
  EXPECT_EQ(simulation.settings.initialPop, 100);  // but not the old simulation
}

TEST_F(FileDialogProgramTest, EscInTheNameBoxGivesBackTheNameAndASecondEscCloses) {
  writePondAndOther();
  ASSERT_EQ(
      runProgram(kStart + fileMenu(1) + listRow(1) + kAction + "key Esc\nwait 300\n" + fileMenu(2) +
                 kNameBox + "text zz\nwait 200\nkey Esc\nwait 300\nshot restored.png\nkey Esc\nwait 300\n" +
                 "shot closed.png\n" + kQuit),
      0);
  // "POND" is back in the name box: its first letter's black ink at (130..137, 106..113).
  EXPECT_GT(ink("restored.png", 130, 106, 137, 113, kBlack), 0);
  EXPECT_EQ(shotPixel("closed.png", 100, 105), kBlack);
  EXPECT_STREQ(simulation.name, "POND");
}

TEST_F(FileDialogProgramTest, ARightClickShowsTheHelpOfTheModeBesideTheDialog) {
  ASSERT_EQ(runProgram(kStart + fileMenu(1) +
                       "click 400 300 right\nwait 300\nshot help.png\nkey Esc\nwait 300\n" + kQuit),
            0);
  EXPECT_EQ(shotPixel("help.png", 295, 100), paletteRgb(1));
  EXPECT_EQ(shotPixel("help.png", 100, 105), kGrey);
}

TEST_F(FileDialogProgramTest, LabNotesAreTypedAcrossLinesWithEnterAndBackspace) {
  // alpha, Enter, gamma; Up, End, Enter opens an empty line under alpha: beta. Home and Enter at the start
  // of beta open an empty line above it, Up goes to it and Backspace removes it again. Esc pauses, DONE.
  const std::string typing =
      "click 180 305\nwait 300\ntext alpha\nwait 100\nkey Enter\nwait 100\ntext gamma\nwait 100\n"
      "key Up\nwait 100\nkey End\nwait 100\nkey Enter\nwait 100\ntext beta\nwait 100\n"
      "key Home\nwait 100\nkey Enter\nwait 100\nshot opened.png\nkey Up\nwait 100\nkey Backspace\nwait 100\n"
      "key Esc\nwait 100\nshot paused.png\nclick 380 305\nwait 300\n";
  ASSERT_EQ(runProgram(kStart + fileMenu(4) + "shot empty.png\n" + typing + kQuit), 0);
  EXPECT_STREQ(simulation.labNotes[0], "alpha");
  EXPECT_STREQ(simulation.labNotes[1], "beta");
  EXPECT_STREQ(simulation.labNotes[2], "gamma");
  for (int i = 3; i < kLabNoteLines; i++) {
    EXPECT_STREQ(simulation.labNotes[i], "") << i;
  }
  EXPECT_EQ(shotPixel("empty.png", 30, 200), kYellow);
  // The hint of empty notes: "< click EDIT ..." centred on 270, baseline 164.
  EXPECT_GT(ink("empty.png", 110, 161, 430, 161, kBlack), 10);
}

TEST_F(FileDialogProgramTest, ViewedNotesCloseOnAnyClickAndEmptyNotesDoNotAppear) {
  writePondAndOther();
  // OTHER has no notes: after loading it nothing appears. POND's notes appear and a click closes them.
  ASSERT_EQ(
      runProgram(kStart + fileMenu(1) + listRow(0) + kAction + "shot other.png\n" + fileMenu(1) + listRow(1) +
                 kAction + "shot pond.png\nclick 300 200\nwait 300\nshot closed.png\n" + kQuit),
      0);
  EXPECT_EQ(shotPixel("other.png", 30, 200), kBlack);
  EXPECT_EQ(shotPixel("pond.png", 30, 200), kYellow);
  EXPECT_EQ(shotPixel("closed.png", 30, 200), kBlack);
  EXPECT_STREQ(simulation.labNotes[0], "Notes of the pond.");
}

// The installed samples in the lists, with a working folder that starts empty.
using FileDialogSamplesTest = ProgramTest;

TEST_F(FileDialogSamplesTest, AnEmptyFolderListsTheSamplesFirstLoadsAndSavingWritesIntoTheFolder) {
  char samples[1024];
  ASSERT_EQ(findSampleDirectory(samples, sizeof samples), 0);
  std::string first;
  DIR* d = opendir(samples);
  ASSERT_NE(d, nullptr);
  for (struct dirent* e = readdir(d); e != nullptr; e = readdir(d)) {
    std::string entry = e->d_name;
    if (entry.size() > 4 && strcasecmp(entry.c_str() + entry.size() - 4, ".ZOA") == 0) {
      std::string name = entry.substr(0, entry.size() - 4);
      if (first.empty() || name < first) {
        first = name;
      }
    }
  }
  closedir(d);
  ASSERT_FALSE(first.empty());
  // The first row, LOAD, a click away from any notes; then File/Save under the loaded name. Then saved as
  // DEMO, a sample's name: nothing is overwritten (the sample stays as installed), so no question comes.
  ASSERT_EQ(runProgram(kStart + fileMenu(1) + listRow(0) + kAction + "click 300 200\nwait 300\n" +
                       fileMenu(2) + kAction + "shot saved.png\n" + fileMenu(2) + kNameBox +
                       "text demo\nkey Enter\nwait 200\n" + kAction + "shot demo.png\n" + kQuit),
            0);
  EXPECT_TRUE(fileExists(first + ".ZOA"));
  EXPECT_EQ(shotPixel("saved.png", 100, 105), kBlack);  // the dialog closed after writing
  EXPECT_EQ(shotPixel("demo.png", 101, 19), kBlack);    // no question
  EXPECT_TRUE(fileExists("DEMO.ZOA"));
  EXPECT_STREQ(simulation.name, "DEMO");
}

}  // namespace

// Tests of the shared file list: wildcards, sorting by character code, odd names, the samples, the 200 limit.
#include "persist/file_list.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "persist/file_names.h"
#include "persist_fixture.h"

namespace {

using FileListTest = PersistTest;

// Copies the first fileCount entries of the global list, so whole lists can be compared at once.
std::vector<std::string> listed() {
  std::vector<std::string> names;
  for (int i = 0; i < fileCount; i++) {
    names.emplace_back(fileNames[i]);
  }
  return names;
}

TEST_F(FileListTest, SortsByCharacterCodeWithNoneSelected) {
  for (const char* f : {"DEMO.ZOA", "ZEBRA.ZOA", "ANTS.ZOA", "ABC.ZOA", "AB.ZOA", "ANTS.SPC", "lower.zoa"}) {
    writeFile(f, "x");
  }
  // Nonzero beforehand, to show that listFiles resets the top to 0 and the selection to -1.
  fileListTop = 7;
  fileListSelected = 3;
  listFiles("*.ZOA");
  // The lowercase lower.zoa matches *.ZOA without regard to case, and extensions are dropped.
  // Character-code order puts AB before ABC and every uppercase name before "lower".
  EXPECT_EQ(listed(), (std::vector<std::string>{"AB", "ABC", "ANTS", "DEMO", "ZEBRA", "lower"}));
  EXPECT_EQ(fileListTop, 0);
  EXPECT_EQ(fileListSelected, -1);
  listFiles("*.SPC");
  EXPECT_EQ(listed(), (std::vector<std::string>{"ANTS"}));
  // The rest of every entry is zero.
  for (int b = 5; b < kFileListEntrySize; b++) {
    EXPECT_EQ(fileNames[0][b], 0);
  }
}

TEST_F(FileListTest, FindsEntriesWithoutRegardToCase) {
  for (const char* f : {"ANTS.ZOA", "demo.zoa", "AB.ZOA"}) {
    writeFile(f, "x");
  }
  listFiles("*.ZOA");
  // Indexes follow the sorted list AB, ANTS, demo. Only a whole name matches, so a prefix, a
  // longer name or an empty name gives -1.
  EXPECT_EQ(findInFileList("AB"), 0);
  EXPECT_EQ(findInFileList("ants"), 1);
  EXPECT_EQ(findInFileList("DEMO"), 2);
  EXPECT_EQ(findInFileList("A"), -1);
  EXPECT_EQ(findInFileList("ANTSX"), -1);
  EXPECT_EQ(findInFileList(""), -1);
}

TEST_F(FileListTest, EmptyDirectoryGivesAnEmptyList) {
  writeFile("README", "x");
  listFiles("*.ZOA");
  EXPECT_EQ(fileCount, 0);
  EXPECT_EQ(fileListSelected, -1);
}

TEST_F(FileListTest, SkipsNamesNoShortNameCanReach) {
  ASSERT_EQ(mkdir("FOLDER.ZOA", 0755), 0);
  // Left out are names that are too long, contain a space, tab, extra dot or non-ASCII byte, have
  // an empty base, have a longer extension or none, and a folder. Only GOOD remains.
  for (const char* f : {"TOOLONGNAME.ZOA", "A B.ZOA", "X.Y.ZOA", ".ZOA", "GOOD.ZOA", "TAB\t.ZOA", "GOOD.ZOAX",
                        "\xC4.ZOA", "NOEXT"}) {
    writeFile(f, "x");
  }
  listFiles("*.ZOA");
  EXPECT_EQ(listed(), (std::vector<std::string>{"GOOD"}));
}

TEST_F(FileListTest, KeepsTheFirst200InOrderWhenMoreMatch) {
  // Created in descending order so that the directory order differs from the sorted one.
  for (int i = 249; i >= 0; i--) {
    char name[32];
    std::snprintf(name, sizeof name, "F%03d.SPC", i);
    writeFile(name, "x");
  }
  listFiles("*.SPC");
  // 250 files match. The 200 kept are the lowest in sorted order, not the first 200 the directory
  // yields.
  ASSERT_EQ(fileCount, kFileListCapacity);
  EXPECT_STREQ(fileNames[0], "F000");
  EXPECT_STREQ(fileNames[199], "F199");
}

TEST_F(FileListTest, MergesTheSamplesAndEveryRowLoadsTheFileItNames) {
  ASSERT_EQ(mkdir("samples", 0755), 0);
  for (const char* f : {"samples/DEMO.ZOA", "samples/ANTS.ZOA", "samples/zeta.zoa", "samples/HUNT.SPC"}) {
    writeFile(f, "sample");
  }
  for (const char* f : {"ants.zoa", "B.ZOA"}) {
    writeFile(f, "local");
  }
  setSampleDirectory("samples");
  listFiles("*.ZOA");
  // The directory's ants hides the sample ANTS (one name in any spelling); character-code order throughout.
  ASSERT_EQ(listed(), (std::vector<std::string>{"B", "DEMO", "ants", "zeta"}));
  const int fromSamples[] = {0, 1, 0, 1};
  for (int i = 0; i < fileCount; i++) {
    SCOPED_TRACE(fileNames[i]);
    EXPECT_EQ(fileFromSamples[i], fromSamples[i]);
    char path[kMaxPathLength];
    ASSERT_EQ(findDataFile(fileNames[i], "ZOA", path, sizeof path), 0);
    // Each row resolves to a path inside samples exactly when the row is flagged as coming from
    // the samples.
    EXPECT_EQ(std::strncmp(path, "samples/", 8) == 0, fromSamples[i] == 1) << path;
  }
  listFiles("*.SPC");
  EXPECT_EQ(listed(), (std::vector<std::string>{"HUNT"}));
}

TEST_F(FileListTest, TheLimitKeepsTheFirst200WhereverTheyComeFrom) {
  ASSERT_EQ(mkdir("samples", 0755), 0);
  writeFile("samples/A0.SPC", "x");
  writeFile("samples/Z0.SPC", "x");
  // There are 202 candidates. Samples are not favoured: A0 sorts first, B000 to B198 follow, and
  // B199 and the sample Z0 fall past the limit.
  for (int i = 0; i < kFileListCapacity; i++) {
    char name[32];
    std::snprintf(name, sizeof name, "B%03d.SPC", i);
    writeFile(name, "x");
  }
  setSampleDirectory("samples");
  listFiles("*.SPC");
  ASSERT_EQ(fileCount, kFileListCapacity);
  EXPECT_STREQ(fileNames[0], "A0");
  EXPECT_EQ(fileFromSamples[0], 1);
  EXPECT_STREQ(fileNames[199], "B198");
  EXPECT_EQ(fileFromSamples[199], 0);
  EXPECT_EQ(findInFileList("Z0"), -1);
}

}  // namespace

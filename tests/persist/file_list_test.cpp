// Tests of the shared file list: wildcards, sorting by character code, odd names, the 200 limit.
#include "persist/file_list.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "persist_fixture.h"

namespace {

using FileListTest = PersistTest;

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
  fileListTop = 7;
  fileListSelected = 3;
  listFiles("*.ZOA");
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
  ASSERT_EQ(fileCount, kFileListCapacity);
  EXPECT_STREQ(fileNames[0], "F000");
  EXPECT_STREQ(fileNames[199], "F199");
}

}  // namespace

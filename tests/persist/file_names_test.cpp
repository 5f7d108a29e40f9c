// Tests of the short-name rule and the case-blind lookup of data files.
#include "persist/file_names.h"

#include <sys/stat.h>

#include <string>

#include "persist_fixture.h"

namespace {

using FileNamesTest = PersistTest;

TEST(ShortFileName, AcceptsOnlyValidShortNames) {
  struct Case {
    const char* name;
    int valid;
  } cases[] = {
      {"DEMO", 1},      {"A", 1},    {"ABCDEFGH", 1}, {"demo", 1}, {"$_~!#&-@", 1}, {"12345678", 1},
      {"ABCDEFGHI", 0}, {"", 0},     {"A B", 0},      {"A.B", 0},  {"..", 0},       {"../X", 0},
      {"A/B", 0},       {"A\\B", 0}, {"*", 0},        {"DE?O", 0}, {"DEMO\r", 0},   {"\xC4RGER", 0},
      {"A:B", 0},       {"A\"", 0},  {"A+B", 0},      {"A,B", 0},  {"A|B", 0},      {"A<B>", 0},
  };
  for (const Case& c : cases) {
    // A valid name has one to eight characters from letters, digits and the listed punctuation.
    // Spaces, dots, slashes, wildcards, CR, non-ASCII bytes, and ':', '"', '+', ',', '|', '<' and
    // '>' are refused.
    EXPECT_EQ(isShortFileName(c.name), c.valid) << "name \"" << c.name << "\"";
  }
  // A null name is refused as well.
  EXPECT_EQ(isShortFileName(nullptr), 0);
}

TEST_F(FileNamesTest, FindsFilesWithoutRegardToCase) {
  writeFile("demo.zoa", "x");
  char path[kMaxPathLength];
  for (const char* name : {"DEMO", "demo", "Demo", "dEmO"}) {
    ASSERT_EQ(findDataFile(name, "ZOA", path, sizeof path), 0) << name;
    EXPECT_STREQ(path, "demo.zoa");
  }
  // A prefix of the base does not match, and the extension must match too.
  EXPECT_EQ(findDataFile("DEM", "ZOA", path, sizeof path), -1);
  EXPECT_EQ(findDataFile("DEMO", "SPC", path, sizeof path), -1);
}

TEST_F(FileNamesTest, PrefersTheSpellingAskedForAmongSeveralMatches) {
  writeFile("demo.zoa", "lower");
  writeFile("Demo.Zoa", "mixed");
  writeFile("DEMO.ZOA", "upper");
  char path[kMaxPathLength];
  ASSERT_EQ(findDataFile("DEMO", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "DEMO.ZOA");
  ASSERT_EQ(findDataFile("demo", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "demo.zoa");
  ASSERT_EQ(findDataFile("dEMO", "ZOA", path, sizeof path), 0);
  // Uppercase codes are lower, so "DEMO.ZOA" sorts before "Demo.Zoa" and "demo.zoa".
  EXPECT_STREQ(path, "DEMO.ZOA");  // no spelling matches: the first in character-code order
}

TEST_F(FileNamesTest, IgnoresDirectoriesAndRefusesEscapingNames) {
  ASSERT_EQ(mkdir("DEMO.ZOA", 0755), 0);
  writeFile("OTHER.ZOA", "x");
  char path[kMaxPathLength];
  // A directory with a matching name is not taken as a data file.
  EXPECT_EQ(findDataFile("DEMO", "ZOA", path, sizeof path), -1);
  // Names with path parts are refused both by lookup and when choosing a save name.
  EXPECT_EQ(findDataFile("../OTHER", "ZOA", path, sizeof path), -1);
  EXPECT_EQ(findDataFile("./OTHER", "ZOA", path, sizeof path), -1);
  EXPECT_EQ(chooseSaveName("../OTHER", "ZOA", path, sizeof path), -1);
  EXPECT_EQ(chooseSaveName("", "ZOA", path, sizeof path), -1);
}

TEST_F(FileNamesTest, SaveNameReusesAnExistingFileElseUpperCase) {
  char path[kMaxPathLength];
  // With no existing file the name is written in upper case.
  ASSERT_EQ(chooseSaveName("ants", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "ANTS.ZOA");
  writeFile("ants.zoa", "x");
  // An existing file's spelling is reused, so a save replaces it instead of adding a second file
  // of the same name.
  ASSERT_EQ(chooseSaveName("ANTS", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "ants.zoa");
}

TEST_F(FileNamesTest, SampleDirectoryIsSearchedAfterTheCurrentOne) {
  ASSERT_EQ(mkdir("samples", 0755), 0);
  writeFile("samples/DEMO.ZOA", "sample");
  writeFile("samples/ANTS.SPC", "sample");
  writeFile("ants.spc", "local");
  setSampleDirectory("samples");
  char path[kMaxPathLength];
  ASSERT_EQ(findDataFile("DEMO", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "samples/DEMO.ZOA");
  ASSERT_EQ(findDataFile("ANTS", "SPC", path, sizeof path), 0);
  // The current directory is searched before the samples.
  EXPECT_STREQ(path, "ants.spc");
  // Saving never goes into the sample directory.
  ASSERT_EQ(chooseSaveName("DEMO", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "DEMO.ZOA");
}

TEST_F(FileNamesTest, SamplesOnlyLooksPastTheCurrentDirectory) {
  writeFile("DEMO.ZOA", "local");
  char path[kMaxPathLength];
  // Without a sample directory the current one serves.
  setSamplesOnly(1);
  ASSERT_EQ(findDataFile("DEMO", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "DEMO.ZOA");
  ASSERT_EQ(mkdir("samples", 0755), 0);
  writeFile("samples/DEMO.ZOA", "sample");
  setSampleDirectory("samples");
  // In samples-only mode the sample copy wins even though DEMO.ZOA also exists in the current
  // directory.
  ASSERT_EQ(findDataFile("DEMO", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "samples/DEMO.ZOA");
  EXPECT_EQ(findDataFile("OTHER", "ZOA", path, sizeof path), -1);
  setSamplesOnly(0);
  ASSERT_EQ(findDataFile("DEMO", "ZOA", path, sizeof path), 0);
  EXPECT_STREQ(path, "DEMO.ZOA");
}

}  // namespace

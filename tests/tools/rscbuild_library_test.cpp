// Tests of the resource library as built (every element the programs use, in its layout) and of rscbuild's
// command line: building from folders, --list, --extract, --help.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rsclib.h"
#include "tools/rscbuild/element_info.h"
#include "tools/rscbuild/library_build.h"
#include "tools/rscbuild/library_inspect.h"

namespace {

// Reads the whole file as raw bytes; a file that can't be opened gives an empty vector, which the
// callers then catch with their size checks or equality tests.
std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The bytes of one element of the open library.
std::vector<uint8_t> element(const char* name) {
  // rscOpenElement returns the element's length, so a zero or negative result (no such element, or
  // no open library) leaves the vector empty. Otherwise the whole element is read, and a short
  // read is reported without stopping the test.
  long n = rscOpenElement(name);
  std::vector<uint8_t> data(n > 0 ? static_cast<size_t>(n) : 0);
  if (n > 0) {
    EXPECT_EQ(rscRead(data.data(), data.size()), data.size());
  }
  return data;
}

#ifdef ZOA_RSC_PATH
// These tables are built only when the build names a library through ZOA_RSC_PATH; each table
// lists the elements of one kind that the layout tests below walk through.
const char* const kEffects[] = {"OPEN.VOC",   "CLOSE.VOC",   "SPAWN.VOC",
                                "STARVE.VOC", "EATMEAT.VOC", "EATPLANT.VOC"};
const char* const kTunes[] = {"LASTCALL.MID", "TIMEWISE.MID", "POPUP.MID", "BREEZE.MID", "HOLIDAY.MID"};
const char* const kIcons[] = {"UPARROW.BTN", "URARROW.BTN", "RTARROW.BTN", "DRARROW.BTN",
                              "DNARROW.BTN", "DLARROW.BTN", "LTARROW.BTN", "ULARROW.BTN",
                              "STOP.BTN",    "ANYDIR.BTN",  "LTURN.BTN",   "RTURN.BTN",
                              "UTURN.BTN",   "JOIN.BTN",    "SPLIT.BTN",   "CRUISE.BTN"};
const char* const kPictures[] = {"BLORB.ICN", "QUILLA.ICN", "SCOPE.ICN",
                                 "DNA.ICN",   "LOGO.ICN",   "COPYRITE.ICN"};

class BuiltLibrary : public ::testing::Test {
 protected:
  // Each test opens the library afresh and TearDown closes it, because element() reads from
  // whichever library is open at the time.
  void SetUp() override { ASSERT_EQ(rscOpenLibrary(ZOA_RSC_PATH), 0) << ZOA_RSC_PATH; }
  void TearDown() override { rscCloseLibrary(); }
};

TEST_F(BuiltLibrary, EffectsAreShortAudibleCreativeVoiceSoundsThatStartAndEndInSilence) {
  for (const char* name : kEffects) {
    std::vector<uint8_t> data = element(name);
    VocInfo info;
    std::string err;
    ASSERT_EQ(readVocInfo(data.data(), data.size(), info, err), 0) << name << ": " << err;
    EXPECT_GE(info.rate, 11000) << name;
    EXPECT_GT(info.durationMs, 100) << name;
    EXPECT_LT(info.durationMs, 700) << name;
    EXPECT_GE(info.peak, 64) << name;  // clearly heard at full volume
    // Sample 128 is the middle of the unsigned 8-bit range, so the first and last samples must sit
    // within 2 of it.
    EXPECT_LE(std::abs(info.pcm.front() - 128), 2) << name;
    EXPECT_LE(std::abs(info.pcm.back() - 128), 2) << name;
  }
}

TEST_F(BuiltLibrary, TunesAreLoopingMidiFilesOfThirtySecondsOrMoreThatFitTheMusicBuffer) {
  for (const char* name : kTunes) {
    std::vector<uint8_t> data = element(name);
    // The tune must stay under kTuneMaxBytes, the size of the music buffer, before its contents
    // are checked.
    EXPECT_LT(data.size(), kTuneMaxBytes) << name;
    SmfInfo info;
    std::string err;
    ASSERT_EQ(readSmfInfo(data.data(), data.size(), info, err), 0) << name << ": " << err;
    EXPECT_GE(info.durationMs, 30000) << name;
    // No note may be left sounding, and every track must end on the same tick, so the tune can
    // loop without a gap.
    EXPECT_EQ(info.hanging, 0) << name;
    EXPECT_EQ(info.endsTogether, 1) << name;
    EXPECT_GE(info.tracks, 4) << name;  // melody, harmony, bass, percussion at least
    EXPECT_GT(info.notes, 200) << name;
  }
}

TEST_F(BuiltLibrary, IconsAndPicturesHaveTheirScreenImageLayouts) {
  for (const char* name : kIcons) {
    // For an icon, the length that rscOpenElement returns is checked directly: every icon is
    // exactly 246 bytes.
    EXPECT_EQ(rscOpenElement(name), 246) << name;
  }
  for (const char* name : kPictures) {
    std::vector<uint8_t> data = element(name);
    // This guard makes data[0] and data[1] safe to read and ensures there is at least one block of
    // 518 bytes.
    ASSERT_GE(data.size(), 2u + 518) << name;
    // A picture is a little-endian 16-bit count followed by count + 1 blocks of 518 bytes. For
    // example, the bytes 2, 0 give 2 + 518 * 3 = 1556 bytes.
    EXPECT_EQ(data.size(), 2 + 518u * ((data[0] | data[1] << 8) + 1u)) << name;
  }
}

TEST_F(BuiltLibrary, ContactSheetIsDrawnAsAPng) {
  std::string png = "rscbuild-sheet.png";
  // Removing any earlier sheet first means a stale file can't make the test pass when rscbuild
  // fails to write one.
  std::remove(png.c_str());
  ASSERT_EQ(
      std::system((RSCBUILD_PATH " --sheet " + png + " " ZOA_RSC_PATH " > rscbuild-sheet.txt 2>&1").c_str()),
      0);
  std::vector<uint8_t> data = readFile(png);
  ASSERT_GT(data.size(), 8u);
  // A PNG file starts with the byte 0x89 followed by "PNG", so bytes 1 to 3 are compared.
  EXPECT_EQ(std::string(data.begin() + 1, data.begin() + 4), "PNG");
  std::remove(png.c_str());
  std::remove("rscbuild-sheet.txt");
}
#endif

// A scratch folder of its own for each test, under the test's working directory.
class RscbuildCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder is named after the test, so no two tests share files. It is wiped and recreated
    // with an empty src inside.
    dir_ = std::string("rscbuild-") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(std::system(("rm -rf '" + dir_ + "' && mkdir -p '" + dir_ + "/src'").c_str()), 0);
  }
  void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }
  // Runs rscbuild in the scratch folder; returns its exit status, its output in out.
  int run(const std::string& args, std::string& out) {
    std::string log = dir_ + "/out.txt";
    // The command runs from inside the scratch folder, so relative library and folder names in
    // args resolve there. Its stdout and stderr both go to out.txt, which is read back into out.
    int status = std::system(("cd '" + dir_ + "' && " RSCBUILD_PATH " " + args + " > out.txt 2>&1").c_str());
    std::vector<uint8_t> text = readFile(log);
    out.assign(text.begin(), text.end());
    // Turns the raw status from std::system into rscbuild's exit code; a run that ended without
    // exiting, such as one killed by a signal, gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string dir_;
};

TEST_F(RscbuildCommand, BuildsEffectsAndTunesFromFoldersAndListsThem) {
  // A source ending in .txt is turned into the element named without that suffix, while NOTE.TXT
  // is stored byte for byte: 15 bytes, as the listing below shows.
  writeFile(dir_ + "/src/BEEP.VOC.txt", "layer square from 800 ms 100\n");
  writeFile(dir_ + "/src/TUNE.MID.txt", "tempo 120\ntrack a channel 1 program 1\nC4 w | E4 w |\n");
  writeFile(dir_ + "/src/NOTE.TXT", "stored as it is");
  std::string out;
  ASSERT_EQ(run("LIB.RSC src", out), 0) << out;
  ASSERT_EQ(run("--list LIB.RSC", out), 0) << out;
  EXPECT_NE(out.find("LIB.RSC: 3 elements"), std::string::npos) << out;
  EXPECT_NE(out.find("BEEP.VOC         2255  effect, 0.099 s at 22222 Hz"), std::string::npos) << out;
  EXPECT_NE(out.find("NOTE.TXT           15\n"), std::string::npos) << out;
  EXPECT_NE(out.find("TUNE.MID"), std::string::npos) << out;
  // Worked example: at tempo 120, two whole notes make two 4/4 bars, 8 beats of 0.5 s each, giving
  // 4.0 s. The two tracks are the tempo track and track a.
  EXPECT_NE(out.find("tune, 4.0 s, 2 tracks, 2 notes"), std::string::npos) << out;

  // A mistake in a source stops the build with the file and the line.
  writeFile(dir_ + "/src/BAD.VOC.txt", "rate 22050\nlayer sine ms -4\n");
  // A faulty source makes the build exit with 1. The file is removed afterwards so that the later
  // builds of src succeed.
  EXPECT_EQ(run("LIB2.RSC src", out), 1);
  EXPECT_NE(out.find("src/BAD.VOC.txt: line 2: 'ms' must be 1..10000"), std::string::npos) << out;
  std::remove((dir_ + "/src/BAD.VOC.txt").c_str());

  // Two folders may not make the same element; a missing folder is named.
  ASSERT_EQ(std::system(("mkdir -p '" + dir_ + "/more'").c_str()), 0);
  // beep.voc differs only in case from the BEEP.VOC that src makes, and the build still treats the
  // two as the same element.
  writeFile(dir_ + "/more/beep.voc", "x");
  EXPECT_EQ(run("LIB3.RSC src more", out), 1);
  EXPECT_NE(out.find("both make the element"), std::string::npos) << out;
  EXPECT_EQ(run("LIB3.RSC src nowhere", out), 1);
  EXPECT_NE(out.find("can't read the folder nowhere"), std::string::npos) << out;
}

TEST_F(RscbuildCommand, RefusesATuneLargerThanTheMusicBuffer) {
  // 4096 sixteenth notes: far more than 11600 bytes.
  writeFile(dir_ + "/src/LONG.MID.txt",
            "tempo 120\ntrack a channel 1\n( ( ( C4 s D4 E4 F4 )x4 | )x16 )x16\n");
  std::string out;
  // The build must fail on the tune's size alone, naming the file and the 11600-byte limit.
  EXPECT_EQ(run("LIB.RSC src", out), 1);
  EXPECT_NE(out.find("LONG.MID.txt: the tune makes"), std::string::npos) << out;
  EXPECT_NE(out.find("more than the 11600 the program reads"), std::string::npos) << out;
}

TEST_F(RscbuildCommand, ExtractsAnElementByItsNameIntoTheCurrentFolder) {
  writeFile(dir_ + "/src/BEEP.VOC.txt", "layer sine from 800 ms 50\n");
  writeFile(dir_ + "/src/DATA.BIN", "0123456789");
  std::string out;
  ASSERT_EQ(run("LIB.RSC src", out), 0) << out;
  // The name is given in lower case, yet the element is written out as BEEP.VOC, the file that
  // --measure and the byte comparison below read.
  ASSERT_EQ(run("--extract beep.voc LIB.RSC", out), 0) << out;
  ASSERT_EQ(run("--measure BEEP.VOC", out), 0) << out;
  EXPECT_NE(out.find("BEEP.VOC: 0.049 s at 22222 Hz"), std::string::npos) << out;
  EXPECT_NE(out.find("   25 ms  level  "), std::string::npos) << out;
  EXPECT_NE(out.find("    784 Hz"), std::string::npos) << out;  // 800 Hz is nearest to G5
  // --measure refuses a file that isn't a sound, with exit code 1.
  EXPECT_EQ(run("--measure DATA.BIN", out), 1);
  // The built library is opened in this process so the extracted bytes can be compared with the
  // element itself. It is closed again before rscbuild runs next.
  ASSERT_EQ(rscOpenLibrary((dir_ + "/LIB.RSC").c_str()), 0);
  EXPECT_EQ(readFile(dir_ + "/BEEP.VOC"), element("BEEP.VOC"));
  rscCloseLibrary();
  // ZOA.RSC is the library when none is named.
  ASSERT_EQ(std::system(("cp '" + dir_ + "/LIB.RSC' '" + dir_ + "/ZOA.RSC'").c_str()), 0);
  ASSERT_EQ(run("--extract DATA.BIN", out), 0) << out;
  std::vector<uint8_t> data = readFile(dir_ + "/DATA.BIN");
  EXPECT_EQ(std::string(data.begin(), data.end()), "0123456789");

  EXPECT_EQ(run("--extract NOPE.VOC LIB.RSC", out), 1);
  EXPECT_NE(out.find("no element NOPE.VOC in LIB.RSC"), std::string::npos) << out;
  // A name that climbs out of the current folder is refused even though the element exists.
  EXPECT_EQ(run("--extract ../BEEP.VOC LIB.RSC", out), 1);
  EXPECT_NE(out.find("would leave the current directory"), std::string::npos) << out;
  EXPECT_EQ(run("--extract BEEP.VOC MISSING.RSC", out), 1);
  EXPECT_NE(out.find("can't open MISSING.RSC"), std::string::npos) << out;
}

// A library whose directory is damaged: a name that climbs out of the folder, an element past the end.
TEST_F(RscbuildCommand, DamagedLibrariesAreListedAndRefusedWithoutHarm) {
  // The header is followed by the two directory entries that entry() appends below.
  std::vector<uint8_t> lib = {'Z', 'R', 'S', 'C', 1, 0, 2, 0};
  auto entry = [&](const char* name, uint32_t offset, uint32_t length) {
    // Each entry takes 21 bytes: a 13-byte name field, then the offset at byte 13 and the length
    // at byte 17, both little-endian.
    uint8_t e[21] = {};
    // With a size of 13, snprintf keeps at most 12 characters of the name and always ends it with
    // a terminator.
    std::snprintf(reinterpret_cast<char*>(e), 13, "%s", name);
    for (int i = 0; i < 4; i++) {
      e[13 + i] = static_cast<uint8_t>(offset >> (8 * i));
      e[17 + i] = static_cast<uint8_t>(length >> (8 * i));
    }
    lib.insert(lib.end(), e, e + 21);
  };
  // Offset 50 = 8 header bytes + 2 * 21 entry bytes, which is where "hi" starts. The 2 bytes of
  // EVIL.BIN therefore lie inside the file, but the 1000 bytes of FAR.BIN run far past its 52
  // bytes.
  entry("../EVIL.BIN", 50, 2);
  entry("FAR.BIN", 50, 1000);
  lib.insert(lib.end(), {'h', 'i'});
  writeFile(dir_ + "/BAD.RSC", std::string(lib.begin(), lib.end()));
  std::string out;
  // Listing a damaged library still succeeds; only the bad entry is marked.
  ASSERT_EQ(run("--list BAD.RSC", out), 0) << out;
  EXPECT_NE(out.find("FAR.BIN          1000  damaged: outside the file"), std::string::npos) << out;
  EXPECT_EQ(run("--extract ../evil.bin BAD.RSC", out), 1);
  EXPECT_EQ(run("--extract EVIL.BIN BAD.RSC", out), 1);
  EXPECT_EQ(run("--extract FAR.BIN BAD.RSC", out), 1);
  EXPECT_NE(out.find("lies outside the library"), std::string::npos) << out;
  // run() works inside dir_, so a climbing name would land in the test's own working folder, which
  // is the place checked here.
  EXPECT_FALSE(std::ifstream("EVIL.BIN").good());
  EXPECT_FALSE(std::ifstream(dir_ + "/FAR.BIN").good());

  // At five bytes, this file is too short to hold a header.
  writeFile(dir_ + "/SHORT.RSC", "ZRSC\x01");
  EXPECT_EQ(run("--list SHORT.RSC", out), 1);
  EXPECT_NE(out.find("SHORT.RSC is not a resource library"), std::string::npos) << out;
}

TEST_F(RscbuildCommand, HelpAndWrongUse) {
  std::string out;
  EXPECT_EQ(run("--help", out), 0);
  EXPECT_NE(out.find("--extract NAME [LIBRARY]"), std::string::npos) << out;
  // Wrong use exits with 2: no arguments, --list without a library, or an unknown option.
  EXPECT_EQ(run("", out), 2);
  EXPECT_EQ(run("--list", out), 2);
  EXPECT_EQ(run("--frobnicate x", out), 2);
  EXPECT_NE(out.find("usage: rscbuild"), std::string::npos) << out;
}

TEST(SafeFileName, OnlyNamesThatStayInTheFolderAreAccepted) {
  const struct {
    const char* name;
    int safe;
  } cases[] = {{"OPEN.VOC", 1}, {"a b", 1},   {"", 0},      {".", 0},    {"..", 0},
               {"../X", 0},     {"dir/X", 0}, {"C:\\X", 0}, {"A\nB", 0}, {"...", 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(isSafeFileName(c.name), c.safe) << c.name;
  }
}

}  // namespace

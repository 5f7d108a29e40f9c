// Tests of the resource library: reading, damaged libraries, the pixel-art converter and rscbuild.
#include "platform/rsclib.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/platform_fixture.h"
#include "tools/rscbuild/pixelart.h"

namespace {

using ResourceLibrary = PlatformTest;

// Reads the whole file as bytes; no size is known in advance.
std::vector<uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Stores v little-endian, lowest byte first at at: 0x7FFFFFF0 becomes F0 FF FF 7F; the vector must
// already hold at + 4 bytes.
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; i++) {
    b[at + i] = static_cast<uint8_t>(v >> (8 * i));
  }
}

// A library of three elements written by the library writer.
std::string makeLibrary(const std::string& path) {
  // sizeof tune - 1 leaves out the terminating NUL, so the element is the 9 bytes the tests expect
  // back.
  const char tune[] = "MThd-tune";
  std::vector<uint8_t> big(3000);
  for (size_t i = 0; i < big.size(); i++) {
    // i * 13 cut to a byte varies along the element, so checking byte 2999 shows the read reached
    // the very end.
    big[i] = static_cast<uint8_t>(i * 13);
  }
  RscElement e[] = {
      {"TIMEWISE.MID", tune, sizeof tune - 1}, {"EMPTY.VOC", "", 0}, {"Big.Bin", big.data(), big.size()}};
  EXPECT_EQ(rscWriteLibrary(path.c_str(), e, 3), 0);
  return path;
}

TEST_F(ResourceLibrary, ElementsAreFoundWithoutRegardToCaseAndReadInPieces) {
  std::string path = makeLibrary(tempPath("lib.rsc"));
  ASSERT_EQ(rscOpenLibrary(path.c_str()), 0);
  // Opening an element returns its length in bytes and makes it the one rscRead reads from.
  EXPECT_EQ(rscOpenElement("timewise.mid"), 9);
  char buf[16] = {};
  EXPECT_EQ(rscRead(buf, 4), 4u);
  EXPECT_EQ(std::string(buf, 4), "MThd");
  std::memset(buf, '*', sizeof buf);
  // Only 5 of the 9 bytes remain after the first 4 were read.
  EXPECT_EQ(rscRead(buf, 16), 5u);
  EXPECT_EQ(std::string(buf, 6), "-tune*");  // bytes beyond those read are untouched
  EXPECT_EQ(rscRead(buf, 16), 0u);
  EXPECT_EQ(rscOpenElement("TIMEWISE.MID"), 9);  // opening again rewinds
  EXPECT_EQ(rscRead(buf, 1), 1u);
  EXPECT_EQ(buf[0], 'M');
  EXPECT_EQ(rscOpenElement("EMPTY.VOC"), 0);
  EXPECT_EQ(rscRead(buf, 16), 0u);
  EXPECT_EQ(rscOpenElement("BIG.BIN"), 3000);
  std::vector<uint8_t> big(3000);
  // Asking for 5000 bytes returns only the element's 3000.
  EXPECT_EQ(rscRead(big.data(), 5000), 3000u);
  EXPECT_EQ(big[2999], static_cast<uint8_t>(2999 * 13));
  // A failed open leaves no element current, so the next read gives 0.
  EXPECT_LT(rscOpenElement("NOSUCH.ICN"), 0);
  EXPECT_EQ(rscRead(buf, 4), 0u);  // no element open
  rscCloseLibrary();
  EXPECT_LT(rscOpenElement("BIG.BIN"), 0);
  std::remove(path.c_str());
}

// The sound kit lists the library's tunes to read their instruments ahead: every entry by its name, none
// outside the directory, and an entry whose name lacks its NUL is skipped.
TEST_F(ResourceLibrary, TheDirectoryIsListedEntryByEntry) {
  // With no library open the directory is empty.
  EXPECT_EQ(rscElementCount(), 0);
  std::string path = makeLibrary(tempPath("list.rsc"));
  ASSERT_EQ(rscOpenLibrary(path.c_str()), 0);
  ASSERT_EQ(rscElementCount(), 3);
  // 13 bytes: a name of up to 12 characters and its NUL.
  char name[13];
  const char* expected[] = {"TIMEWISE.MID", "EMPTY.VOC", "Big.Bin"};
  for (int i = 0; i < 3; i++) {
    ASSERT_EQ(rscElementName(i, name), 0);
    EXPECT_STREQ(name, expected[i]);
  }
  EXPECT_EQ(rscElementName(-1, name), -1);
  EXPECT_EQ(rscElementName(3, name), -1);
  std::vector<uint8_t> bytes = readBytes(path);
  // Byte 8 is where the first directory entry begins; filling its 13 name bytes with 'A' leaves no
  // NUL, so only that entry stops listing.
  std::memset(bytes.data() + 8, 'A', 13);
  writeBytes(path, bytes);
  // Reopening while a library is open takes the new file, as the damaged entry shows.
  ASSERT_EQ(rscOpenLibrary(path.c_str()), 0);
  EXPECT_EQ(rscElementName(0, name), -1);
  EXPECT_EQ(rscElementName(1, name), 0);
  rscCloseLibrary();
  EXPECT_EQ(rscElementCount(), 0);
  std::remove(path.c_str());
}

// Refused are a name of 13 characters, two names that differ only in case and an empty name;
// stderr is captured because the writer reports each refusal.
TEST_F(ResourceLibrary, WriterRefusesBadNames) {
  std::string path = tempPath("bad.rsc");
  RscElement tooLong[] = {{"THIRTEEN.CHAR", "x", 1}};
  RscElement twice[] = {{"A.BTN", "x", 1}, {"a.btn", "y", 1}};
  RscElement empty[] = {{"", "x", 1}};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(rscWriteLibrary(path.c_str(), tooLong, 1), -1);
  EXPECT_EQ(rscWriteLibrary(path.c_str(), twice, 2), -1);
  EXPECT_EQ(rscWriteLibrary(path.c_str(), empty, 1), -1);
  // One element of twice is a valid library, so only the folder that does not exist makes this
  // fail.
  EXPECT_EQ(rscWriteLibrary("/nonexistent-folder/x.rsc", twice, 1), -1);
  ::testing::internal::GetCapturedStderr();
}

TEST_F(ResourceLibrary, DamagedLibrariesAreRefusedOrReadShort) {
  std::string good = makeLibrary(tempPath("good.rsc"));
  std::vector<uint8_t> bytes = readBytes(good);
  // The cases depend on an 8-byte header and 21-byte directory entries, each a 13-byte name
  // followed by the little-endian offset at +13 and length at +17.
  ASSERT_GT(bytes.size(), 8u + 3 * 21);
  const size_t entry0 = 8;
  // 8 + 2 * 21 = 50, the entry of BIG.BIN.
  const size_t entry2 = 8 + 2 * 21;
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int opens;
    const char* element;
    long length;  // expected from rscOpenElement (negative: not found)
  };
  std::vector<Case> cases;
  // A bad header or directory stops the open; a bad single entry still opens, and only that
  // element reads short or not at all.
  cases.push_back({"empty file", {}, -1, "", 0});
  cases.push_back({"bad magic", bytes, -1, "", 0});
  cases.back().file[0] = 'X';
  cases.push_back({"bad version", bytes, -1, "", 0});
  cases.back().file[4] = 2;
  cases.push_back(
      {"directory cut short", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 40), -1, "", 0});
  cases.push_back({"count beyond the file", bytes, -1, "", 0});
  cases.back().file[6] = 0xFF;
  cases.push_back(
      {"element cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 1000), 0, "BIG.BIN", 2000});
  cases.push_back({"offset beyond the file", bytes, 0, "BIG.BIN", 0});
  // An offset past the end of the file gives an element of length 0.
  put32(cases.back().file, entry2 + 13, 0x7FFFFFF0u);
  cases.push_back({"length beyond the file", bytes, 0, "BIG.BIN", 3000});
  // A length past the end is cut to what the file holds, the full 3000 bytes here.
  put32(cases.back().file, entry2 + 17, 0xFFFFFFFFu);
  cases.push_back({"offset and length wrap", bytes, 0, "BIG.BIN", 0});
  // 0xFFFFFFFF + 0x10 would wrap in 32 bits to 0x0F; such an entry gives length 0 instead of a
  // small range near the start.
  put32(cases.back().file, entry2 + 13, 0xFFFFFFFFu);
  put32(cases.back().file, entry2 + 17, 0x10u);
  cases.push_back({"name without its NUL", bytes, 0, "TIMEWISE.MID", -1});
  // Without its NUL the name cannot be matched, so the lookup fails.
  std::memset(cases.back().file.data() + entry0, 'A', 13);
  for (Case& c : cases) {
    // Every case writes over the same file name and removes it after.
    std::string path = tempPath("damaged.rsc");
    writeBytes(path, c.file);
    ASSERT_EQ(rscOpenLibrary(path.c_str()), c.opens) << c.what;
    if (c.opens == 0) {
      long len = rscOpenElement(c.element);
      if (c.length < 0) {
        EXPECT_LT(len, 0) << c.what;
      } else {
        EXPECT_EQ(len, c.length) << c.what;
        std::vector<uint8_t> buf(4000);
        // The buffer is larger than any case, so the read returns exactly the reported length.
        EXPECT_EQ(rscRead(buf.data(), buf.size()), static_cast<size_t>(c.length)) << c.what;
      }
      EXPECT_EQ(rscOpenElement("EMPTY.VOC"), 0) << c.what;  // the rest of the library still reads
    }
    rscCloseLibrary();
    std::remove(path.c_str());
  }
  // A file that does not exist fails to open.
  EXPECT_EQ(rscOpenLibrary(tempPath("missing.rsc").c_str()), -1);
  std::remove(good.c_str());
}

// Pixel art of n frames of size x size; frame f's pixel (x, y) has colour (x + y + f) & 15.
std::string art(int size, int frames) {
  const char* hex = "0123456789ABCDEF";
  std::string s = "# made by the test\n";
  for (int f = 0; f < frames; f++) {
    for (int y = 0; y < size; y++) {
      for (int x = 0; x < size; x++) {
        s += hex[(x + y + f) & 15];
      }
      s += "\n";
    }
    s += "\n";
  }
  return s;
}

TEST_F(ResourceLibrary, PixelArtBecomesButtonAndIconElements) {
  std::vector<uint8_t> element;
  std::string err;
  ASSERT_EQ(pixelArtToElement(art(20, 1), kPixelArtButton, element, err), 0) << err;
  ASSERT_EQ(element.size(), 246u);
  gfxPutImage(10, 10, element.data(), kCopyPut, 246);
  EXPECT_EQ(pixelAt(10, 10), 0);
  // Art pixel (19, 19) is (19 + 19) & 15 = 6, drawn at (29, 29); (30, 29) lies just past the
  // 20-pixel image and stays 0.
  EXPECT_EQ(pixelAt(29, 29), (19 + 19) & 15);
  EXPECT_EQ(pixelAt(30, 29), 0);

  ASSERT_EQ(pixelArtToElement(art(32, 3), kPixelArtIcon, element, err), 0) << err;
  ASSERT_EQ(element.size(), 2u + 3 * 518);
  // 3 frames give 2 here and 32 frames give 31, so the first byte holds the frame count less one.
  EXPECT_EQ(element[0], 2);
  EXPECT_EQ(element[1], 0);
  // The third frame begins after the 2 header bytes and two frames; its pixel (0, 0) is (0 + 0 +
  // 2) & 15 = 2.
  gfxPutImage(100, 100, element.data() + 2 + 2 * 518, kCopyPut, 518);
  EXPECT_EQ(pixelAt(100, 100), 2);
  EXPECT_EQ(pixelAt(131, 100), (31 + 2) & 15);

  ASSERT_EQ(pixelArtToElement(art(32, 32), kPixelArtIcon, element, err), 0) << err;
  EXPECT_EQ(element[0], 31);

  struct Bad {
    std::string text;
    PixelArtKind kind;
    const char* reason;
  } bads[] = {
      {art(32, 33), kPixelArtIcon, "more than 32 frames"},
      {art(20, 2), kPixelArtButton, "more than 1 frame"},
      {art(20, 1), kPixelArtIcon, "line 2: a row has 20 pixels, not 32"},
      {art(20, 1).substr(0, 19 + 21 * 19), kPixelArtButton, "19 rows, not 20"},
      {"", kPixelArtButton, "no frame"},
      {std::string(19, '0') + "G\n", kPixelArtButton, "line 1: 'G' is not a hexadecimal digit"},
  };
  for (const Bad& b : bads) {
    EXPECT_EQ(pixelArtToElement(b.text, b.kind, element, err), -1) << b.reason;
    EXPECT_NE(err.find(b.reason), std::string::npos) << err;
  }
}

#ifdef RSCBUILD_PATH
// Built only when RSCBUILD_PATH names the tool. Sources ending in .txt are converted and stored
// without that suffix, other files are copied as they are, and a file whose name starts with a dot
// is left out.
TEST_F(ResourceLibrary, RscbuildMakesALibraryFromAFolder) {
  std::string dir = tempPath("assets");
  std::string out = tempPath("ZOA.RSC");
  ASSERT_EQ(std::system(("rm -rf '" + dir + "' && mkdir -p '" + dir + "'").c_str()), 0);
  std::string button = art(20, 1);
  writeBytes(dir + "/UPARROW.BTN.txt", std::vector<uint8_t>(button.begin(), button.end()));
  std::string icon = art(32, 2);
  writeBytes(dir + "/BLORB.ICN.txt", std::vector<uint8_t>(icon.begin(), icon.end()));
  writeBytes(dir + "/OPEN.VOC", {'C', 'r', 'e', 'a', 't', 'i', 'v', 'e', 0, 1, 2});
  writeBytes(dir + "/.hidden", {'x'});
  ASSERT_EQ(std::system((std::string(RSCBUILD_PATH) + " '" + out + "' '" + dir + "'").c_str()), 0);
  ASSERT_EQ(rscOpenLibrary(out.c_str()), 0);
  EXPECT_EQ(rscOpenElement("UPARROW.BTN"), 246);
  // Two icon frames, found by a lower-case name.
  EXPECT_EQ(rscOpenElement("blorb.icn"), 2 + 2 * 518);
  uint8_t last[2] = {9, 9};
  // These are the element's first two bytes; for two frames the first is 1.
  EXPECT_EQ(rscRead(last, 2), 2u);
  EXPECT_EQ(last[0], 1);
  // The 11 bytes of OPEN.VOC are stored unchanged.
  EXPECT_EQ(rscOpenElement("OPEN.VOC"), 11);
  EXPECT_LT(rscOpenElement(".hidden"), 0);
  rscCloseLibrary();

  // A bad source stops the build with a message naming it.
  std::string bad = art(32, 1);
  // find('\n') ends the comment line, so this replaces a digit of the first pixel row with 'z',
  // which is not hexadecimal.
  bad[bad.find('\n') + 6] = 'z';  // in the first row of pixels
  writeBytes(dir + "/LOGO.ICN.txt", std::vector<uint8_t>(bad.begin(), bad.end()));
  // The build must exit with a failure status; its message is sent to /dev/null.
  EXPECT_NE(std::system((std::string(RSCBUILD_PATH) + " '" + out + "' '" + dir + "' 2>/dev/null").c_str()),
            0);
  std::system(("rm -rf '" + dir + "' '" + out + "'").c_str());
}
#endif

}  // namespace

// The share-link block reader: a good block gives its files; every kind of damage refuses the whole block.
#include "platform/web/share_bundle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Entry {
  std::string name;
  std::string data;
};

// Lays out a block as the reader expects it: "ZSH1", a one-byte file count, then for each file a
// one-byte name length, the name, a four-byte data size and the data.
std::string block(const std::vector<Entry>& files) {
  std::string out = "ZSH1";
  // The count and each name length take one byte, so sizes above 255 would wrap; the cases here
  // stay far below that.
  out += static_cast<char>(files.size());
  for (const Entry& f : files) {
    out += static_cast<char>(f.name.size());
    out += f.name;
    uint32_t n = static_cast<uint32_t>(f.data.size());
    for (int i = 0; i < 4; i++) {
      // Least significant byte first: a 9-byte file gives the bytes 9, 0, 0, 0.
      out += static_cast<char>((n >> (8 * i)) & 0xFF);
    }
    out += f.data;
  }
  return out;
}

// Returns the reader's file count, or -1 for a refused block as the damage cases expect.
int read(const std::string& b, ShareFile* files) {
  return shareBundleRead(reinterpret_cast<const uint8_t*>(b.data()), b.size(), files);
}

// The simulation file comes first and the species files after it; the last file's empty data
// checks a zero size.
const std::vector<Entry> kGood = {{"DEMO.ZOA", "ver 1.0\r\n"}, {"HUNTERS.SPC", "h"}, {"NIBBLERS.SPC", ""}};

TEST(ShareBundleTest, AGoodBlockGivesItsFilesInOrder) {
  ShareFile files[kShareMaxFiles];
  std::string b = block(kGood);
  ASSERT_EQ(read(b, files), 3);
  EXPECT_STREQ(files[0].name, "DEMO.ZOA");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(files[0].data), files[0].size), "ver 1.0\r\n");
  EXPECT_STREQ(files[2].name, "NIBBLERS.SPC");
  EXPECT_EQ(files[2].size, 0u);
}

TEST(ShareBundleTest, DamagedBlocksAreRefused) {
  std::string good = block(kGood);
  std::string oversized = good;
  // 4 magic bytes, 1 count byte, 1 name-length byte and the 8 bytes of "DEMO.ZOA" put the first
  // size's low byte at offset 14.
  oversized[5 + 1 + 8] = static_cast<char>(0xFF);  // the first size's low byte: past the end
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"another magic", "ZSH2" + good.substr(4)},
      {"cut short", good.substr(0, good.size() - 1)},
      {"bytes after the last file", good + "x"},
      {"a size past the end", oversized},
      {"no files", std::string("ZSH1") + '\0'},
      {"too many files", block(std::vector<Entry>(14, {"A.SPC", ""}))},
      {"species file first", block({{"HUNTERS.SPC", ""}, {"DEMO.ZOA", ""}})},
      {"two simulations", block({{"DEMO.ZOA", ""}, {"META.ZOA", ""}})},
      {"a path in a name", block({{"../DEMO.ZOA", ""}})},
      {"a lower-case name", block({{"demo.ZOA", ""}})},
      {"a name too long", block({{"DEMONSTRA.ZOA", ""}})},
      {"a zero byte in a name", block({{std::string("DE\0O.ZOA", 8), ""}})},
      {"a species named twice", block({{"DEMO.ZOA", ""}, {"A.SPC", ""}, {"A.SPC", ""}})},
  };
  for (const Case& c : cases) {
    ShareFile files[kShareMaxFiles];
    EXPECT_EQ(read(c.bytes, files), -1) << c.what;
  }
}

}  // namespace

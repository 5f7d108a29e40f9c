// Building FLIC bytes by hand for the player's tests.
#include "tests/player/flic_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

// Every scratch file a test named is removed when the test program ends.
std::set<std::string> scratchFiles;

// Removes each path scratchPath handed out, after the last test; folders made inside them are not
// removed here.
class ScratchCleanup : public ::testing::Environment {
 public:
  void TearDown() override {
    for (const std::string& path : scratchFiles) {
      std::remove(path.c_str());
    }
  }
};

// GoogleTest takes ownership of the environment and calls its TearDown after all tests;
// registering it at static initialization makes this happen without a call in main.
const ::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new ScratchCleanup);

}  // namespace

// Counts pixels whose value is no longer 0xEE, the value the decode tests expect on untouched
// pixels; a pixel written with 0xEE is not counted.
int TestScreen::written() const {
  int n = 0;
  for (uint8_t p : pixels) {
    n += p != 0xEE;
  }
  return n;
}

// A 6-byte header (32-bit size, 16-bit type) then the data; a negative forcedSize gives the true
// size, e.g. 6 for an empty BLACK chunk, and any other value lets a test fake a damaged size.
FlicBytes chunk(int type, const FlicBytes& data, long forcedSize) {
  FlicBytes out;
  putLe32(out, static_cast<uint32_t>(forcedSize >= 0 ? forcedSize : static_cast<long>(6 + data.size())));
  putLe16(out, static_cast<uint32_t>(type));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

// The 16-byte frame header holds size, type and chunk count, then zero padding; the size counts
// the header, so a frame with no chunks is 16.
FlicBytes frame(int chunkCount, const FlicBytes& chunks, long forcedSize, int type) {
  FlicBytes out;
  putLe32(out, static_cast<uint32_t>(forcedSize >= 0 ? forcedSize : static_cast<long>(16 + chunks.size())));
  putLe16(out, static_cast<uint32_t>(type));
  putLe16(out, static_cast<uint32_t>(chunkCount));
  out.resize(16, 0);
  out.insert(out.end(), chunks.begin(), chunks.end());
  return out;
}

// The 128-byte header: size 0, magic, frame count, width, height and depth 8 in 16-bit words, then
// the 32-bit speed; the first- and second-frame offsets go at 80 and 84, the rest zero.
FlicBytes fileHeader(int magic, int frames, int width, int height, uint32_t speed, uint32_t firstFrame,
                     uint32_t secondFrame) {
  FlicBytes h;
  putLe32(h, 0);
  putLe16(h, static_cast<uint32_t>(magic));
  putLe16(h, static_cast<uint32_t>(frames));
  putLe16(h, static_cast<uint32_t>(width));
  putLe16(h, static_cast<uint32_t>(height));
  putLe16(h, 8);
  putLe16(h, 0);
  putLe32(h, speed);
  h.resize(80, 0);
  putLe32(h, firstFrame);
  putLe32(h, secondFrame);
  h.resize(128, 0);
  return h;
}

void decode(TestScreen& s, int chunkCount, const FlicBytes& chunks, int width, int height, int x, int y) {
  // The data lives in a buffer of exactly its size, so the sanitizers see any read past it.
  std::vector<uint8_t> data(chunks);
  // An empty frame passes a null pointer with size 0 rather than a pointer into an empty vector.
  decodeFrameChunks(data.empty() ? nullptr : data.data(), static_cast<uint32_t>(data.size()), chunkCount,
                    s.screen, x, y, width, height);
}

std::string scratchPath(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Test names can hold '/', which would be taken as a folder in the path, so it is replaced.
  std::string test = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "none";
  for (char& c : test) {
    if (c == '/') {
      c = '_';
    }
  }
  // Memory-backed when the machine has it: the damaged-file tests write many small files.
  std::string dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm/" : ::testing::TempDir();
  // The process id and test name keep paths apart between runs and tests; every path is recorded
  // for removal at the end.
  std::string path = dir + "player-" + std::to_string(getpid()) + "-" + test + "-" + name;
  scratchFiles.insert(path);
  return path;
}

std::string writeFile(const std::string& name, const FlicBytes& bytes) {
  std::string path = scratchPath(name);
  FILE* f = std::fopen(path.c_str(), "wb");
  EXPECT_NE(f, nullptr) << path;
  if (f != nullptr) {
    // An empty byte list still creates the file, empty, for the tests of empty input.
    if (!bytes.empty()) {
      std::fwrite(bytes.data(), 1, bytes.size(), f);
    }
    std::fclose(f);
  }
  return path;
}

// a is taken by value, so the operands are left unchanged and the joined bytes are returned.
FlicBytes operator+(FlicBytes a, const FlicBytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Each value keeps only its low 8 bits, so 255 - i and 0xFF both give single bytes.
FlicBytes bytesOf(std::initializer_list<int> values) {
  FlicBytes out;
  for (int v : values) {
    out.push_back(static_cast<uint8_t>(v));
  }
  return out;
}

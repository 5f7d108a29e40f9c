// Tests of the Creative Voice decoder: rates, block types, and damaged files that must never be over-read.
#include <random>

#include "platform/audio.h"
#include "platform/voc.h"
#include "tests/platform/soundkit_fixtures.h"

namespace {

// 10000 Hz (rate byte 156): every source sample stands for 4.41 output samples.
constexpr int kRate10k = 156;

TEST(Voc, ConstantSoundKeepsItsLevelAndDurationAtTheMixerRate) {
  struct Case {
    int rateByte;
    size_t samples;
    size_t expected;  // samples at 44100 Hz
  } cases[] = {{156, 1000, 4410},
               {131, 800, 4410} /* 8000 Hz */,
               {233, 43478, 44100} /* 43478 Hz */,
               {0, 39, 440} /* 3906 Hz, the slowest */};
  for (const Case& c : cases) {
    std::vector<int16_t> out;
    Bytes file = vocSound(c.rateByte, Bytes(c.samples, 228));
    ASSERT_EQ(vocDecode(file.data(), file.size(), out), 0);
    EXPECT_NEAR(static_cast<double>(out.size()), static_cast<double>(c.expected), 1.0) << c.rateByte;
    for (int16_t s : out) {
      ASSERT_EQ(s, 100 * 256) << c.rateByte;
    }
  }
}

TEST(Voc, ResamplingInterpolatesBetweenSourceSamples) {
  std::vector<int16_t> out;
  Bytes ramp = {128, 228};  // 0 then +100
  Bytes file = vocSound(kRate10k, ramp);
  ASSERT_EQ(vocDecode(file.data(), file.size(), out), 0);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], 0);
  EXPECT_GT(out[2], 0);
  EXPECT_LT(out[2], 100 * 256);
  EXPECT_EQ(out[7], 100 * 256);  // the last source sample holds to the end
}

TEST(Voc, BlocksContinueSilenceAndSkipTheUnknown) {
  Bytes file = vocHeader();
  vocBlock(file, 5, {'h', 'i', 0});                 // text: skipped
  vocBlock(file, 1, {kRate10k, 0, 228, 228});       // 2 samples
  vocBlock(file, 2, {28, 28});                      // continuation at the same rate
  vocBlock(file, 3, {99, 0, kRate10k});             // 100 samples of silence
  vocBlock(file, 1, {kRate10k, 4, 200, 200, 200});  // a packed codec: skipped
  vocBlock(file, 2, {200});                         // continues the skipped codec: skipped too
  file.push_back(0);
  vocBlock(file, 1, {kRate10k, 0, 228});  // after the terminator: never read
  std::vector<int16_t> out;
  ASSERT_EQ(vocDecode(file.data(), file.size(), out), 0);
  ASSERT_EQ(out.size(), 16u + 441u);
  EXPECT_EQ(out[0], 100 * 256);
  EXPECT_EQ(out[15], -100 * 256);
  for (size_t i = 16; i < out.size(); i++) {
    ASSERT_EQ(out[i], 0) << i;
  }
}

TEST(Voc, DamagedFilesAreRefusedOrPlayedAsFarAsTheyGo) {
  Bytes good = vocSound(kRate10k, Bytes(100, 228));  // 441 samples
  struct Case {
    const char* what;
    Bytes file;
    int result;
    size_t samples;
  };
  Bytes badMagic = good;
  badMagic[0] = 'c';
  Bytes offsetInHeader = good;
  offsetInHeader[20] = 10;
  Bytes offsetPastEnd = good;
  offsetPastEnd[20] = 0xFF;
  offsetPastEnd[21] = 0xFF;
  Bytes lengthPastEnd = good;
  lengthPastEnd[29] = 0x7F;  // the block claims 8 MB
  lengthPastEnd.pop_back();  // and the terminator is gone
  Bytes tinyBlock = vocHeader();
  vocBlock(tinyBlock, 1, {kRate10k});  // no codec byte
  Bytes orphan = vocHeader();
  vocBlock(orphan, 2, {228, 228});  // a continuation with nothing to continue
  Bytes cutHeader = good;
  cutHeader.resize(good.size() - 100 - 4);  // stops inside the block header
  Case cases[] = {
      {"good", good, 0, 441},
      {"empty", {}, -1, 0},
      {"header only", vocHeader(), -1, 0},
      {"bad magic", badMagic, -1, 0},
      {"first block inside the header", offsetInHeader, -1, 0},
      {"first block past the end", offsetPastEnd, -1, 0},
      {"block length past the end", lengthPastEnd, 0, 441},
      {"block without codec byte", tinyBlock, -1, 0},
      {"orphan continuation", orphan, -1, 0},
      {"cut inside a block header", cutHeader, -1, 0},
  };
  for (const Case& c : cases) {
    std::vector<int16_t> out;
    EXPECT_EQ(vocDecode(c.file.data(), c.file.size(), out), c.result) << c.what;
    EXPECT_EQ(out.size(), c.samples) << c.what;
  }
}

// Every truncation and many random corruptions of a file of several blocks: decoding ends without
// reading outside the bytes (the sanitizer build checks the reads) and within the length limit.
TEST(Voc, TruncatedAndCorruptedFilesNeverReadOutOfBounds) {
  Bytes file = vocHeader();
  vocBlock(file, 1, {kRate10k, 0, 1, 2, 3, 4, 5, 6, 7, 8});
  vocBlock(file, 2, {9, 10, 11});
  vocBlock(file, 3, {10, 0, 200});
  vocBlock(file, 8, {1, 2, 3, 4});
  file.push_back(0);
  std::vector<int16_t> out;
  for (size_t n = 0; n <= file.size(); n++) {
    Bytes cut(file.begin(), file.begin() + static_cast<long>(n));
    vocDecode(cut.data(), cut.size(), out);  // exactly n bytes on the heap: any over-read is caught
  }
  std::mt19937 rng(1234);
  for (int round = 0; round < 2000; round++) {
    Bytes bad = file;
    for (int k = 0; k < 3; k++) {
      bad[rng() % bad.size()] = static_cast<uint8_t>(rng());
    }
    bad.resize(rng() % (bad.size() + 1));
    vocDecode(bad.data(), bad.size(), out);
    ASSERT_LE(out.size(), static_cast<size_t>(kVocMaxSeconds * kAudioRate));
  }
}

TEST(Voc, AnOverlongSoundIsCutAtTheLimit) {
  Bytes file = vocHeader();
  for (int i = 0; i < 3; i++) {
    vocBlock(file, 1, [] {
      Bytes body = {0, 0};  // 3906 Hz
      body.resize(2 + 100000, 200);
      return body;
    }());
  }
  std::vector<int16_t> out;
  ASSERT_EQ(vocDecode(file.data(), file.size(), out), 0);
  EXPECT_EQ(out.size(), static_cast<size_t>(kVocMaxSeconds * kAudioRate));
}

}  // namespace

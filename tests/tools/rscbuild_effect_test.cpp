// Tests of the effect recipes: reading them, synthesising them, and the Creative Voice writer and reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/rscbuild/effect_measure.h"
#include "tools/rscbuild/effect_recipe.h"
#include "tools/rscbuild/element_info.h"

namespace {

// Keys a layer leaves out take defaults: the first layer gets attack 2, release 10 and level 50,
// and the second, which has no 'to', keeps toHz equal to fromHz. A layer without 'at' starts where
// the one before ends (0 + 50 = 50), and the third layer's 'at 10' overrides that.
TEST(EffectRecipe, ReadsLayersWithDefaultsAndChainsTheirStarts) {
  const std::string text =
      "# a test\n"
      "rate 11025\n"
      "gain 80\n"
      "\n"
      "layer square from 400 to 800 ms 50 duty 25 vibrato 6 30   # comment after\n"
      "layer noise ms 30 seed 9 crush 4 lowpass 2000\n"
      "layer sine at 10 from 1000 ms 20 attack 5 release 5 decay 8 level 70 tremolo 20 40\n";
  EffectRecipe r;
  std::string err;
  ASSERT_EQ(parseEffectRecipe(text, r, err), 0) << err;
  EXPECT_EQ(r.rate, 10989);  // 1 MHz / 91, the nearest rate a Creative Voice file gives to 11025
  EXPECT_EQ(r.gain, 80);
  ASSERT_EQ(r.layers.size(), 3u);
  const EffectLayer& a = r.layers[0];
  EXPECT_EQ(a.wave, kWaveSquare);
  EXPECT_EQ(a.atMs, 0);
  EXPECT_EQ(a.fromHz, 400);
  EXPECT_EQ(a.toHz, 800);
  EXPECT_EQ(a.duty, 25);
  EXPECT_EQ(a.vibratoHz, 6);
  EXPECT_EQ(a.vibratoCents, 30);
  EXPECT_EQ(a.attackMs, 2);
  EXPECT_EQ(a.releaseMs, 10);
  EXPECT_EQ(a.level, 50);
  const EffectLayer& b = r.layers[1];
  EXPECT_EQ(b.wave, kWaveNoise);
  EXPECT_EQ(b.atMs, 50);  // where the previous layer ends
  EXPECT_EQ(b.toHz, b.fromHz);
  EXPECT_EQ(b.crushBits, 4);
  EXPECT_EQ(b.seed, 9u);
  const EffectLayer& c = r.layers[2];
  EXPECT_EQ(c.atMs, 10);
  EXPECT_EQ(c.decayMs, 8);
  EXPECT_EQ(c.tremoloDepth, 40);
}

TEST(EffectRecipe, BadRecipesAreRefusedNamingTheLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"layer squar ms 10\n", "line 1: unknown wave 'squar'"},
      {"\nlayer sine pitch 10\n", "line 2: unknown key 'pitch'"},
      {"layer sine ms\n", "line 1: 'ms' needs a number"},
      {"layer sine ms ten\n", "line 1: 'ms' needs a number"},
      {"layer sine vibrato 5\n", "line 1: 'vibrato' needs two numbers"},
      {"layer sine level 101\n", "line 1: 'level' must be 0..100"},
      {"layer sine from 10\n", "line 1: 'from' must be 20..20000"},
      {"layer sine ms 10 ms 20\n", "line 1: 'ms' given twice"},
      {"layer sine ms 10 attack 6 release 6\n", "line 1: attack and release are longer than the layer"},
      {"layer sine at 9990 ms 20\n", "line 1: the layer ends after 10000 ms"},
      {"layer sine tremolo 5 120\n", "line 1: 'tremolo' takes a rate"},
      {"rate 300\nlayer sine\n", "line 1: 'rate' must be 4000..44100"},
      {"gain 50 60\n", "line 1: 'gain' needs one number"},
      {"layer\n", "line 1: a layer needs a wave"},
      {"volume 3\n", "line 1: unknown statement 'volume'"},
      {"# nothing but a comment\n", "no layer"},
  };
  for (const Case& c : cases) {
    EffectRecipe r;
    std::string err;
    EXPECT_EQ(parseEffectRecipe(c.text, r, err), -1) << c.text;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.text << " gave: " << err;
  }
}

// Zero crossings a second of a stretch of samples: twice the frequency of a clean tone.
int crossingsPerSecond(const std::vector<int8_t>& s, size_t from, size_t to, int rate) {
  // A sample counts as negative only below zero, so a run of zeros counts nothing. The count is
  // scaled by the rate over the window's sample count: 1600 samples at 10989 Hz is about 0.146 s,
  // a 1000 Hz tone crosses about 291 times in it, and 291 x 10989 / 1600 is about 1998.
  int n = 0;
  for (size_t i = from + 1; i < to; i++) {
    if ((s[i - 1] < 0) != (s[i] < 0)) {
      n++;
    }
  }
  return static_cast<int>(static_cast<long>(n) * rate / static_cast<long>(to - from));
}

TEST(EffectSynth, ToneHasItsLengthPitchAndSoftEdges) {
  EffectRecipe r;
  std::string err;
  ASSERT_EQ(parseEffectRecipe("layer sine from 1000 ms 200 level 100 attack 5 release 5\n"
                              "layer sine at 250 from 500 to 2000 ms 200 level 100\n",
                              r, err),
            0)
      << err;
  std::vector<int8_t> s;
  // The second layer gives no attack or release, so it takes the defaults seen in the first test
  // and still fades at both ends.
  synthesiseEffect(r, s);
  // The second layer ends at 250 + 200 = 450 ms, which sets the length.
  ASSERT_EQ(s.size(), static_cast<size_t>(r.rate * 450 / 1000));
  EXPECT_LE(std::abs(s.front()), 2);  // starts and ends at silence: no click
  EXPECT_LE(std::abs(s.back()), 2);
  // ms is the rate divided by 1000 and rounded down, so each window starts a little before its
  // named millisecond.
  const size_t ms = static_cast<size_t>(r.rate) / 1000;
  // A clean 1000 Hz sine crosses zero 2000 times a second; 60 is the allowed spread.
  EXPECT_NEAR(crossingsPerSecond(s, 20 * ms, 180 * ms, r.rate), 2000, 60);
  EXPECT_EQ(crossingsPerSecond(s, 205 * ms, 245 * ms, r.rate), 0);  // the gap between the layers is silent
  // The glide rises: its start is lower than its end.
  EXPECT_LT(crossingsPerSecond(s, 260 * ms, 300 * ms, r.rate),
            crossingsPerSecond(s, 400 * ms, 440 * ms, r.rate));
  int peak = 0;
  for (int8_t v : s) {
    peak = std::max(peak, std::abs(static_cast<int>(v)));
  }
  EXPECT_GE(peak, 120);
}

TEST(EffectSynth, NoiseIsTheSameForTheSameSeedAndLoudMixesClip) {
  EffectRecipe a;
  EffectRecipe b;
  EffectRecipe c;
  std::string err;
  ASSERT_EQ(parseEffectRecipe("layer noise from 3000 ms 50 seed 4\n", a, err), 0);
  ASSERT_EQ(parseEffectRecipe("layer noise from 3000 ms 50 seed 4\n", b, err), 0);
  ASSERT_EQ(parseEffectRecipe("layer noise from 3000 ms 50 seed 5\n", c, err), 0);
  std::vector<int8_t> sa;
  std::vector<int8_t> sb;
  std::vector<int8_t> sc;
  synthesiseEffect(a, sa);
  synthesiseEffect(b, sb);
  synthesiseEffect(c, sc);
  // The same recipe with the same seed gives identical samples, and c differs only in its seed.
  EXPECT_EQ(sa, sb);
  EXPECT_NE(sa, sc);

  EffectRecipe loud;
  // Gain 400 on a full-level square drives the mix far past the sample range. The loop checks that
  // every value stays within -127..127, so -128 never appears, and once the writer adds 128 the
  // stored bytes stay in 1..255.
  ASSERT_EQ(parseEffectRecipe("gain 400\nlayer square from 100 ms 50 level 100\n", loud, err), 0);
  std::vector<int8_t> s;
  synthesiseEffect(loud, s);
  for (int8_t v : s) {
    ASSERT_GE(v, -127);
    ASSERT_LE(v, 127);
  }
}

TEST(EffectMeasure, WindowsGiveTheLevelAndTheStrongestPitch) {
  EffectRecipe r;
  std::string err;
  ASSERT_EQ(parseEffectRecipe("layer sine from 880 ms 100 level 100\n"
                              "layer square at 150 from 220 ms 100 level 50\n",
                              r, err),
            0)
      << err;
  std::vector<int8_t> samples;
  synthesiseEffect(r, samples);
  std::vector<uint8_t> file;
  writeVocFile(samples, r.rate, file);
  VocInfo info;
  ASSERT_EQ(readVocInfo(file.data(), file.size(), info, err), 0) << err;
  std::vector<EffectWindow> w;
  // 25 ms windows over 250 ms (the square ends at 150 + 100) make 10 windows. Window 1 covers 25
  // to 50 ms inside the sine, window 5 covers 125 to 150 ms in the gap, and window 7 covers 175 to
  // 200 ms inside the square.
  measureEffect(info, 25, w);
  ASSERT_EQ(w.size(), 10u);
  EXPECT_EQ(w[0].startMs, 0);
  EXPECT_EQ(w[1].startMs, 25);
  EXPECT_EQ(w[1].dominantHz, 880);
  EXPECT_NEAR(w[1].rms, 90, 3);  // a full sine: 127 / sqrt(2)
  EXPECT_EQ(w[5].rms, 0);        // the gap
  EXPECT_EQ(w[5].dominantHz, 0);
  EXPECT_EQ(w[7].dominantHz, 220);
}

TEST(VocFile, WriterMakesTheHeaderAndOneSoundBlockThatTheReaderReadsBack) {
  std::vector<int8_t> samples = {0, 10, -10, 127, -127, 5};
  std::vector<uint8_t> f;
  writeVocFile(samples, vocByteRate(vocRateByte(22050)), f);
  // The size is a 26-byte header, a 4-byte block header (type and 24-bit length), the rate and
  // codec bytes, six samples and one terminator byte: 39 bytes.
  ASSERT_EQ(f.size(), 26u + 4 + 2 + samples.size() + 1);
  EXPECT_EQ(std::string(f.begin(), f.begin() + 20), std::string("Creative Voice File\x1A"));
  EXPECT_EQ(f[20] | f[21] << 8, 26);
  EXPECT_EQ(f[22] | f[23] << 8, 0x010A);
  // The check word is the complement of the version plus 0x1234: 0xFFFF - 0x010A = 0xFEF5, and
  // adding 0x1234 gives 0x11129, which is kept to 16 bits.
  EXPECT_EQ(f[24] | f[25] << 8, 0x1129);
  EXPECT_EQ(f[26], 1);                                 // sound data
  EXPECT_EQ(f[27] | f[28] << 8 | f[29] << 16, 2 + 6);  // 24-bit length
  EXPECT_EQ(f[30], 256 - 45);                          // 22050 Hz asked, 1 MHz / 45 given
  EXPECT_EQ(f[31], 0);                                 // 8-bit unsigned
  // Samples are stored with 128 added: 0 becomes 128, the 127 at byte 35 becomes 255, and the -127
  // at byte 36 becomes 1.
  EXPECT_EQ(f[32], 128);
  EXPECT_EQ(f[35], 255);
  EXPECT_EQ(f[36], 1);
  EXPECT_EQ(f.back(), 0);  // terminator

  VocInfo info;
  std::string err;
  ASSERT_EQ(readVocInfo(f.data(), f.size(), info, err), 0) << err;
  // The rate byte 211 reads back as 1000000 / (256 - 211) = 22222.
  EXPECT_EQ(info.rate, 22222);
  EXPECT_EQ(info.samples, 6);
  EXPECT_EQ(info.peak, 127);
}

TEST(VocFile, DamagedFilesAreRefusedWithoutReadingPastThem) {
  std::vector<uint8_t> good;
  writeVocFile({1, 2, 3, 4}, 22222, good);
  struct Case {
    const char* what;
    size_t at;  // a byte to change, or the size to cut to when value < 0
    int value;
    const char* message;
  };
  const Case cases[] = {
      {"magic", 0, 'c', "not a Creative Voice file"},
      {"check word", 24, 0x28, "check word"},
      {"data offset past the end", 21, 0x10, "data offset"},
      {"block longer than the file", 29, 1, "a block longer than the file"},
      {"codec", 31, 4, "not 8-bit unsigned"},
      {"no terminator", good.size() - 1, -1, "no terminator"},
      {"cut in the block header", 28, -1, "block header cut short"},
      {"cut in the header", 20, -1, "not a Creative Voice file"},
  };
  // The good file is 37 bytes. Byte 21 is the high byte of the data offset, so 0x10 makes the
  // offset 0x101A, and byte 29 is the top byte of the block length, adding 65536 to it. Cutting to
  // 28 ends inside the block header, and cutting to 20 keeps only the magic, short of the 26-byte
  // header.
  for (const Case& c : cases) {
    std::vector<uint8_t> f = good;
    if (c.value < 0) {
      f.resize(c.at);
    } else {
      f[c.at] = static_cast<uint8_t>(c.value);
    }
    VocInfo info;
    std::string err;
    EXPECT_EQ(readVocInfo(f.data(), f.size(), info, err), -1) << c.what;
    EXPECT_NE(err.find(c.message), std::string::npos) << c.what << " gave: " << err;
  }
}

}  // namespace

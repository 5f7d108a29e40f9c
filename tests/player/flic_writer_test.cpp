// The FLIC writer: its files decode to the frames it was given (with our decoder, and with ffmpeg's).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/player/flic_fixture.h"

namespace {

// One frame per entry in pixels and palettes, both indexed 0..frames-1; each palette is 256 RGB
// triples (768 bytes) that the frame's pixel values index.
struct Animation {
  int width, height, frames;
  std::vector<std::vector<uint8_t>> pixels;
  std::vector<std::vector<uint8_t>> palettes;  // 8-bit components, each a widened 6-bit value
};

// Stretches a 6-bit component to 8 bits by copying its top two bits into the low two: 63 gives 252
// | 3 = 255, 32 gives 128 | 2 = 130, 0 stays 0.
uint8_t widen(int v6) {
  return static_cast<uint8_t>(v6 << 2 | v6 >> 4);
}

// Frames with moving shapes, noise, unchanged stretches, long runs and a palette that changes in places.
Animation makeAnimation(int width, int height, int frames, uint32_t seed) {
  Animation a{width, height, frames, {}, {}};
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
  std::vector<uint8_t> palette(768);
  for (int i = 0; i < 768; i++) {
    palette[i] = widen((i * 7 + 3) % 64);
  }
  // A linear congruential generator that advances seed in place and returns its upper 16 bits, so
  // the same seed always rebuilds the same animation.
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int f = 0; f < frames; f++) {
    // A 60 x 40 block at a random corner, clipped at the right and bottom edges, in a colour that
    // changes every frame (f * 13 + 1, wrapping in a byte).
    int bx = static_cast<int>(next() % width);
    int by = static_cast<int>(next() % height);
    for (int y = by; y < height && y < by + 40; y++) {
      for (int x = bx; x < width && x < bx + 60; x++) {
        pixels[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>(f * 13 + 1);
      }
    }
    // Scattered single-pixel changes; index and value each take a fresh random number.
    for (int k = 0; k < 300; k++) {
      pixels[next() % pixels.size()] = static_cast<uint8_t>(next());
    }
    // Only frames f = 2, 5, 8, ... change the palette, so some frames carry palette changes and
    // the rest do not.
    if (f % 3 == 2) {
      for (int k = 0; k < 10; k++) {
        palette[next() % 768] = widen(static_cast<int>(next() % 64));
      }
    }
    // Each frame stores a full copy of the running picture and palette, so later changes leave
    // earlier frames intact while unchanged areas carry over.
    a.pixels.push_back(pixels);
    a.palettes.push_back(palette);
  }
  return a;
}

// Writes at speed 40; a failed step records a test failure, but the path is still returned.
std::string writeAnimation(const Animation& a, const std::string& name) {
  std::string path = scratchPath(name);
  FlicWriter w;
  EXPECT_EQ(flicWriterOpen(w, path.c_str(), a.width, a.height, 40), 0);
  for (int f = 0; f < a.frames; f++) {
    EXPECT_EQ(flicWriterAddFrame(w, a.pixels[f].data(), a.palettes[f].data()), 0);
  }
  EXPECT_EQ(flicWriterClose(w, path.c_str()), 0);
  return path;
}

// Decodes frames 1..N and the ring frame as the player reads them, as RGB rows of the animation's size.
std::vector<std::vector<uint8_t>> decodeAll(const std::string& path, int width, int height) {
  std::vector<std::vector<uint8_t>> out;
  FlicFile flic;
  // Reads frames + 1 frames: frame 1 from where openFlic leaves the file, then, after seeking to
  // the second frame, frames 2..N and finally the ring frame.
  EXPECT_EQ(openFlic(flic, path.c_str()), 0);
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
  uint8_t palette[768] = {};
  PlayerScreen screen = {
      pixels.data(), palette, static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 1};
  // The test needs the writer to record where frame 2 starts, because that is where the loop
  // resumes.
  EXPECT_NE(flic.header.secondFrame, 0u);
  for (int n = 0; n <= flic.header.frames; n++) {
    if (n == 1) {
      // Only one seek is made, before frame 2; every later frame is read in sequence.
      EXPECT_EQ(seekFlic(flic, flic.header.secondFrame), 0);
    }
    EXPECT_EQ(readFrame(flic, screen), 0) << "frame " << n + 1;
    std::vector<uint8_t> rgb;
    for (uint8_t p : pixels) {
      for (int c = 0; c < 3; c++) {
        // The decoder's palette components are widened the same way as the animation's, so both
        // sides compare as 8-bit RGB.
        rgb.push_back(widen(palette[3 * p + c]));
      }
    }
    out.push_back(rgb);
  }
  closeFlic(flic);
  return out;
}

std::vector<uint8_t> toRgb(const Animation& a, int f) {
  std::vector<uint8_t> rgb;
  for (uint8_t p : a.pixels[f]) {
    for (int c = 0; c < 3; c++) {
      rgb.push_back(a.palettes[f][3 * p + c]);
    }
  }
  return rgb;
}

TEST(FlicWriter, FilesDecodeToTheirFramesAndTheRingFrameLeadsBackToTheFirst) {
  struct Case {
    int width, height, frames;
  };
  // A full screen, an odd size, a wide one only 3 rows high, and a single frame, each from its own
  // seed.
  const Case cases[] = {{320, 200, 6}, {33, 7, 5}, {600, 3, 3}, {5, 5, 1}};
  for (const Case& c : cases) {
    Animation a = makeAnimation(c.width, c.height, c.frames, 77u + static_cast<uint32_t>(c.width));
    std::string path = writeAnimation(a, "w.flc");
    std::vector<std::vector<uint8_t>> decoded = decodeAll(path, c.width, c.height);
    // One extra frame: the ring frame.
    ASSERT_EQ(decoded.size(), static_cast<size_t>(c.frames + 1));
    for (int f = 0; f < c.frames; f++) {
      EXPECT_TRUE(decoded[f] == toRgb(a, f)) << c.width << " x " << c.height << ", frame " << f + 1;
    }
    // The ring frame must turn the last picture back into frame 1.
    EXPECT_TRUE(decoded[c.frames] == toRgb(a, 0)) << c.width << " x " << c.height << ", ring frame";
  }
}

TEST(FlicWriter, UnchangedFramesAreEmptyAndAFileWithoutFramesIsNotLeftBehind) {
  Animation a = makeAnimation(16, 4, 1, 5);
  a.pixels.push_back(a.pixels[0]);
  a.palettes.push_back(a.palettes[0]);
  a.frames = 2;
  std::string path = writeAnimation(a, "same.flc");
  FlicFile flic;
  ASSERT_EQ(openFlic(flic, path.c_str()), 0);
  ASSERT_EQ(seekFlic(flic, flic.header.secondFrame), 0);
  uint8_t header[16];
  ASSERT_EQ(std::fread(header, 1, 16, flic.handle), 16u);
  // The frame's size field, read little-endian from its low two bytes; 16 means a header with
  // nothing after it.
  EXPECT_EQ(header[0] | header[1] << 8, 16) << "frame 2 repeats frame 1: a frame of no chunks";
  closeFlic(flic);

  FlicWriter w;
  std::string empty = scratchPath("empty.flc");
  ASSERT_EQ(flicWriterOpen(w, empty.c_str(), 8, 8, 10), 0);
  // Closing a writer that was given no frames fails with -1 and removes the file it had opened.
  EXPECT_EQ(flicWriterClose(w, empty.c_str()), -1);
  EXPECT_EQ(std::fopen(empty.c_str(), "rb"), nullptr);
}

// ffmpeg's decoder reads our files to the same pictures, frame by frame (when ffmpeg is installed).
TEST(FlicWriter, FfmpegDecodesOurFilesToTheSameFrames) {
  // Skipped unless an ffmpeg command can be run.
  if (std::system("ffmpeg -version > /dev/null 2>&1") != 0) {
    GTEST_SKIP() << "ffmpeg is not installed";
  }
  Animation a = makeAnimation(320, 200, 8, 2024);
  std::string path = writeAnimation(a, "ff.flc");
  // Raw rgb24 on stdout, 320 * 200 * 3 bytes a frame; the path is single-quoted for the shell.
  std::string command = "ffmpeg -v error -i '" + path + "' -f rawvideo -pix_fmt rgb24 - 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> rgb(320 * 200 * 3);
  // Only whole frames are kept; a short read ends the loop.
  while (std::fread(rgb.data(), 1, rgb.size(), pipe) == rgb.size()) {
    frames.push_back(rgb);
  }
  EXPECT_EQ(pclose(pipe), 0);
  std::vector<std::vector<uint8_t>> ours = decodeAll(path, 320, 200);
  ASSERT_GE(frames.size(), static_cast<size_t>(a.frames));
  // Compares as many frames as both decoders produced.
  for (size_t f = 0; f < frames.size() && f < ours.size(); f++) {
    EXPECT_TRUE(frames[f] == ours[f]) << "frame " << f + 1;
  }
  for (int f = 0; f < a.frames; f++) {
    EXPECT_TRUE(frames[f] == toRgb(a, f)) << "frame " << f + 1;
  }
}

}  // namespace

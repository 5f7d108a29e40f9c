// Opening animations and reading frames: FLI and FLC headers, frame offsets, empty frames, damaged files.
#include <cstdio>

#include "tests/player/flic_fixture.h"

namespace {

// Header for one 4 x 4 frame at 30 ms from offset 128, followed by that frame and an empty 16-byte
// ring frame; the second-frame offset is left to the caller.
FlicBytes oneFrameFlc(uint32_t secondFrame) {
  FlicBytes f1 = frame(1, chunk(kBlack, {}));
  FlicBytes ring = frame(0, {});
  return fileHeader(kFlcMagic, 1, 4, 4, 30, 128, secondFrame) + f1 + ring;
}

TEST(FlicOpen, FliSpeedIsConvertedFromSeventiethsToMilliseconds) {
  FlicFile flic;
  std::string path = writeFile("a.fli", fileHeader(kFliMagic, 1, 320, 200, 5, 9999, 0) + frame(0, {}));
  ASSERT_EQ(openFlic(flic, path.c_str()), 0);
  // FLI speed is in seventieths of a second: 5 x 1000 / 70 = 71.4, kept as 71.
  EXPECT_EQ(flic.header.speed, 71u);  // 5000 / 70, truncated
  // The header's 9999 is not used for an FLI: its first frame is taken to start at 128, right
  // after the header.
  EXPECT_EQ(flic.header.firstFrame, 128u);
  EXPECT_EQ(std::ftell(flic.handle), 128);
  closeFlic(flic);
  // Closing clears the handle, so a second close or a read can tell the file is shut.
  EXPECT_EQ(flic.handle, nullptr);
}

TEST(FlicOpen, FlcIsLeftAtItsFirstFrameAndAMissingSecondOffsetIsComputed) {
  FlicFile flic;
  FlicBytes prefix = bytesOf({0, 0, 0, 0, 0, 0, 0, 0, 0, 0});  // a prefix block the first frame offset passes
  FlicBytes f1 = frame(1, chunk(kBlack, {}));
  std::string path =
      writeFile("a.flc", fileHeader(kFlcMagic, 1, 4, 4, 30, 138, 0) + prefix + f1 + frame(0, {}));
  ASSERT_EQ(openFlic(flic, path.c_str()), 0);
  EXPECT_EQ(flic.header.speed, 30u);
  EXPECT_EQ(std::ftell(flic.handle), 138);
  EXPECT_EQ(flic.header.secondFrame, 0u);
  ASSERT_EQ(findSecondFrame(flic), 0);
  // The first frame is a 16-byte header and a 6-byte BLACK chunk, 22 bytes, so the second frame
  // starts at 138 + 22 = 160.
  EXPECT_EQ(flic.header.secondFrame, 138u + f1.size());
  closeFlic(flic);
}

TEST(FlicOpen, FailuresGiveTheirCodesAndLeaveTheRecordCleared) {
  struct Case {
    const char* what;
    FlicBytes bytes;
    int code;
  };
  FlicBytes notFlic = fileHeader(0x1234, 1, 4, 4, 30, 128, 0);
  FlicBytes shortHeader(fileHeader(kFlcMagic, 1, 4, 4, 30, 128, 0));
  shortHeader.resize(100);
  // A wrong magic is its own code; a header under 128 bytes and an empty file are read failures.
  const Case cases[] = {
      {"a magic neither AF11h nor AF12h", notFlic, kFlicNotFlic},
      {"a truncated header", shortHeader, kFlicReadFailed},
      {"an empty file", {}, kFlicReadFailed},
  };
  for (const Case& c : cases) {
    FlicFile flic;
    std::string path = writeFile("bad.flc", c.bytes);
    EXPECT_EQ(openFlic(flic, path.c_str()), c.code) << c.what;
    EXPECT_EQ(flic.handle, nullptr) << c.what;
    // After any failure the handle is null and the header zeroed, so nothing half-read is left
    // behind.
    EXPECT_EQ(flic.header.magic, 0) << c.what;
  }
  FlicFile flic;
  EXPECT_EQ(openFlic(flic, scratchPath("missing.flc").c_str()), kFlicCantOpen);
}

TEST(FlicFrames, EmptyFramesDrawNothingAndAreNoError) {
  TestScreen s;
  FlicFile flic;
  // A frame of exactly 16 bytes, and one whose size says less than its header (still 16 bytes long).
  std::string path = writeFile("e.flc", fileHeader(kFlcMagic, 2, 4, 4, 30, 128, 0) + frame(0, {}) +
                                            frame(3, {}, 5) + frame(1, chunk(kBlack, {})));
  ASSERT_EQ(openFlic(flic, path.c_str()), 0);
  EXPECT_EQ(readFrame(flic, s.screen), 0);
  EXPECT_EQ(readFrame(flic, s.screen), 0);
  EXPECT_EQ(s.written(), 0);
  EXPECT_EQ(readFrame(flic, s.screen), 0);
  EXPECT_EQ(s.written(), 16);
  // A fourth read finds the end of the file and fails.
  EXPECT_EQ(readFrame(flic, s.screen), kFlicReadFailed) << "past the last frame";
  closeFlic(flic);
}

TEST(FlicFrames, DamagedFramesAreRefusedWithTheirCodes) {
  struct Case {
    const char* what;
    FlicBytes frameBytes;
    int code;
  };
  FlicBytes good = frame(1, chunk(kBlack, {}));
  FlicBytes truncated(good.begin(), good.end() - 3);
  FlicBytes shortHeader(good.begin(), good.begin() + 10);
  // A wrong frame type is kFlicBadFrame; every frame that is larger than the file, cut short, or
  // has a header cut short is a read failure, and none of them draws a pixel.
  const Case cases[] = {
      {"a frame type other than F1FAh", frame(1, chunk(kBlack, {}), -1, 0xF100), kFlicBadFrame},
      {"a frame larger than the rest of the file", frame(1, chunk(kBlack, {}), 0x7FFFFFF0), kFlicReadFailed},
      {"the largest frame size there is", frame(1, chunk(kBlack, {}), 0xFFFFFFFFL), kFlicReadFailed},
      {"a frame cut short", truncated, kFlicReadFailed},
      {"a frame header cut short", shortHeader, kFlicReadFailed},
  };
  for (const Case& c : cases) {
    TestScreen s;
    FlicFile flic;
    std::string path = writeFile("d.flc", fileHeader(kFlcMagic, 1, 4, 4, 30, 128, 0) + c.frameBytes);
    ASSERT_EQ(openFlic(flic, path.c_str()), 0) << c.what;
    EXPECT_EQ(readFrame(flic, s.screen), c.code) << c.what;
    EXPECT_EQ(s.written(), 0) << c.what;
    closeFlic(flic);
  }
}

TEST(FlicFrames, OffsetsPastTheEndOfTheFileAreReadFailures) {
  FlicFile flic;
  // A first-frame offset far past the 128 bytes written makes both finding the second frame and
  // reading a frame fail.
  std::string path = writeFile("o.flc", fileHeader(kFlcMagic, 1, 4, 4, 30, 0x7FFFFF00u, 0));
  ASSERT_EQ(openFlic(flic, path.c_str()), 0);
  EXPECT_EQ(findSecondFrame(flic), kFlicReadFailed);
  TestScreen s;
  EXPECT_EQ(readFrame(flic, s.screen), kFlicReadFailed);
  closeFlic(flic);
  // The same screen object is reused: the good file's first frame blackens all 16 pixels.
  std::string ok = writeFile("ok.flc", oneFrameFlc(0));
  ASSERT_EQ(openFlic(flic, ok.c_str()), 0);
  EXPECT_EQ(readFrame(flic, s.screen), 0);
  EXPECT_EQ(s.written(), 16);
  closeFlic(flic);
}

// Every byte of a good animation spoiled in turn, and many bytes at random: each frame is read and drawn
// or refused, never outside the buffers (the sanitizer build checks the reads and writes).
TEST(FlicFrames, SpoiledFilesArePlayedOrRefusedSafely) {
  FlicWriter w;
  std::string goodPath = scratchPath("good.flc");
  // A good four-frame 24 x 10 animation, with pixels and palettes varied per frame so the writer
  // produces several chunk kinds.
  ASSERT_EQ(flicWriterOpen(w, goodPath.c_str(), 24, 10, 20), 0);
  std::vector<uint8_t> pixels(240);
  uint8_t palette[768];
  for (int f = 0; f < 4; f++) {
    for (int i = 0; i < 240; i++) {
      pixels[i] = static_cast<uint8_t>((i / (f + 2) + f * 7) % 9);
    }
    for (int i = 0; i < 768; i++) {
      palette[i] = static_cast<uint8_t>(i * (f + 1));
    }
    ASSERT_EQ(flicWriterAddFrame(w, pixels.data(), palette), 0);
  }
  ASSERT_EQ(flicWriterClose(w, goodPath.c_str()), 0);
  FILE* f = std::fopen(goodPath.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  FlicBytes good(4096);
  // The buffer is cut to the bytes actually read, so every round below indexes only real file
  // bytes.
  good.resize(std::fread(good.data(), 1, good.size(), f));
  std::fclose(f);
  uint32_t seed = 12345;
  // A fixed-seed linear congruential generator makes the random rounds the same on every run.
  auto next = [&seed]() {
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  int decodedFrames = 0;
  // The first good.size() rounds invert one byte each; the next 300 each overwrite 8 bytes at
  // random places.
  for (size_t round = 0; round < good.size() + 300; round++) {
    FlicBytes bad = good;
    if (round < good.size()) {
      bad[round] ^= 0xFF;  // the headers, counts and sizes of every frame and chunk among them
    } else {
      for (int k = 0; k < 8; k++) {
        bad[next() % bad.size()] = static_cast<uint8_t>(next());
      }
    }
    std::string path = writeFile("bad.flc", bad);
    FlicFile flic;
    // Files refused at opening have nothing to read; they still count as handled.
    if (openFlic(flic, path.c_str()) != 0) {
      continue;
    }
    flic.x = static_cast<int16_t>(round % 7) - 3;  // positions off the corner too
    flic.y = static_cast<int16_t>(round % 5) - 2;
    TestScreen s;
    // At most 8 frames are read per file, stopping at the first error, so a damaged file cannot
    // loop for long.
    for (int n = 0; n < 8 && readFrame(flic, s.screen) == 0; n++) {
      decodedFrames++;
    }
    closeFlic(flic);
    std::remove(path.c_str());
  }
  // Some frames must survive the damage, or the loop would only be testing refusals.
  EXPECT_GT(decodedFrames, 0);
}

}  // namespace

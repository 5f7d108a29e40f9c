// The chunk decoders: palettes, run-length and delta images, skipped chunks, counts of 128, clipping.
#include <cstring>

#include "tests/player/flic_fixture.h"

namespace {

FlicBytes le16s(std::initializer_list<int> words) {
  FlicBytes out;
  for (int w : words) {
    putLe16(out, static_cast<uint32_t>(w));
  }
  return out;
}

TEST(FlicColour, PacketCountZeroSetsAll256EntriesWith8BitComponentsShiftedTo6Bits) {
  TestScreen s;
  FlicBytes data = le16s({1}) + bytesOf({0, 0});
  for (int i = 0; i < 256; i++) {
    data = data + bytesOf({i, 255 - i, 0xFF});
  }
  decode(s, 1, chunk(kColor256, data));
  for (int i = 0; i < 256; i++) {
    ASSERT_EQ(s.palette[3 * i], i >> 2) << i;
    ASSERT_EQ(s.palette[3 * i + 1], (255 - i) >> 2) << i;
    ASSERT_EQ(s.palette[3 * i + 2], 63) << i;
  }
  EXPECT_EQ(s.written(), 0);
}

TEST(FlicColour, SkipsAdvanceTheIndexAndColour64IsSentUnchanged) {
  TestScreen s;
  // Two packets: skip 2, one colour; skip 3 (past the first packet's entry), two colours.
  decode(s, 1, chunk(kColor64, le16s({2}) + bytesOf({2, 1, 10, 20, 30, 3, 2, 1, 2, 3, 63, 62, 61})));
  EXPECT_EQ(s.palette[3 * 2], 10);
  EXPECT_EQ(s.palette[3 * 2 + 2], 30);
  EXPECT_EQ(s.palette[3 * 6], 1);
  EXPECT_EQ(s.palette[3 * 7 + 1], 62);
  EXPECT_EQ(s.palette[3 * 3], 0);
  EXPECT_EQ(s.palette[3 * 5], 0);
}

TEST(FlicByteRun, WrongPacketCountsAreIgnoredAndEachRowEndsAtTheWidth) {
  TestScreen s;
  // A 5 x 2 animation. Row 0: packet count 99 (wrong), fill 3 of 7, copy 2 (9, 8). Row 1: count 0 (wrong),
  // fill 10 of 4: only 5 pixels belong to the row, and the row after it starts with its own count byte.
  FlicBytes data = bytesOf({99, 3, 7, 0xFE, 9, 8, 0, 10, 4});
  decode(s, 1, chunk(kByteRun, data), 5, 2);
  const int row0[] = {7, 7, 7, 9, 8};
  for (int x = 0; x < 5; x++) {
    EXPECT_EQ(s.at(x, 0), row0[x]) << x;
    EXPECT_EQ(s.at(x, 1), 4) << x;
  }
  EXPECT_EQ(s.at(5, 0), 0xEE);
  EXPECT_EQ(s.at(5, 1), 0xEE);
  EXPECT_EQ(s.written(), 10);
}

TEST(FlicDeltaFlc, LineSkipMovesDownAndTheLastPixelWordSetsOnlyTheLastPixel) {
  TestScreen s;
  // 3 lines: skip 2 lines (FFFEh); line 2 sets its last pixel to 5 and has no packets; line 3 has one packet:
  // skip 4 pixels, copy 1 pair (1, 2); line 4: fill of 2 pairs of the word 0x0403.
  FlicBytes data = le16s({3, 0xFFFE, 0x8005, 0}) + le16s({1}) + bytesOf({4, 1, 1, 2}) + le16s({1}) +
                   bytesOf({0, 0xFE}) + le16s({0x0403});
  decode(s, 1, chunk(kDeltaFlc, data), 10, 10);
  EXPECT_EQ(s.at(9, 2), 5);
  EXPECT_EQ(s.at(4, 3), 1);
  EXPECT_EQ(s.at(5, 3), 2);
  const int row4[] = {3, 4, 3, 4};
  for (int x = 0; x < 4; x++) {
    EXPECT_EQ(s.at(x, 4), row4[x]) << x;
  }
  EXPECT_EQ(s.written(), 1 + 2 + 4);
}

TEST(FlicDeltaFli, RowsFromTheFirstRowWithSkipsCopiesAndFills) {
  TestScreen s;
  // First row 10, 2 rows. Row 10: one packet: skip 3, copy 2 (6, 7). Row 11: two packets: skip 0, fill 3
  // of 9; skip 1, copy 1 (8).
  FlicBytes data = le16s({10, 2}) + bytesOf({1, 3, 2, 6, 7, 2, 0, 0xFD, 9, 1, 1, 8});
  decode(s, 1, chunk(kDeltaFli, data), 320, 200);
  EXPECT_EQ(s.at(3, 10), 6);
  EXPECT_EQ(s.at(4, 10), 7);
  EXPECT_EQ(s.at(0, 11), 9);
  EXPECT_EQ(s.at(2, 11), 9);
  EXPECT_EQ(s.at(4, 11), 8);
  EXPECT_EQ(s.written(), 2 + 3 + 1);
}

TEST(FlicChunks, BlackAndCopyCoverTheAnimationAreaOnly) {
  TestScreen s;
  FlicBytes pixels(6);
  for (int i = 0; i < 6; i++) {
    pixels[i] = static_cast<uint8_t>(i + 1);
  }
  decode(s, 1, chunk(kBlack, {}), 4, 3, 10, 20);
  EXPECT_EQ(s.written(), 12);
  EXPECT_EQ(s.at(10, 20), 0);
  EXPECT_EQ(s.at(13, 22), 0);
  TestScreen t;
  decode(t, 1, chunk(kFliCopy, pixels), 3, 2);
  EXPECT_EQ(t.at(0, 0), 1);
  EXPECT_EQ(t.at(2, 0), 3);
  EXPECT_EQ(t.at(0, 1), 4);
  EXPECT_EQ(t.written(), 6);
}

TEST(FlicChunks, AnUnknownChunkBetweenTwoKnownOnesIsSkippedBySize) {
  TestScreen s;
  FlicBytes unknown = chunk(18, bytesOf({15, 1, 2, 3, 4, 5, 6, 7}));  // would draw if taken for BYTE_RUN
  FlicBytes frameChunks =
      chunk(kColor64, le16s({1}) + bytesOf({0, 1, 1, 2, 3})) + unknown + chunk(kByteRun, bytesOf({1, 2, 9}));
  decode(s, 3, frameChunks, 2, 1);
  EXPECT_EQ(s.palette[0], 1);
  EXPECT_EQ(s.at(0, 0), 9);
  EXPECT_EQ(s.at(1, 0), 9);
  EXPECT_EQ(s.written(), 2);
}

// Count bytes of 80h mean 128 pixels (or pixel pairs) in every decoder, and move on by as many.
TEST(FlicChunks, CountsOf128WriteAndAdvance128) {
  FlicBytes literal(128);
  for (int i = 0; i < 128; i++) {
    literal[i] = static_cast<uint8_t>(i);
  }
  // BYTE_RUN: a literal of 128, then a fill of 2 of 200 at columns 128..129.
  TestScreen a;
  decode(a, 1, chunk(kByteRun, bytesOf({2, 0x80}) + literal + bytesOf({2, 200})), 130, 1);
  EXPECT_EQ(a.at(127, 0), 127);
  EXPECT_EQ(a.at(128, 0), 200);
  EXPECT_EQ(a.written(), 130);
  // DELTA_FLI: a fill of 128, then a copy of 1 after a skip of 0.
  TestScreen b;
  decode(b, 1, chunk(kDeltaFli, le16s({0, 1}) + bytesOf({2, 0, 0x80, 7, 0, 1, 8})));
  EXPECT_EQ(b.at(127, 0), 7);
  EXPECT_EQ(b.at(128, 0), 8);
  EXPECT_EQ(b.written(), 129);
  // DELTA_FLC: a fill of 128 pairs (256 pixels), then one copied pair.
  TestScreen c;
  decode(c, 1,
         chunk(kDeltaFlc, le16s({1, 2}) + bytesOf({0, 0x80}) + le16s({0x0201}) + bytesOf({0, 1, 5, 6})));
  EXPECT_EQ(c.at(254, 0), 1);
  EXPECT_EQ(c.at(255, 0), 2);
  EXPECT_EQ(c.at(256, 0), 5);
  EXPECT_EQ(c.at(257, 0), 6);
  EXPECT_EQ(c.written(), 258);
}

// Runs that pass the animation's width or the screen's edge are cut there; nothing wraps into the next row.
TEST(FlicClipping, WritesStayInsideTheAnimationAreaAndTheScreen) {
  struct Case {
    const char* what;
    int type;
    FlicBytes data;
    int width, height, x, y;
    int expectWritten;
  };
  FlicBytes full(320 * 2, 3);
  const Case cases[] = {
      {"BYTE_RUN fill past the width", kByteRun, bytesOf({1, 100, 1}), 10, 1, 0, 0, 10},
      {"BYTE_RUN at the right edge", kByteRun, bytesOf({1, 40, 1}), 40, 1, 300, 0, 20},
      {"DELTA_FLI skip past the width", kDeltaFli, le16s({0, 1}) + bytesOf({1, 250, 0xF0, 4}), 20, 1, 0, 0,
       0},
      {"DELTA_FLI rows below the area", kDeltaFli, le16s({5, 300}) + bytesOf({1, 0, 0xFF, 4}), 20, 6, 0, 0,
       1},
      {"DELTA_FLC pairs past the width", kDeltaFlc, le16s({1, 1}) + bytesOf({6, 0x80}) + le16s({0x0101}), 9,
       1, 0, 0, 3},
      {"DELTA_FLC skips far below", kDeltaFlc, le16s({2, 0xC000, 1}) + bytesOf({0, 1, 1, 1}), 20, 20, 0, 0,
       0},
      {"BLACK of an animation larger than the screen", kBlack, {}, 1000, 1000, 0, 0, 320 * 200},
      {"FLI_COPY at the bottom edge", kFliCopy, full, 320, 2, 0, 199, 320},
      {"BLACK at a negative position", kBlack, {}, 10, 10, -5, -5, 25},
  };
  for (const Case& c : cases) {
    TestScreen s;
    decode(s, 1, chunk(c.type, c.data), c.width, c.height, c.x, c.y);
    EXPECT_EQ(s.written(), c.expectWritten) << c.what;
  }
}

// A chunk whose size runs past its frame is the frame's last: decoded as far as the frame's data goes.
TEST(FlicChunks, DamagedChunkSizesEndTheFrame) {
  TestScreen s;
  FlicBytes colour = chunk(kColor64, le16s({1}) + bytesOf({0, 1, 9, 9, 9}));
  FlicBytes runsPast = chunk(kByteRun, bytesOf({1, 2, 5}), 100000);
  decode(s, 3, runsPast + colour, 2, 1);
  EXPECT_EQ(s.at(0, 0), 5);
  EXPECT_EQ(s.palette[0], 0) << "the chunk after one that runs past the frame is not found";
  TestScreen t;
  FlicBytes tooSmall = chunk(kByteRun, bytesOf({1, 2, 5}), 3);
  decode(t, 2, tooSmall + colour, 2, 1);
  EXPECT_EQ(t.written(), 0);
  EXPECT_EQ(t.palette[0], 0);
  TestScreen u;
  decode(u, 65535, colour, 2, 1);  // far more chunks than the frame holds
  EXPECT_EQ(u.palette[0], 9);
}

}  // namespace

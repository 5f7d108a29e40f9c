// Tests of text in the 8x8 font (justification, clipping) and of screen images (layout, get/put, XOR).
#include <cstring>
#include <memory>
#include <vector>

#include "platform/font8x8.h"
#include "tests/platform/platform_fixture.h"

namespace {

using TextAndImages = PlatformTest;

// Each glyph is eight row bytes with one bit per pixel, so summing the set bits over the rows
// gives the glyph's ink: the letter must have some, the space none, and every row of the full
// block is all eight bits.
TEST_F(TextAndImages, FontHasGlyphs) {
  int inkA = 0;
  int inkSpace = 0;
  for (int r = 0; r < 8; r++) {
    inkA += __builtin_popcount(kFont8x8['A'][r]);
    inkSpace += __builtin_popcount(kFont8x8[' '][r]);
  }
  EXPECT_GT(inkA, 10);
  EXPECT_EQ(inkSpace, 0);
  for (int r = 0; r < 8; r++) {
    EXPECT_EQ(kFont8x8[0xDB][r], 0xFF);  // the full block of code page 850
  }
}

// Two full blocks (16 x 8 of ink) show exactly where the text's cells went.
TEST_F(TextAndImages, JustificationPlacesTheTextCellsOnBothAxes) {
  // Worked numbers for text 16 wide and 8 high at (100, 100): centred starts 8 to the left (92)
  // and right-justified 16 to the left (84); centred vertically starts 4 higher (96), and
  // bottom-justified puts the cells' last row on y 100, so they start at 93.
  struct Case {
    int h, v;
    int left, top;  // of the 16 x 8 text, for text at (100, 100)
  } cases[] = {
      {kLeftText, kTopText, 100, 100},     {kCenterText, kTopText, 92, 100},
      {kRightText, kTopText, 84, 100},     {kLeftText, kCenterTextV, 100, 96},
      {kCenterText, kCenterTextV, 92, 96}, {kRightText, kCenterTextV, 84, 96},
      {kLeftText, kBottomText, 100, 93},   {kCenterText, kBottomText, 92, 93},
      {kRightText, kBottomText, 84, 93},
  };
  for (const Case& c : cases) {
    // The page is cleared for every case so that the box and count taken afterwards see only this
    // case's ink.
    std::memset(gMachine.pages[0], 0, sizeof gMachine.pages[0]);
    gfxSetColor(14);
    gfxSetTextJustify(c.h, c.v);
    gfxOutTextXY(100, 100, "\xDB\xDB");
    Box b = boxOf(14);
    EXPECT_EQ(b.left, c.left) << c.h << "/" << c.v;
    EXPECT_EQ(b.top, c.top) << c.h << "/" << c.v;
    EXPECT_EQ(b.right, c.left + 15) << c.h << "/" << c.v;
    EXPECT_EQ(b.bottom, c.top + 7) << c.h << "/" << c.v;
    // Both blocks must be drawn whole: 16 x 8 = 128 pixels, none clipped or doubled.
    EXPECT_EQ(countColour(14), 128);
  }
  // Width is 8 pixels per character (3 x 8 = 24), nothing for an empty string, and height is one
  // cell row whatever the text.
  EXPECT_EQ(gfxTextWidth("abc"), 24);
  EXPECT_EQ(gfxTextWidth(""), 0);
  EXPECT_EQ(gfxTextHeight("abc"), 8);
}

TEST_F(TextAndImages, TextIsTransparentAndClipped) {
  gfxSetFillColor(1);
  gfxBar(0, 0, 639, 349);
  gfxSetColor(15);
  // The space has no ink, and the cell behind it is not painted, so the colour-1 background is
  // left whole.
  gfxOutTextXY(20, 20, " ");
  EXPECT_EQ(countColour(1), 640 * 350);  // the background stays
  // The blocks would cover x 636..651 and y 346..353, but only the 4 x 4 corner of the first lies
  // on the 640 x 350 screen.
  gfxOutTextXY(636, 346, "\xDB\xDB");    // the screen's corner
  EXPECT_EQ(countColour(15), 16);
  EXPECT_EQ(countColourIn(15, 0, 347, 10, 349), 0);  // nothing wrapped onto the next rows
  // The viewport is 12 x 4 pixels and clips; text coordinates are then relative to its corner.
  gfxSetViewport(200, 200, 211, 203, 1);
  // Three blocks at (-4, -4) in the viewport span 196..219 by 196..203 on the screen; clipping
  // keeps only 200..211 by 200..203, 12 x 4 pixels.
  gfxOutTextXY(-4, -4, "\xDB\xDB\xDB");
  EXPECT_EQ(countColourIn(15, 196, 196, 230, 210), 12 * 4);
}

TEST_F(TextAndImages, ImageSizesFollowThePlanarLayout) {
  // Size is a 4-byte header, 4 planes of whole bytes per row, and 2 bytes more: 20 wide needs 3
  // bytes a row, so 4 + 4 x 3 x 20 + 2 = 246; corners given in either order give the same size.
  EXPECT_EQ(gfxImageSize(0, 0, 19, 19), 246u);
  EXPECT_EQ(gfxImageSize(10, 10, 41, 41), 518u);
  EXPECT_EQ(gfxImageSize(0, 0, 0, 0), 10u);
  EXPECT_EQ(gfxImageSize(19, 19, 0, 0), 246u);
  EXPECT_EQ(gfxImageSize(0, 0, 8, 0), 4u + 4 * 2 + 2);
}

TEST_F(TextAndImages, ImageBytesArePlanesMostSignificantBitLeftmost) {
  for (int x = 0; x < 8; x++) {
    gfxPutPixel(x, 0, x);
  }
  gfxPutPixel(8, 0, 15);
  uint8_t image[10 + 8];
  ASSERT_EQ(gfxImageSize(0, 0, 8, 0), 4u + 8 + 2);
  gfxGetImage(0, 0, 8, 0, image);
  // Header words 8 and 0 are width and height less one (9 x 1). Plane 0 comes first: pixels 1, 3,
  // 5, 7 have bit 0, giving 01010101 = 0x55, and pixel 8 (colour 15) sets the top bit of the next
  // byte, 0x80; bit 1 gives 0x33, bit 2 gives 0x0F, bit 3 only pixel 8.
  const uint8_t expect[] = {8, 0, 0, 0, 0x55, 0x80, 0x33, 0x80, 0x0F, 0x80, 0x00, 0x80, 0, 0};
  EXPECT_EQ(std::memcmp(image, expect, sizeof expect), 0);
}

TEST_F(TextAndImages, GetAndPutRoundTripAndXorTwiceRestores) {
  for (int y = 0; y < 13; y++) {
    for (int x = 0; x < 37; x++) {
      gfxPutPixel(50 + x, 60 + y, (x * 7 + y * 3) & 15);
    }
  }
  // 37 pixels need 5 bytes per plane row, so rows carry 3 padding pixels.
  std::vector<uint8_t> image(gfxImageSize(50, 60, 86, 72));
  gfxGetImage(50, 60, 86, 72, image.data());
  gfxPutImage(300, 200, image.data(), kCopyPut, static_cast<unsigned>(image.size()));
  for (int y = 0; y < 13; y++) {
    for (int x = 0; x < 37; x++) {
      ASSERT_EQ(pixelAt(300 + x, 200 + y), (x * 7 + y * 3) & 15) << x << "," << y;
    }
  }
  // The pixel just past the image's 37 columns is untouched: the row's padding bits are not drawn.
  EXPECT_EQ(pixelAt(337, 200), 0);
  std::vector<uint8_t> before(gMachine.pages[0], gMachine.pages[0] + sizeof gMachine.pages[0]);
  // XOR-drawing over the source area must change the page, and a second XOR of the same image at
  // the same place undoes it, since a ^ b ^ b == a.
  gfxPutImage(40, 55, image.data(), kXorPut);
  EXPECT_NE(std::memcmp(before.data(), gMachine.pages[0], before.size()), 0);
  gfxPutImage(40, 55, image.data(), kXorPut);
  EXPECT_EQ(std::memcmp(before.data(), gMachine.pages[0], before.size()), 0);
}

TEST_F(TextAndImages, GetImageReadsOffScreenPixelsAsBlack) {
  gfxSetFillColor(5);
  gfxBar(0, 0, 639, 349);
  uint8_t image[4 + 4 * 4 + 2];
  // Corners (-2, -2) to (1, 1) make a 4 x 4 image: 4 + 4 x 1 x 4 + 2 = 22 bytes.
  ASSERT_EQ(gfxImageSize(-2, -2, 1, 1), sizeof image);
  gfxGetImage(-2, -2, 1, 1, image);
  // Refilling with 9 shows that the copy put writes the black pixels too rather than leaving them
  // out.
  gfxSetFillColor(9);
  gfxBar(0, 0, 639, 349);
  gfxPutImage(100, 100, image, kCopyPut, sizeof image);
  const int expect[4][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 5, 5}, {0, 0, 5, 5}};
  for (int y = 0; y < 4; y++) {
    for (int x = 0; x < 4; x++) {
      EXPECT_EQ(pixelAt(100 + x, 100 + y), expect[y][x]) << x << "," << y;
    }
  }
}

TEST_F(TextAndImages, PutImageIsClippedAtEdgesAndToTheViewport) {
  std::vector<uint8_t> pixels(20 * 20, 12);
  std::vector<uint8_t> image(246);
  gfxEncodeImage(20, 20, pixels.data(), image.data());
  // At (630, 345) only 10 columns (630..639) and 5 rows (345..349) land on the screen: 50 pixels.
  gfxPutImage(630, 345, image.data(), kCopyPut, 246);
  EXPECT_EQ(countColour(12), 10 * 5);
  // At (-15, -18) the columns 0..4 and rows 0..1 are visible, 10 pixels, making 60 in all.
  gfxPutImage(-15, -18, image.data(), kCopyPut, 246);
  EXPECT_EQ(countColourIn(12, 0, 0, 4, 1), 10);
  EXPECT_EQ(countColour(12), 60);
  gfxSetViewport(100, 100, 109, 104, 1);
  // The 10 x 5 viewport clips the image placed at (95, 95) on the screen down to 50 pixels.
  gfxPutImage(-5, -5, image.data(), kCopyPut, 246);
  EXPECT_EQ(countColourIn(12, 90, 90, 130, 130), 50);
}

TEST_F(TextAndImages, PutImageReadsNoFurtherThanTheBytesGiven) {
  std::vector<uint8_t> pixels(20 * 20, 10);
  std::vector<uint8_t> full(246);
  gfxEncodeImage(20, 20, pixels.data(), full.data());
  // A damaged element: the header promises 20 rows, the buffer holds 100 bytes (8 whole rows).
  std::unique_ptr<uint8_t[]> shortBuffer(new uint8_t[100]);
  std::memcpy(shortBuffer.get(), full.data(), 100);
  // Each row takes 4 planes x 3 bytes = 12 bytes, so 100 bytes hold the 4-byte header and (100 -
  // 4) / 12 = 8 whole rows: 20 x 8 pixels.
  gfxPutImage(0, 0, shortBuffer.get(), kCopyPut, 100);
  EXPECT_EQ(countColour(10), 20 * 8);
  // A header claiming a huge image in a few bytes draws nothing.
  std::unique_ptr<uint8_t[]> liar(new uint8_t[6]{0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0xAA});
  gfxPutImage(100, 100, liar.get(), kCopyPut, 6);
  std::unique_ptr<uint8_t[]> tiny(new uint8_t[3]{1, 0, 1});
  // Three bytes are shorter than the header itself, so nothing is drawn either.
  gfxPutImage(100, 100, tiny.get(), kCopyPut, 3);
  EXPECT_EQ(countColour(10), 160);
  // Neither bad buffer left any mark: all but the 160 pixels stay black.
  EXPECT_EQ(countColour(0), 640 * 350 - 160);
}

}  // namespace

// Tests of the resource art: the icon and picture sources convert to elements the program can use, and the
// contact sheet draws a library of them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics.h"
#include "platform/rsclib.h"
#include "tools/rscbuild/pixelart.h"
#include "tools/rscbuild/sheet.h"

namespace {

const char* const kIcons[16] = {"UPARROW", "URARROW", "RTARROW", "DRARROW", "DNARROW", "DLARROW",
                                "LTARROW", "ULARROW", "STOP",    "ANYDIR",  "LTURN",   "RTURN",
                                "UTURN",   "JOIN",    "SPLIT",   "CRUISE"};

struct PictureCase {
  const char* name;
  int minFrames;
  int maxFrames;
};
// The mascots walk with at least four frames shown back and forth; the still pictures have one.
const PictureCase kPictures[6] = {{"BLORB", 4, 32}, {"QUILLA", 4, 32}, {"SCOPE", 1, 1},
                                  {"DNA", 1, 1},    {"LOGO", 1, 1},    {"COPYRITE", 1, 1}};

std::string readText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int convert(const std::string& path, PixelArtKind kind, std::vector<uint8_t>& element) {
  std::string err;
  int result = pixelArtToElement(readText(path), kind, element, err);
  EXPECT_EQ(result, 0) << path << ": " << err;
  return result;
}

std::string iconPath(const char* name) {
  return std::string(ZOA_ASSETS_DIR) + "/icons/" + name + ".BTN.txt";
}
std::string picturePath(const char* name) {
  return std::string(ZOA_ASSETS_DIR) + "/pictures/" + name + ".ICN.txt";
}

// Puts an image at the screen's top-left corner and reads one of its pixels back.
int pixelOf(const uint8_t* image, int x, int y) {
  gfxSetActivePage(0);
  gfxResetState();
  gfxPutImage(0, 0, image, kCopyPut);
  return gfxGetPixel(x, y);
}

std::string scratch(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return ::testing::TempDir() + "zoa_art_" + std::to_string(getpid()) + "_" + info->name() + "_" + name;
}

// Builds a library of every icon and picture, leaving out the element named skip.
int buildLibrary(const std::string& path, const std::string& skip = "") {
  std::vector<std::string> names;
  std::vector<std::vector<uint8_t>> datas;
  for (const char* icon : kIcons) {
    names.push_back(std::string(icon) + ".BTN");
    datas.emplace_back();
    convert(iconPath(icon), kPixelArtButton, datas.back());
  }
  for (const PictureCase& picture : kPictures) {
    names.push_back(std::string(picture.name) + ".ICN");
    datas.emplace_back();
    convert(picturePath(picture.name), kPixelArtIcon, datas.back());
  }
  std::vector<RscElement> elements;
  for (size_t i = 0; i < names.size(); i++) {
    if (names[i] != skip) {
      elements.push_back({names[i].c_str(), datas[i].data(), datas[i].size()});
    }
  }
  return rscWriteLibrary(path.c_str(), elements.data(), static_cast<int>(elements.size()));
}

long fileSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  return in ? static_cast<long>(in.tellg()) : -1;
}

// Every icon is a 20 x 20 element of 246 bytes whose corners show the light grey button face, so the
// picture sits in the button without a seam, raised or pressed.
TEST(ResourceArt, IconsAre20By20OnTheButtonFace) {
  for (const char* name : kIcons) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> element;
    ASSERT_EQ(convert(iconPath(name), kPixelArtButton, element), 0);
    ASSERT_EQ(element.size(), 246u);
    EXPECT_EQ(element[0], 19);
    EXPECT_EQ(element[2], 19);
    for (int corner = 0; corner < 4; corner++) {
      EXPECT_EQ(pixelOf(element.data(), (corner & 1) * 19, (corner >> 1) * 19), 7) << "corner " << corner;
    }
  }
}

// Every picture converts to its frame count and 2 + 518 bytes a frame; the mascots' consecutive frames
// differ (they walk), and every frame draws something on the black it is XORed over.
TEST(ResourceArt, PicturesHaveTheirFrames) {
  for (const PictureCase& picture : kPictures) {
    SCOPED_TRACE(picture.name);
    std::vector<uint8_t> element;
    ASSERT_EQ(convert(picturePath(picture.name), kPixelArtIcon, element), 0);
    ASSERT_GE(element.size(), 2u);
    const int frames = (element[0] | element[1] << 8) + 1;
    EXPECT_GE(frames, picture.minFrames);
    EXPECT_LE(frames, picture.maxFrames);
    ASSERT_EQ(element.size(), 2u + 518u * static_cast<unsigned>(frames));
    for (int i = 0; i < frames; i++) {
      const uint8_t* frame = element.data() + 2 + 518 * i;
      EXPECT_EQ(frame[0], 31);
      EXPECT_EQ(frame[2], 31);
      std::vector<uint8_t> planes(frame + 4, frame + 516);
      EXPECT_NE(planes, std::vector<uint8_t>(512, 0)) << "frame " << i << " is empty";
      if (i > 0) {
        EXPECT_FALSE(std::equal(frame, frame + 518, frame - 518))
            << "frame " << i << " repeats the one before";
      }
    }
  }
}

// The logo strip shows only the top 16 rows of LOGO and COPYRITE on dark grey: those rows start on the
// strip's colour at both top corners and hold the wordmark and the notice in other colours.
TEST(ResourceArt, LogoStripPicturesShowTheirTopRowsOnDarkGrey) {
  for (const char* name : {"LOGO", "COPYRITE"}) {
    SCOPED_TRACE(name);
    std::vector<uint8_t> element;
    ASSERT_EQ(convert(picturePath(name), kPixelArtIcon, element), 0);
    const uint8_t* frame = element.data() + 2;
    EXPECT_EQ(pixelOf(frame, 0, 0), 8);
    EXPECT_EQ(pixelOf(frame, 31, 0), 8);
    int drawn = 0;
    for (int y = 0; y < 16; y++) {
      for (int x = 0; x < 32; x++) {
        drawn += gfxGetPixel(x, y) != 8 ? 1 : 0;
      }
    }
    EXPECT_GT(drawn, 60);
  }
}

// The sheet of a full library is written; a missing library writes nothing; a library without one element
// is reported as a failure but the sheet of the rest is still written.
TEST(ResourceArt, ContactSheet) {
  const std::string library = scratch("ZOA.RSC");
  const std::string png = scratch("sheet.png");
  ASSERT_EQ(buildLibrary(library), 0);
  std::remove(png.c_str());
  EXPECT_EQ(writeContactSheet(library.c_str(), png.c_str()), 0);
  EXPECT_GT(fileSize(png), 1000);

  std::remove(png.c_str());
  EXPECT_EQ(writeContactSheet(scratch("none.RSC").c_str(), png.c_str()), -1);
  EXPECT_EQ(fileSize(png), -1);

  ASSERT_EQ(buildLibrary(library, "QUILLA.ICN"), 0);
  EXPECT_EQ(writeContactSheet(library.c_str(), png.c_str()), -1);
  EXPECT_GT(fileSize(png), 1000);

  // A damaged picture (a frame count past its bytes) is refused, not read beyond its end.
  std::vector<uint8_t> shortPicture = {5, 0, 31, 0, 31, 0};
  RscElement damaged[] = {{"BLORB.ICN", shortPicture.data(), shortPicture.size()}};
  ASSERT_EQ(rscWriteLibrary(library.c_str(), damaged, 1), 0);
  EXPECT_EQ(writeContactSheet(library.c_str(), png.c_str()), -1);
  std::remove(library.c_str());
  std::remove(png.c_str());
}

}  // namespace

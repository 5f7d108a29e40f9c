// The contact sheet of a resource library: icons as buttons, picture frames on black and on grey, as a PNG.
#include "tools/rscbuild/sheet.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/graphics.h"
#include "platform/host_internal.h"
#include "platform/rsclib.h"

namespace {

constexpr int kIconBytes = 246;   // a 20 x 20 image
constexpr int kFrameBytes = 518;  // a 32 x 32 image
constexpr int kMaxFrames = 32;

const char* const kIconNames[16] = {"UPARROW.BTN", "URARROW.BTN", "RTARROW.BTN", "DRARROW.BTN",
                                    "DNARROW.BTN", "DLARROW.BTN", "LTARROW.BTN", "ULARROW.BTN",
                                    "STOP.BTN",    "ANYDIR.BTN",  "LTURN.BTN",   "RTURN.BTN",
                                    "UTURN.BTN",   "JOIN.BTN",    "SPLIT.BTN",   "CRUISE.BTN"};

// How the program shows a picture, and so how the sheet shows it a second time on grey.
enum PictureUse {
  kWalker,  // XORed over the black environment; framed in copy mode beside help pages
  kFramed,  // framed in copy mode on a grey panel
  kStrip,   // top 16 rows in the dark grey logo strip
};

struct PictureEntry {
  const char* name;
  PictureUse use;
  int row;  // sheet row 0 or 1
};

const PictureEntry kPictures[6] = {
    {"BLORB.ICN", kWalker, 0}, {"QUILLA.ICN", kWalker, 0}, {"SCOPE.ICN", kFramed, 0},
    {"DNA.ICN", kFramed, 0},   {"LOGO.ICN", kStrip, 1},    {"COPYRITE.ICN", kStrip, 1},
};

// Sheet layout.
constexpr int kIconColumns = 6;
constexpr int kIconCellWidth = 106;
constexpr int kIconTop = 16;
constexpr int kIconRowHeight = 40;
constexpr int kPictureTop = 140;
constexpr int kPictureRowHeight = 98;
constexpr int kFrameStep = 38;  // one frame's column: a 36-pixel tile and a gap
constexpr int kGroupGap = 12;

void bar(int left, int top, int right, int bottom, int colour) {
  gfxSetFillColor(colour);
  gfxBar(left, top, right, bottom);
}

void line(int x1, int y1, int x2, int y2, int colour) {
  gfxSetColor(colour);
  gfxLine(x1, y1, x2, y2);
}

void text(int x, int y, int horizontal, int colour, const char* s) {
  gfxSetTextJustify(horizontal, kTopText);
  gfxSetColor(colour);
  gfxOutTextXY(x, y, s);
}

// The 24 x 24 icon button, raised: a light grey face, white bevel top and left, dark grey bottom and right.
void raisedButton(int x, int y, const uint8_t* icon) {
  const int w = 24;
  const int h = 24;
  bar(x + 2, y + 2, x + w - 3, y + h - 3, 7);
  if (icon != nullptr) {
    gfxPutImage(x + 2, y + 2, icon, kCopyPut, kIconBytes);
  }
  line(x, y, x + w - 1, y, 15);
  line(x, y, x, y + h - 1, 15);
  line(x, y + h - 1, x + 1, y + h - 2, 15);
  line(x + 1, y + h - 2, x + 1, y + 1, 15);
  line(x + 1, y + 1, x + w - 1, y + 1, 15);
  line(x + w - 1, y + 1, x + w - 1, y, 15);
  line(x, y + h - 1, x + w - 1, y + h - 1, 8);
  line(x + w - 1, y + h - 1, x + w - 1, y, 8);
  line(x + w - 1, y, x + w - 2, y + 1, 8);
  line(x + w - 2, y + 1, x + w - 2, y + h - 2, 8);
  line(x + w - 2, y + h - 2, x + 1, y + h - 2, 8);
  line(x + 2, y + h - 2, x, y + h - 1, 8);
}

// The same button pressed: the picture one pixel right and down, dark edges top and left.
void pressedButton(int x, int y, const uint8_t* icon) {
  const int w = 24;
  const int h = 24;
  bar(x + 2, y + 2, x + w - 2, y + h - 2, 7);
  if (icon != nullptr) {
    gfxPutImage(x + 3, y + 3, icon, kCopyPut, kIconBytes);
  }
  line(x, y, x + w - 1, y, 0);
  line(x + 1, y + 1, x + w - 1, y + 1, 8);
  line(x, y + 1, x, y + h - 1, 0);
  line(x + 1, y + 1, x + 1, y + h - 1, 8);
  line(x + 1, y + h - 1, x + w - 1, y + h - 1, 8);
  line(x + w - 1, y + 1, x + w - 1, y + h - 1, 8);
}

// A cross through a missing picture's place.
void markMissing(int left, int top, int right, int bottom) {
  gfxSetColor(4);
  gfxRectangle(left, top, right, bottom);
  gfxLine(left, top, right, bottom);
  gfxLine(left, bottom, right, top);
}

// Reads the whole of an element into data. Returns 0, or -1 when the library has no such element.
int readElement(const char* name, std::vector<uint8_t>& data) {
  long length = rscOpenElement(name);
  if (length < 0) {
    return -1;
  }
  data.assign(static_cast<size_t>(length), 0);
  size_t got = rscRead(data.data(), data.size());
  data.resize(got);
  return 0;
}

// An image element holds a header of the expected size and every byte of its rows.
int imageFits(const uint8_t* image, size_t length, int size, int bytes) {
  return length >= static_cast<size_t>(bytes) && image[0] == size - 1 && image[1] == 0 &&
         image[2] == size - 1 && image[3] == 0;
}

int drawIcons() {
  int status = 0;
  for (int i = 0; i < 16; i++) {
    const int cx = 2 + kIconCellWidth * (i % kIconColumns) + kIconCellWidth / 2;
    const int y = kIconTop + kIconRowHeight * (i / kIconColumns);
    std::vector<uint8_t> icon;
    const uint8_t* image = nullptr;
    if (readElement(kIconNames[i], icon) != 0) {
      std::fprintf(stderr, "rscbuild: the library has no %s\n", kIconNames[i]);
      status = -1;
    } else if (!imageFits(icon.data(), icon.size(), 20, kIconBytes)) {
      std::fprintf(stderr, "rscbuild: %s is not a 20 x 20 image of %d bytes\n", kIconNames[i], kIconBytes);
      status = -1;
    } else {
      image = icon.data();
    }
    raisedButton(cx - 27, y, image);
    pressedButton(cx + 3, y, image);
    if (image == nullptr) {
      markMissing(cx - 25, y + 2, cx + 24, y + 21);
    }
    text(cx, y + 28, kCenterText, 0, kIconNames[i]);
  }
  return status;
}

// Loads the frames of a picture element. Returns the frame count, or 0 after a message.
int loadFrames(const char* name, std::vector<uint8_t>& data) {
  if (readElement(name, data) != 0) {
    std::fprintf(stderr, "rscbuild: the library has no %s\n", name);
    return 0;
  }
  if (data.size() < 2) {
    std::fprintf(stderr, "rscbuild: %s is too short for its frame count\n", name);
    return 0;
  }
  const int last = data[0] | data[1] << 8;
  if (last >= kMaxFrames) {
    std::fprintf(stderr, "rscbuild: %s claims %d frames, more than %d\n", name, last + 1, kMaxFrames);
    return 0;
  }
  for (int i = 0; i <= last; i++) {
    const size_t at = 2 + static_cast<size_t>(kFrameBytes) * i;
    if (at + kFrameBytes > data.size() || !imageFits(data.data() + at, kFrameBytes, 32, kFrameBytes)) {
      std::fprintf(stderr, "rscbuild: %s: frame %d is missing or not a 32 x 32 image\n", name, i);
      return 0;
    }
  }
  return last + 1;
}

// The width a picture's group takes on the sheet.
int groupWidth(const char* name, int frames) {
  const int framesWidth = (frames > 0 ? frames : 1) * kFrameStep - 2;
  const int nameWidth = gfxTextWidth(name);
  return framesWidth > nameWidth ? framesWidth : nameWidth;
}

// One picture: its frames on black above, as the program shows them on grey below, frame numbers and
// the element name under them.
void drawPicture(const PictureEntry& entry, const std::vector<uint8_t>& data, int frames, int left, int top) {
  const int width = groupWidth(entry.name, frames);
  const int framesWidth = (frames > 0 ? frames : 1) * kFrameStep - 2;
  const int x0 = left + (width - framesWidth) / 2;
  for (int i = 0; i < (frames > 0 ? frames : 1); i++) {
    const int fx = x0 + kFrameStep * i;
    bar(fx, top, fx + 35, top + 35, 0);
    if (frames == 0) {
      markMissing(fx + 2, top + 2, fx + 33, top + 33);
      continue;
    }
    const uint8_t* image = data.data() + 2 + static_cast<size_t>(kFrameBytes) * i;
    gfxPutImage(fx + 2, top + 2, image, entry.use == kWalker ? kXorPut : kCopyPut, kFrameBytes);
    if (entry.use == kStrip) {
      // The logo strip is 16 rows of dark grey; the rest of the picture is cut off below it.
      bar(fx, top + 40, fx + 35, top + 55, 8);
      gfxSetViewport(fx, top + 40, fx + 35, top + 55, 1);
      gfxPutImage(2, 0, image, kCopyPut, kFrameBytes);
      gfxSetViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
    } else {
      gfxSetColor(0);
      gfxRectangle(fx + 1, top + 40, fx + 34, top + 73);
      gfxPutImage(fx + 2, top + 41, image, kCopyPut, kFrameBytes);
    }
    char number[12];
    std::snprintf(number, sizeof number, "%d", i);
    text(fx + 18, top + 77, kCenterText, 8, number);
  }
  text(left + width / 2, top + 88, kCenterText, 0, entry.name);
}

// The main screen's logo strip as the program draws it: the notice at its left, the logo 70 pixels on.
void drawLogoStrip(const std::vector<uint8_t>* data, const int* frames, int left, int top) {
  text(left, top, kLeftText, 0, "logo strip:");
  const int stripTop = top + 12;
  bar(left, stripTop, left + 134, stripTop + 15, 8);
  gfxSetViewport(left, stripTop, left + 134, stripTop + 15, 1);
  if (frames[5] > 0) {
    gfxPutImage(1, 0, data[5].data() + 2, kCopyPut, kFrameBytes);
  }
  if (frames[4] > 0) {
    gfxPutImage(71, 0, data[4].data() + 2, kCopyPut, kFrameBytes);
  }
  gfxSetViewport(0, 0, kScreenWidth - 1, kScreenHeight - 1, 1);
}

// Both mascots XORed over a patch of environment with plants (green) and animals of the two default species
// (red, light cyan), as they walk across the main screen while the program is idle: each step shows the
// next frame back and forth, so four places show the four frames.
void drawWalk(const std::vector<uint8_t>* data, const int* frames, int left, int top, int right, int bottom) {
  text(left, top, kLeftText, 0, "walking, XORed over the environment:");
  const int envTop = top + 12;
  bar(left, envTop, right, bottom, 0);
  uint32_t seed = 12345;
  for (int i = 0; i < 160; i++) {
    seed = seed * 1103515245u + 12345u;
    const int x = left + 2 + static_cast<int>((seed >> 8) % static_cast<uint32_t>(right - left - 4));
    seed = seed * 1103515245u + 12345u;
    const int y = envTop + 2 + static_cast<int>((seed >> 8) % static_cast<uint32_t>(bottom - envTop - 4));
    const int colour = i % 16 == 0 ? 4 : (i % 16 == 1 ? 11 : 2);
    bar(x & ~1, y & ~1, (x & ~1) + 1, (y & ~1) + 1, colour);
  }
  for (int m = 0; m < 2; m++) {
    const int count = frames[m];
    if (count == 0) {
      continue;
    }
    for (int step = 0; step < 4; step++) {
      // Ping-pong order: 0, 1, ..., L, L - 1, ..., 1, 0, ...
      const int period = count > 1 ? 2 * (count - 1) : 1;
      const int phase = step % period;
      const int frame = phase < count ? phase : period - phase;
      const int x = left + 4 + step * ((right - left - 40) / 3);
      const int y = envTop + 4 + m * 38 + (step % 2) * 2;
      gfxPutImage(x, y, data[m].data() + 2 + static_cast<size_t>(kFrameBytes) * frame, kXorPut, kFrameBytes);
    }
  }
}

int drawPictures() {
  int status = 0;
  std::vector<uint8_t> data[6];
  int frames[6];
  int cursor[2] = {6, 6};
  for (int i = 0; i < 6; i++) {
    frames[i] = loadFrames(kPictures[i].name, data[i]);
    if (frames[i] == 0) {
      status = -1;
    }
    const int row = kPictures[i].row;
    drawPicture(kPictures[i], data[i], frames[i], cursor[row], kPictureTop + kPictureRowHeight * row);
    cursor[row] += groupWidth(kPictures[i].name, frames[i]) + kGroupGap;
  }
  drawLogoStrip(data, frames, cursor[1] + 4, kPictureTop + kPictureRowHeight);
  drawWalk(data, frames, cursor[1] + 150, kPictureTop + kPictureRowHeight, kScreenWidth - 6,
           kPictureTop + kPictureRowHeight + 93);
  return status;
}

}  // namespace

int writeContactSheet(const char* rscPath, const char* pngPath) {
  if (rscOpenLibrary(rscPath) != 0) {
    std::fprintf(stderr, "rscbuild: %s is missing or not a resource library\n", rscPath);
    return -1;
  }
  machineReset();
  gfxResetState();
  gfxSetActivePage(0);
  gfxSetVisualPage(0);
  bar(0, 0, kScreenWidth - 1, kScreenHeight - 1, 7);
  bar(0, 0, kScreenWidth - 1, 11, 8);
  char title[96];
  std::snprintf(title, sizeof title, "%.60s: icons and pictures", rscPath);
  text(4, 2, kLeftText, 15, title);
  int status = drawIcons();
  line(0, kPictureTop - 6, kScreenWidth - 1, kPictureTop - 6, 8);
  line(0, kPictureTop - 5, kScreenWidth - 1, kPictureTop - 5, 15);
  if (drawPictures() != 0) {
    status = -1;
  }
  rscCloseLibrary();
  std::vector<uint32_t> frame(static_cast<size_t>(kScreenWidth) * kScreenHeight);
  composeFrame(frame.data(), 0);
  if (writeFramePng(pngPath, frame.data()) != 0) {
    return -1;
  }
  return status;
}

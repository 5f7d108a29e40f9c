// flicframes: decodes every frame of an FLI or FLC file with the player's decoder and writes PNG pictures.
//
// Usage: flicframes [--ring] FILE OUTDIR, or flicframes --help | --version
// Writes frame 1 to frame N as OUTDIR/frame-0001.png, ... at the animation's width and height with its
// palette applied (6-bit components widened as the VGA's DAC shows them); --ring also writes the ring frame
// as frame N+1. OUTDIR is created when missing. Exit status 0, 1 when the file cannot be decoded or a
// picture cannot be written, 2 for a wrong command line.
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "persist/regular_file.h"
#include "player/flic_file.h"
#include "zoa_version.h"

namespace {

// The player's screen: the player shows no more of an animation, and a larger one is refused rather than
// pictured at a size that could fill a disk (65,535 frames of 8192 x 8192 would be terabytes).
constexpr int kPlayerWidth = 320;
constexpr int kPlayerHeight = 200;

const char* describe(int code) {
  switch (code) {
    case kFlicNoMemory:
      return "not enough memory for a frame";
    case kFlicNotFlic:
      return "not an FLI or FLC animation";
    case kFlicBadFrame:
      return "a frame header is damaged";
    case kFlicCantOpen:
      return "cannot be opened";
    case kFlicReadFailed:
      return "a read failed (the file is truncated or damaged)";
    default:
      return "cannot be decoded";
  }
}

int writePng(const std::string& path, const std::vector<uint8_t>& pixels, const uint8_t* palette, int width,
             int height) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return -1;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      const uint8_t* entry = palette + 3 * pixels[static_cast<size_t>(y) * width + x];
      for (int c = 0; c < 3; c++) {
        uint8_t v = entry[c] & 63;
        row[3 * x + c] = static_cast<png_byte>(v << 2 | v >> 4);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(f) == 0 ? 0 : -1;
}

}  // namespace

int main(int argc, char** argv) {
  int ring = 0;
  const char* names[2] = {nullptr, nullptr};
  int count = 0;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      std::printf(
          "usage: flicframes [--ring] FILE OUTDIR\n"
          "       flicframes --help | --version\n"
          "Writes every frame of the FLI or FLC animation FILE as OUTDIR/frame-0001.png, ...\n"
          "(OUTDIR is made when missing). An animation is at most 320 x 200 pixels, as the player shows\n"
          "it (a larger one is refused), and holds up to 65,535 frames: a picture a frame, each up to\n"
          "about 190 kB, so a large file can produce 65,535 pictures (one more with --ring) and about\n"
          "12.5 GB. The frame count of FILE is printed before the pictures are written when it is over "
          "1000.\n"
          "  --ring     also write the ring frame (the loop's way back to frame 1) as the last picture\n"
          "  --help     this text\n"
          "  --version  the version number\n"
          "Exit status: 0; 1 when the animation cannot be decoded or a picture cannot be written; 2 for a\n"
          "wrong command line.\n");
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("flicframes %s\n", ZOA_VERSION);
      return 0;
    }
  }
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--ring") == 0) {
      ring = 1;
    } else if (count < 2 && argv[i][0] != 0 && !(argv[i][0] == '-' && argv[i][1] == '-')) {
      names[count++] = argv[i];
    } else {
      count = 3;
    }
  }
  if (count != 2) {
    std::fprintf(stderr, "usage: flicframes [--ring] FILE OUTDIR\n");
    return 2;
  }
  const char* file = names[0];
  std::string dir = names[1];
  if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) {
    std::fprintf(stderr, "flicframes: can't create %s\n", dir.c_str());
    return 1;
  }
  // Why the file cannot be read, named before anything else is tried (a FIFO is refused, not waited on).
  const char* why = nullptr;
  std::FILE* probe = openRegularFile(file, &why);
  if (probe == nullptr) {
    std::fprintf(stderr, "flicframes: %s: %s\n", file, why);
    return 1;
  }
  std::fclose(probe);
  static FlicFile flic;
  int status = openFlic(flic, file);
  if (status != 0) {
    std::fprintf(stderr, "flicframes: %s: %s\n", file, describe(status));
    return 1;
  }
  int width = flic.header.width;
  int height = flic.header.height;
  if (width < 1 || height < 1 || width > kPlayerWidth || height > kPlayerHeight) {
    std::fprintf(stderr,
                 "flicframes: %s: an animation of %d x %d cannot be pictured: the player shows %d x %d at "
                 "most\n",
                 file, width, height, kPlayerWidth, kPlayerHeight);
    closeFlic(flic);
    return 1;
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, 0);
  uint8_t palette[768] = {};
  PlayerScreen screen = {
      pixels.data(), palette, static_cast<int16_t>(width), static_cast<int16_t>(height), 0, 1};
  flic.x = 0;
  flic.y = 0;
  int frames = flic.header.frames;
  int total = frames + (ring ? 1 : 0);
  if (total > 1000) {
    std::fprintf(stderr, "flicframes: %s: %d frames of %d x %d: writing %d pictures into %s\n", file, frames,
                 width, height, total, dir.c_str());
  }
  if (flic.header.secondFrame == 0 && frames + ring > 1) {
    status = findSecondFrame(flic);
  }
  if (status == 0) {
    status = seekFlic(flic, flic.header.firstFrame);
  }
  for (int n = 1; n <= total && status == 0; n++) {
    if (n == 2) {
      status = seekFlic(flic, flic.header.secondFrame);
      if (status != 0) {
        break;
      }
    }
    status = readFrame(flic, screen);
    if (status != 0) {
      break;
    }
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%04d.png", n);
    if (writePng(dir + name, pixels, palette, width, height) != 0) {
      std::fprintf(stderr, "flicframes: can't write %s%s\n", dir.c_str(), name);
      closeFlic(flic);
      return 1;
    }
  }
  closeFlic(flic);
  if (status != 0) {
    std::fprintf(stderr, "flicframes: %s: %s\n", file, describe(status));
    return 1;
  }
  return 0;
}

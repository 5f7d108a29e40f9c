// Writing a composed 640 x 350 frame as an RGB PNG file with libpng.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "platform/host_internal.h"

// The frame is read at the fixed screen size, so argb must hold kScreenWidth x kScreenHeight
// pixels.
int writeFramePng(const char* path, const uint32_t* argb) {
  return writeFramePngSized(path, argb, kScreenWidth, kScreenHeight);
}

// argb is row-major, width x height pixels. Returns 0, or -1 after a message on stderr, and every
// failure path frees the libpng structures and closes the file.
int writeFramePngSized(const char* path, const uint32_t* argb, int width, int height) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  // The row buffer is made before setjmp, so an error jump lands after its construction and it is
  // freed normally on return.
  std::vector<png_byte> row(static_cast<size_t>(width) * 3);
  // libpng reports any error by jumping back here with a nonzero result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; y++) {
    for (int x = 0; x < width; x++) {
      uint32_t p = argb[y * width + x];
      // The alpha byte is dropped: 0xFF336699 becomes 33 66 99.
      row[3 * x] = static_cast<png_byte>(p >> 16);
      row[3 * x + 1] = static_cast<png_byte>(p >> 8);
      row[3 * x + 2] = static_cast<png_byte>(p);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // A failing fclose can mean buffered bytes never reached the file, so it also counts as a
  // failure.
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  return 0;
}

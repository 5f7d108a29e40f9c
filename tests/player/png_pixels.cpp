// Reading a PNG as RGB with libpng's simplified interface.
#include "tests/player/png_pixels.h"

#include <png.h>

#include <cstring>

// Returns 0 with out filled, or -1; width and height are set before the pixels are read, so they
// may already be set when the read fails.
int readPng(const std::string& path, PngPixels& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    return -1;
  }
  // Asking for RGB before finishing converts any colour type to 3 bytes a pixel; PNG_IMAGE_SIZE
  // and the row stride of 0 then describe tightly packed rows.
  image.format = PNG_FORMAT_RGB;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return -1;
  }
  return 0;
}

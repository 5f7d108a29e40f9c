// iconart: turns a square text pixel-art icon into a PNG at a whole-number scale, or into an SVG.
//
// Usage: iconart ART.txt SCALE OUT.png     each art pixel becomes SCALE x SCALE pixels (nearest neighbour)
//        iconart ART.txt --svg OUT.svg     one square a pixel, drawn with crisp edges at any size
// The art is one character a pixel, one line a row: a hexadecimal digit is a colour of the standard
// 16-colour palette, '.' is transparent; lines starting with '#' are comments. Exit status 0, 1 when the
// art is malformed or the output cannot be written, 2 for a wrong command line.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kMaxSide = 64;
constexpr int kMaxScale = 16;
constexpr int kTransparent = -1;

const uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                               0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                               0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Art {
  int side = 0;
  std::vector<int> pixels;  // side * side colour indexes or kTransparent
};

int pixelValue(char c) {
  if (c == '.') {
    return kTransparent;
  }
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -2;
}

int readArt(const char* path, Art& art) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "iconart: can't open %s\n", path);
    return -1;
  }
  std::string line;
  int lineNo = 0;
  int rows = 0;
  while (std::getline(in, line)) {
    lineNo++;
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
    }
    if (line.empty() || line[0] == '#') {
      continue;
    }
    if (rows == 0) {
      art.side = static_cast<int>(line.size());
      if (art.side > kMaxSide) {
        std::fprintf(stderr, "iconart: %s:%d: wider than %d pixels\n", path, lineNo, kMaxSide);
        return -1;
      }
    }
    if (static_cast<int>(line.size()) != art.side || rows == art.side) {
      std::fprintf(stderr, "iconart: %s:%d: the art must be %d x %d pixels\n", path, lineNo, art.side,
                   art.side);
      return -1;
    }
    for (char c : line) {
      int v = pixelValue(c);
      if (v == -2) {
        std::fprintf(stderr, "iconart: %s:%d: '%c' is neither a colour digit nor '.'\n", path, lineNo, c);
        return -1;
      }
      art.pixels.push_back(v);
    }
    rows++;
  }
  if (rows == 0 || rows != art.side) {
    std::fprintf(stderr, "iconart: %s: the art must be square, not %d x %d\n", path, art.side, rows);
    return -1;
  }
  return 0;
}

int writePng(const Art& art, int scale, const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "iconart: can't write %s\n", path);
    return -1;
  }
  const int side = art.side * scale;
  std::vector<png_byte> row(static_cast<size_t>(side) * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "iconart: can't write %s\n", path);
    return -1;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, static_cast<png_uint_32>(side), static_cast<png_uint_32>(side), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < side; y++) {
    for (int x = 0; x < side; x++) {
      int v = art.pixels[static_cast<size_t>(y / scale) * art.side + x / scale];
      uint32_t rgb = v == kTransparent ? 0 : kPalette[v];
      png_byte* p = &row[static_cast<size_t>(x) * 4];
      p[0] = static_cast<png_byte>(rgb >> 16);
      p[1] = static_cast<png_byte>(rgb >> 8);
      p[2] = static_cast<png_byte>(rgb);
      p[3] = v == kTransparent ? 0 : 255;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "iconart: can't write %s\n", path);
    return -1;
  }
  return 0;
}

// One rectangle a run of equal pixels in a row keeps the file small.
int writeSvg(const Art& art, const char* path) {
  std::ostringstream s;
  s << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << art.side << "\" height=\"" << art.side
    << "\" viewBox=\"0 0 " << art.side << ' ' << art.side << "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < art.side; y++) {
    for (int x = 0; x < art.side;) {
      int v = art.pixels[static_cast<size_t>(y) * art.side + x];
      int run = 1;
      while (x + run < art.side && art.pixels[static_cast<size_t>(y) * art.side + x + run] == v) {
        run++;
      }
      if (v != kTransparent) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06X", kPalette[v]);
        s << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run << "\" height=\"1\" fill=\""
          << colour << "\"/>\n";
      }
      x += run;
    }
  }
  s << "</svg>\n";
  std::ofstream out(path, std::ios::binary);
  out << s.str();
  out.close();
  if (!out) {
    std::fprintf(stderr, "iconart: can't write %s\n", path);
    return -1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: iconart ART.txt SCALE OUT.png\n       iconart ART.txt --svg OUT.svg\n");
    return 2;
  }
  bool svg = std::strcmp(argv[2], "--svg") == 0;
  char* end = nullptr;
  long scale = svg ? 1 : std::strtol(argv[2], &end, 10);
  if (!svg && (end == argv[2] || *end != 0 || scale < 1 || scale > kMaxScale)) {
    std::fprintf(stderr, "iconart: the scale must be a whole number from 1 to %d\n", kMaxScale);
    return 2;
  }
  Art art;
  if (readArt(argv[1], art) != 0) {
    return 1;
  }
  int status = svg ? writeSvg(art, argv[3]) : writePng(art, static_cast<int>(scale), argv[3]);
  return status == 0 ? 0 : 1;
}

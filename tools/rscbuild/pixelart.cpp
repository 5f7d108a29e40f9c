// Converting text pixel art into button and icon elements in the screen image layout.
#include "tools/rscbuild/pixelart.h"

#include <cctype>

#include "platform/graphics.h"

// One pixel digit, 0-9 or A-F in either case; -1 for anything else.
static int hexValue(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (c >= 'A' && c <= 'F') {
    return c - 'A' + 10;
  }
  return -1;
}

// Rows of digits gather into frames: a blank line ends a frame, and a comment line is skipped
// without ending one. All the frames are then joined.
int pixelArtToElement(const std::string& text, PixelArtKind kind, std::vector<uint8_t>& element,
                      std::string& err) {
  const int size = kind == kPixelArtButton ? 20 : 32;
  const int maxFrames = kind == kPixelArtButton ? 1 : 32;
  const unsigned imageSize = gfxImageSize(0, 0, size - 1, size - 1);
  std::vector<std::vector<uint8_t>> frames;
  std::vector<uint8_t> pixels;
  int rows = 0;
  int lineNo = 0;
  size_t pos = 0;
  // Ends the frame being gathered: it must have exactly size rows and fit under maxFrames. With no
  // rows it does nothing, so blank lines can repeat.
  auto endFrame = [&]() -> int {
    if (rows == 0) {
      return 0;
    }
    if (rows != size) {
      err = "line " + std::to_string(lineNo) + ": a frame has " + std::to_string(rows) + " rows, not " +
            std::to_string(size);
      return -1;
    }
    if (static_cast<int>(frames.size()) >= maxFrames) {
      err = "more than " + std::to_string(maxFrames) + " frame" + (maxFrames > 1 ? "s" : "");
      return -1;
    }
    std::vector<uint8_t> image(imageSize);
    gfxEncodeImage(size, size, pixels.data(), image.data());
    frames.push_back(image);
    pixels.clear();
    rows = 0;
    return 0;
  };
  // pos may equal the size, so a last line with no newline is still read; text ending in a newline
  // gives one more, empty line.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      end = text.size();
    }
    std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    lineNo++;
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) {
      line.pop_back();
    }
    size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#') {
      continue;
    }
    if (first == std::string::npos) {
      if (endFrame() != 0) {
        return -1;
      }
      continue;
    }
    // Leading blanks are dropped, so rows may be indented; a blank inside a row is not a digit and
    // fails.
    line = line.substr(first);
    if (static_cast<int>(line.size()) != size) {
      err = "line " + std::to_string(lineNo) + ": a row has " + std::to_string(line.size()) +
            " pixels, not " + std::to_string(size);
      return -1;
    }
    for (char c : line) {
      int v = hexValue(c);
      if (v < 0) {
        err = "line " + std::to_string(lineNo) + ": '" + std::string(1, c) + "' is not a hexadecimal digit";
        return -1;
      }
      pixels.push_back(static_cast<uint8_t>(v));
    }
    rows++;
  }
  lineNo--;
  // Ends a last frame that no blank line closed.
  if (endFrame() != 0) {
    return -1;
  }
  if (frames.empty()) {
    err = "no frame";
    return -1;
  }
  element.clear();
  if (kind == kPixelArtIcon) {
    // An icon starts with its frame count minus one as a little-endian word (3 frames give 02 00);
    // a button has no count.
    unsigned last = static_cast<unsigned>(frames.size() - 1);
    element.push_back(static_cast<uint8_t>(last & 0xFF));
    element.push_back(static_cast<uint8_t>(last >> 8));
  }
  for (const std::vector<uint8_t>& f : frames) {
    element.insert(element.end(), f.begin(), f.end());
  }
  return 0;
}

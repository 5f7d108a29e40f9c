// rscbuild: builds the resource library (ZOA.RSC) from a folder of sources.
//
// Usage: rscbuild OUT.RSC SRCDIR
// Every regular file of SRCDIR (names starting with '.' are skipped) becomes one element, in the order of
// the names' character codes:
//   NAME.BTN.txt  text pixel art of one 20 x 20 button icon  -> element NAME.BTN (246 bytes)
//   NAME.ICN.txt  text pixel art of 1 to 32 frames of 32 x 32 -> element NAME.ICN (16-bit last-frame index,
//                 then 518 bytes a frame)
//   anything else stored as it is under its own name.
// Element names have at most 12 characters.
//
// Library format (little-endian): "ZRSC", 16-bit version 1, 16-bit count N, N directory entries of
// name[13] (NUL-padded), 32-bit offset, 32-bit length, then the elements' bytes.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/rsclib.h"
#include "tools/rscbuild/pixelart.h"

namespace fs = std::filesystem;

static int endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: rscbuild OUT.RSC SRCDIR\n");
    return 2;
  }
  std::error_code ec;
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(argv[2], ec)) {
    std::string name = e.path().filename().string();
    if (!name.empty() && name[0] != '.' && e.is_regular_file(ec)) {
      names.push_back(name);
    }
  }
  if (ec) {
    std::fprintf(stderr, "rscbuild: can't read the folder %s\n", argv[2]);
    return 1;
  }
  std::sort(names.begin(), names.end());
  std::vector<std::string> elementNames;
  std::vector<std::vector<uint8_t>> datas;
  for (const std::string& name : names) {
    std::string path = (fs::path(argv[2]) / name).string();
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
      std::fprintf(stderr, "rscbuild: can't read %s\n", path.c_str());
      return 1;
    }
    std::string elementName = name;
    std::vector<uint8_t> data;
    int isButton = endsWith(name, ".BTN.txt");
    if (isButton || endsWith(name, ".ICN.txt")) {
      elementName = name.substr(0, name.size() - 4);
      std::string err;
      if (pixelArtToElement(text, isButton ? kPixelArtButton : kPixelArtIcon, data, err) != 0) {
        std::fprintf(stderr, "rscbuild: %s: %s\n", path.c_str(), err.c_str());
        return 1;
      }
    } else {
      data.assign(text.begin(), text.end());
    }
    if (elementName.size() > static_cast<size_t>(kRscNameMax)) {
      std::fprintf(stderr, "rscbuild: %s: the element name %s is longer than 12 characters\n", path.c_str(),
                   elementName.c_str());
      return 1;
    }
    elementNames.push_back(elementName);
    datas.push_back(std::move(data));
  }
  std::vector<RscElement> elements;
  for (size_t i = 0; i < datas.size(); i++) {
    elements.push_back({elementNames[i].c_str(), datas[i].data(), datas[i].size()});
  }
  if (rscWriteLibrary(argv[1], elements.data(), static_cast<int>(elements.size())) != 0) {
    return 1;
  }
  return 0;
}

// Building the resource library from folders of sources (pixel art, effect recipes, tunes, raw files).
#include "tools/rscbuild/library_build.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/rsclib.h"
#include "tools/rscbuild/effect_recipe.h"
#include "tools/rscbuild/pixelart.h"
#include "tools/rscbuild/tune_notation.h"

namespace fs = std::filesystem;

namespace {

// Case-sensitive: "x.voc.txt" is not converted and is stored as it is.
int endsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// One converted source: the element's name, the path for messages, and the element's bytes.
struct Source {
  std::string element;
  std::string path;
  std::vector<uint8_t> data;
};

}  // namespace

// The suffix picks the converter, and only the ".txt" (4 characters) is cut off: "JUMP.VOC.txt"
// makes "JUMP.VOC". Any other name keeps its bytes and its whole name.
int convertSource(const std::string& fileName, const std::string& text, std::string& elementName,
                  std::vector<uint8_t>& element, std::string& err) {
  elementName = fileName;
  if (endsWith(fileName, ".BTN.txt") || endsWith(fileName, ".ICN.txt")) {
    elementName = fileName.substr(0, fileName.size() - 4);
    return pixelArtToElement(text, endsWith(fileName, ".BTN.txt") ? kPixelArtButton : kPixelArtIcon, element,
                             err);
  }
  if (endsWith(fileName, ".VOC.txt")) {
    elementName = fileName.substr(0, fileName.size() - 4);
    EffectRecipe recipe;
    if (parseEffectRecipe(text, recipe, err) != 0) {
      return -1;
    }
    std::vector<int8_t> samples;
    synthesiseEffect(recipe, samples);
    writeVocFile(samples, recipe.rate, element);
    return 0;
  }
  if (endsWith(fileName, ".MID.txt")) {
    elementName = fileName.substr(0, fileName.size() - 4);
    Tune tune;
    if (parseTune(text, tune, err) != 0) {
      return -1;
    }
    writeTuneSmf(tune, element);
    // The size is only known once the file is written, so the limit is checked after writeTuneSmf.
    if (element.size() > kTuneMaxBytes) {
      err = "the tune makes " + std::to_string(element.size()) + " bytes, more than the " +
            std::to_string(kTuneMaxBytes) + " the program reads";
      return -1;
    }
    return 0;
  }
  element.assign(text.begin(), text.end());
  return 0;
}

// Each source is converted as soon as it is read; the first failure prints its message and stops
// the build.
int buildLibrary(const char* outPath, const std::vector<std::string>& folders) {
  std::vector<Source> sources;
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::vector<std::string> names;
    // With an error_code the iterator sets ec instead of throwing; ec is checked once the loop
    // ends.
    for (const fs::directory_entry& e : fs::directory_iterator(folder, ec)) {
      std::string name = e.path().filename().string();
      if (!name.empty() && name[0] != '.' && e.is_regular_file(ec)) {
        names.push_back(name);
      }
    }
    if (ec) {
      std::fprintf(stderr, "rscbuild: can't read the folder %s\n", folder.c_str());
      return -1;
    }
    for (const std::string& name : names) {
      Source s;
      s.path = (fs::path(folder) / name).string();
      std::ifstream in(s.path, std::ios::binary);
      std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Reaching the end of the file is normal; any other failure is a read error.
      if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "rscbuild: can't read %s\n", s.path.c_str());
        return -1;
      }
      std::string err;
      if (convertSource(name, text, s.element, s.data, err) != 0) {
        std::fprintf(stderr, "rscbuild: %s: %s\n", s.path.c_str(), err.c_str());
        return -1;
      }
      if (s.element.size() > static_cast<size_t>(kRscNameMax)) {
        std::fprintf(stderr, "rscbuild: %s: the element name %s is longer than %d characters\n",
                     s.path.c_str(), s.element.c_str(), kRscNameMax);
        return -1;
      }
      // Duplicates are found without regard to case across every folder, so "A.BTN" and "a.btn"
      // clash.
      for (const Source& other : sources) {
        if (strcasecmp(other.element.c_str(), s.element.c_str()) == 0) {
          std::fprintf(stderr, "rscbuild: %s and %s both make the element %s\n", other.path.c_str(),
                       s.path.c_str(), s.element.c_str());
          return -1;
        }
      }
      sources.push_back(std::move(s));
    }
  }
  // Sorted by character codes, case-sensitive, so upper-case names come before lower-case ones.
  std::sort(sources.begin(), sources.end(),
            [](const Source& a, const Source& b) { return a.element < b.element; });
  std::vector<RscElement> elements;
  // The entries point into the sources' strings and bytes, so sources must stay unchanged until
  // rscWriteLibrary returns.
  for (const Source& s : sources) {
    elements.push_back({s.element.c_str(), s.data.data(), s.data.size()});
  }
  return rscWriteLibrary(outPath, elements.data(), static_cast<int>(elements.size())) == 0 ? 0 : -1;
}

// Opening a share link in the page: its files become samples of this visit (in the installation's samples
// folder, in memory), so that the program loads the simulation as it loads any, with the same readers and
// the same messages, and a save goes to the working folder like any other.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "platform/web/share_bundle.h"

namespace {

int writeFile(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) {
    return -1;
  }
  size_t wrote = size > 0 ? std::fwrite(data, 1, size, f) : 0;
  return std::fclose(f) == 0 && wrote == size ? 0 : -1;
}

char sharedName[13];

}  // namespace

extern "C" {

// Puts the files of a link's block (decompressed) into folder. Returns the simulation's name (without
// .ZOA) for the program to load. A block that is not one goes in whole as SHARED.ZOA: the program's
// reader then refuses it with its message for a damaged simulation file.
EMSCRIPTEN_KEEPALIVE const char* zoaWebShareInstall(const uint8_t* block, int size, const char* folder) {
  ShareFile files[kShareMaxFiles];
  int count = size >= 0 ? shareBundleRead(block, static_cast<size_t>(size), files) : -1;
  std::string dir(folder);
  if (count < 0) {
    writeFile(dir + "/SHARED.ZOA", block, size > 0 ? static_cast<size_t>(size) : 0);
    std::snprintf(sharedName, sizeof sharedName, "SHARED");
    return sharedName;
  }
  for (int i = 0; i < count; i++) {
    writeFile(dir + "/" + files[i].name, files[i].data, files[i].size);
  }
  std::snprintf(sharedName, sizeof sharedName, "%.*s", static_cast<int>(std::string(files[0].name).size() - 4),
                files[0].name);
  return sharedName;
}

}  // extern "C"

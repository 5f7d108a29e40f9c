// A private working folder for the fuzz targets, and files written into it.
#include "fuzz/fuzz_files.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Holds the folder's path once mkdtemp has filled in its XXXXXX part; while it is still empty, no
// folder has been made, which both fuzzEnterTempFolder and removeFolder test.
char folder[64];

void removeFolder() {
  if (folder[0] == 0) {
    return;
  }
  if (DIR* dir = opendir(folder)) {
    while (dirent* entry = readdir(dir)) {
      // Skips the "." and ".." entries, so that only the files directly inside the folder are
      // unlinked before rmdir removes the folder itself.
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        std::string path = std::string(folder) + "/" + entry->d_name;
        unlink(path.c_str());
      }
    }
    closedir(dir);
  }
  rmdir(folder);
}

}  // namespace

void fuzzEnterTempFolder() {
  // Runs only once per process: later calls return here, so the folder is made and removeFolder is
  // registered with atexit only once.
  if (folder[0] != 0) {
    return;
  }
  std::snprintf(folder, sizeof folder, "/tmp/zoafuzz.XXXXXX");
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) {
    std::perror("fuzz: cannot make a temporary folder");
    std::abort();
  }
  std::atexit(removeFolder);
}

int fuzzWriteFile(const char* name, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(name, "wb");
  if (f == nullptr) {
    return -1;
  }
  // An empty input calls no fwrite and writes an empty file.
  size_t written = size > 0 ? std::fwrite(data, 1, size, f) : 0;
  // A failed fclose counts as a failure too, because buffered bytes reach the file only when it is
  // closed.
  int failed = std::fclose(f) != 0 || written != size;
  return failed ? -1 : 0;
}

void fuzzRemoveFile(const char* name) {
  unlink(name);
}

// Example: "aXbX" split at "X" gives "a", "b" and "". Input without the marker gives one part
// holding all of it, so there is always at least one part.
std::vector<std::string> fuzzSplit(const uint8_t* data, size_t size, const std::string& marker) {
  std::vector<std::string> parts;
  std::string all(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  for (;;) {
    size_t at = all.find(marker, start);
    if (at == std::string::npos) {
      parts.push_back(all.substr(start));
      return parts;
    }
    parts.push_back(all.substr(start, at - start));
    start = at + marker.size();
  }
}

// Finding the resource library and the sample simulations: current directory, then the installation.
#include "persist/install_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

int isRegularFile(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode) ? 1 : 0;
}

int isDirectory(const char* path) {
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? 1 : 0;
}

// The directory holding the running executable, or "" when it cannot be told.
void executableDirectory(char* dir, int dirSize) {
  dir[0] = 0;
  char exe[1024];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  if (n <= 0) {
    return;
  }
  exe[n] = 0;
  char* slash = std::strrchr(exe, '/');
  if (slash == nullptr) {
    return;
  }
  *slash = 0;
  size_t length = static_cast<size_t>(slash - exe);
  if (length + 1 > static_cast<size_t>(dirSize)) {
    return;  // a folder too long to name: look elsewhere rather than in a cut-off path
  }
  std::memcpy(dir, exe, length + 1);
}

// 1 when the running executable lies in the build tree it was built in. Only such a program uses the build
// tree's copies: an installed one must never pick up the files of a tree it was once built from.
int runsFromBuildTree() {
#ifdef ZOA_BUILD_DATA_DIR
  char exeDir[1024];
  executableDirectory(exeDir, sizeof exeDir);
  char tree[PATH_MAX];
  if (exeDir[0] == 0 || realpath(ZOA_BUILD_DATA_DIR, tree) == nullptr) {
    return 0;
  }
  size_t n = std::strlen(tree);
  return std::strncmp(exeDir, tree, n) == 0 && (exeDir[n] == '/' || exeDir[n] == 0) ? 1 : 0;
#else
  return 0;
#endif
}

// The installation directories, most specific first. ZOATRIX_DATA, when set, is the only one (so that a
// test can show the program without its installed files).
int installationDirectories(char dirs[][1024], int capacity) {
  int count = 0;
  const char* data = std::getenv("ZOATRIX_DATA");
  if (data != nullptr) {
    std::snprintf(dirs[count++], 1024, "%s", data);
    return count;
  }
  char exeDir[1000];  // leaves room for "/../share/zoatrix" in a 1024-byte entry
  executableDirectory(exeDir, sizeof exeDir);
  if (exeDir[0] != 0 && count + 2 <= capacity) {
    std::snprintf(dirs[count++], 1024, "%s", exeDir);
    std::snprintf(dirs[count++], 1024, "%s/../share/zoatrix", exeDir);
  }
#ifdef ZOA_INSTALL_DATA_DIR
  if (count < capacity) {
    std::snprintf(dirs[count++], 1024, "%s", ZOA_INSTALL_DATA_DIR);
  }
#endif
#ifdef ZOA_BUILD_DATA_DIR
  if (count < capacity && runsFromBuildTree()) {
    std::snprintf(dirs[count++], 1024, "%s", ZOA_BUILD_DATA_DIR);
  }
#endif
  return count;
}

}  // namespace

int findResourceLibrary(char* path, int pathSize) {
  std::snprintf(path, static_cast<size_t>(pathSize), "%s", kResourceLibraryName);
  if (isRegularFile(kResourceLibraryName)) {
    return 0;
  }
  char dirs[6][1024];
  int count = installationDirectories(dirs, 6);
  char candidate[1100];
  for (int i = 0; i < count; i++) {
    const char* dir = dirs[i];
    std::snprintf(candidate, sizeof candidate, "%.1023s/%s", dir, kResourceLibraryName);
    if (isRegularFile(candidate) && static_cast<int>(std::strlen(candidate)) < pathSize) {
      std::snprintf(path, static_cast<size_t>(pathSize), "%s", candidate);
      return 0;
    }
  }
  return -1;
}

int findSampleDirectory(char* dir, int dirSize) {
  dir[0] = 0;
  char dirs[6][1024];
  int count = installationDirectories(dirs, 6);
  char candidate[1100];
  for (int i = 0; i < count; i++) {
    const char* base = dirs[i];
    std::snprintf(candidate, sizeof candidate, "%.1023s/samples", base);
    // A samples folder counts only when it holds the demonstration: the build tree's samples folder
    // holds just the recorded animation.
    char demo[1200];
    std::snprintf(demo, sizeof demo, "%s/DEMO.ZOA", candidate);
    if (isDirectory(candidate) && isRegularFile(demo) && static_cast<int>(std::strlen(candidate)) < dirSize) {
      std::snprintf(dir, static_cast<size_t>(dirSize), "%s", candidate);
      return 0;
    }
  }
#ifdef ZOA_SOURCE_SAMPLES_DIR
  if (std::getenv("ZOATRIX_DATA") == nullptr && runsFromBuildTree() && isDirectory(ZOA_SOURCE_SAMPLES_DIR)) {
    std::snprintf(dir, static_cast<size_t>(dirSize), "%s", ZOA_SOURCE_SAMPLES_DIR);
    return 0;
  }
#endif
  return -1;
}

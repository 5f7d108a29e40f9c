// File names of simulations and species: the short-name rule and the case-blind lookup of files.
#include "persist/file_names.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

// Always "" or a folder ending in '/', as setSampleDirectory stores it, so a file name can be
// appended directly; lookUp searches it after the current directory.
char sampleDirectory[kMaxPathLength] = "";
// The last file findDataFile was asked for, and the path it found ("" when none), for messages.
char lastName[kMaxPathLength] = "";
// snprintf cuts a longer extension to 7 characters here, so a message shows at most that many.
char lastExtension[8] = "";
char lastFound[kMaxPathLength] = "";
// While 1 and a sample directory is set, lookUp skips the current directory and describeLastLookup
// names only the sample directory.
int samplesOnly = 0;

int upperAscii(int c) {
  if (c >= 'a' && c <= 'z') {
    return c - 'a' + 'A';
  }
  return c;
}

int isNameCharacter(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
    return 1;
  }
  // The c != 0 test is needed because strchr also finds the terminating zero, which would
  // otherwise count as a name character.
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// 1 when the n bytes at a equal the n bytes at b, letters compared without regard to case.
int sameIgnoringCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; i++) {
    if (upperAscii(static_cast<unsigned char>(a[i])) != upperAscii(static_cast<unsigned char>(b[i]))) {
      return 0;
    }
  }
  return 1;
}

// 1 when a directory entry is name.ext, case ignored.
int entryMatches(const char* entry, const char* name, const char* ext) {
  size_t nameLength = std::strlen(name);
  size_t extLength = std::strlen(ext);
  // The length test and the dot position make the entry exactly name, dot, ext: for "DEMO" and
  // "ZOA" only an 8-character entry with '.' at index 4 passes, so "DEMO.ZOA.BAK" is refused.
  if (std::strlen(entry) != nameLength + 1 + extLength || entry[nameLength] != '.') {
    return 0;
  }
  return sameIgnoringCase(entry, name, nameLength) &&
         sameIgnoringCase(entry + nameLength + 1, ext, extLength);
}

int isRegularFile(const char* dir, const char* entry) {
  char path[kMaxPathLength];
  int n = std::snprintf(path, sizeof path, "%s%s", dir, entry);
  if (n < 0 || n >= static_cast<int>(sizeof path)) {
    return 0;
  }
  struct stat info;
  return stat(path, &info) == 0 && S_ISREG(info.st_mode);
}

// Rank of a matching directory entry: 2 spelled exactly as asked, 1 name part spelled as asked, 0 otherwise.
int matchRank(const char* entry, const char* name, const char* ext) {
  // Only entries already accepted by entryMatches come here, so the extension starts right after
  // the dot. Asked "Demo", "zoa": "Demo.zoa" ranks 2, "Demo.ZOA" 1, "DEMO.zoa" 0.
  int nameLength = static_cast<int>(std::strlen(name));
  if (std::strncmp(entry, name, nameLength) != 0) {
    return 0;
  }
  return std::strcmp(entry + nameLength + 1, ext) == 0 ? 2 : 1;
}

// Searches dir ("" for the current directory, else ending in '/') for name.ext; the best entry goes to best.
int searchDirectory(const char* dir, const char* name, const char* ext, char* best, int bestSize) {
  // The stat path is dir plus the entry, so "" yields a path relative to the current directory.
  DIR* d = opendir(dir[0] != 0 ? dir : ".");
  if (d == nullptr) {
    return -1;
  }
  int bestRank = -1;
  best[0] = 0;
  for (struct dirent* e = readdir(d); e != nullptr; e = readdir(d)) {
    const char* entry = e->d_name;
    // An entry too long for best is skipped rather than stored cut off.
    if (static_cast<int>(std::strlen(entry)) >= bestSize) {
      continue;
    }
    if (!entryMatches(entry, name, ext)) {
      continue;
    }
    if (!isRegularFile(dir, entry)) {
      continue;
    }
    int rank = matchRank(entry, name, ext);
    // bestRank starts at -1, so the first match is always taken; equal ranks go to the smaller
    // name by character code, so the choice does not depend on readdir's order.
    if (rank > bestRank || (rank == bestRank && std::strcmp(entry, best) < 0)) {
      bestRank = rank;
      std::snprintf(best, bestSize, "%s", entry);
    }
  }
  closedir(d);
  return bestRank >= 0 ? 0 : -1;
}

// Finds name.ext in dir ("" or ending in '/') and writes dir and the entry into path; 0, or -1.
int findInDirectory(const char* dir, const char* name, const char* ext, char* path, int pathSize) {
  char entry[kMaxPathLength];
  if (searchDirectory(dir, name, ext, entry, sizeof entry) != 0) {
    return -1;
  }
  // A file that is found but whose full path does not fit in path still gives -1.
  int n = std::snprintf(path, pathSize, "%s%s", dir, entry);
  return n >= 0 && n < pathSize ? 0 : -1;
}

}  // namespace

int isShortFileName(const char* name) {
  if (name == nullptr || name[0] == 0) {
    return 0;
  }
  int n = 0;
  for (; name[n] != 0; n++) {
    // The check fails at n == 8, so a ninth character (as in "ABCDEFGHI") rejects the name.
    if (n >= kMaxFileNameLength || !isNameCharacter(static_cast<unsigned char>(name[n]))) {
      return 0;
    }
  }
  return 1;
}

namespace {

int lookUp(const char* name, const char* ext, char* path, int pathSize) {
  if (!isShortFileName(name)) {
    return -1;
  }
  if (sampleDirectory[0] == 0) {
    return findInDirectory("", name, ext, path, pathSize);
  }
  // Without samplesOnly, a file in the current directory shadows the sample of the same name in
  // any spelling.
  if (!samplesOnly && findInDirectory("", name, ext, path, pathSize) == 0) {
    return 0;
  }
  return findInDirectory(sampleDirectory, name, ext, path, pathSize);
}

}  // namespace

void noteLookup(const char* name, const char* ext) {
  // A null name is recorded as "", which isShortFileName refuses, so the message reports an
  // invalid name.
  std::snprintf(lastName, sizeof lastName, "%s", name != nullptr ? name : "");
  std::snprintf(lastExtension, sizeof lastExtension, "%s", ext);
  // Cleared so that a failed lookup never reports the file found by an earlier one.
  lastFound[0] = 0;
}

int findDataFile(const char* name, const char* ext, char* path, int pathSize) {
  noteLookup(name, ext);
  int result = lookUp(name, ext, path, pathSize);
  if (result == 0) {
    std::snprintf(lastFound, sizeof lastFound, "%s", path);
  }
  return result;
}

void describeLastLookup(char* text, int size) {
  char cwd[kMaxPathLength] = ".";
  if (getcwd(cwd, sizeof cwd) == nullptr) {
    std::snprintf(cwd, sizeof cwd, ".");
  }
  if (lastFound[0] != 0) {
    // A relative path is prefixed with the working directory: "DEMO.ZOA" in /tmp gives
    // "/tmp/DEMO.ZOA"; an absolute path is kept as it is.
    std::snprintf(text, static_cast<size_t>(size), "%s%s%s", lastFound[0] == '/' ? "" : cwd,
                  lastFound[0] == '/' ? "" : "/", lastFound);
  } else if (!isShortFileName(lastName)) {
    std::snprintf(text, static_cast<size_t>(size),
                  "%s: not a valid name (1 to 8 letters, digits or ! # $ %% & ' ( ) - @ ^ _ ` { } ~)",
                  lastName);
  } else if (sampleDirectory[0] == 0 || (samplesOnly && sampleDirectory[0] != 0)) {
    std::snprintf(text, static_cast<size_t>(size), "%s.%s (in any case) is not in %s", lastName,
                  lastExtension, sampleDirectory[0] != 0 ? sampleDirectory : cwd);
  } else {
    std::snprintf(text, static_cast<size_t>(size), "%s.%s (in any case) is neither in %s nor in %s", lastName,
                  lastExtension, cwd, sampleDirectory);
  }
}

int chooseSaveName(const char* name, const char* ext, char* path, int pathSize) {
  if (!isShortFileName(name)) {
    return -1;
  }
  // An existing file in any spelling keeps its spelling, so saving replaces it instead of adding a
  // second file that differs only in case.
  if (findInDirectory("", name, ext, path, pathSize) == 0) {
    return 0;
  }
  int n = std::snprintf(path, pathSize, "%s.%s", name, ext);
  if (n < 0 || n >= pathSize) {
    return -1;
  }
  // A new file is named in upper case, extension included: "demo", "zoa" gives "DEMO.ZOA".
  for (int i = 0; path[i] != 0; i++) {
    path[i] = static_cast<char>(upperAscii(static_cast<unsigned char>(path[i])));
  }
  return 0;
}

int currentDirectoryHolds(const char* name, const char* ext) {
  char entry[kMaxPathLength];
  return searchDirectory("", name, ext, entry, sizeof entry) == 0 ? 1 : 0;
}

void setSampleDirectory(const char* dir) {
  if (dir == nullptr || dir[0] == 0) {
    sampleDirectory[0] = 0;
    return;
  }
  size_t n = std::strlen(dir);
  // The 2 bytes leave room for an added '/' and the zero; dir is non-empty here, so dir[n - 1]
  // below is valid.
  if (n + 2 > sizeof sampleDirectory) {
    sampleDirectory[0] = 0;
    return;
  }
  std::snprintf(sampleDirectory, sizeof sampleDirectory, "%s%s", dir, dir[n - 1] == '/' ? "" : "/");
}

const char* sampleDirectoryPath() {
  return sampleDirectory;
}

void setSamplesOnly(int on) {
  samplesOnly = on != 0 ? 1 : 0;
}

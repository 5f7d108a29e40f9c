// Finding, creating and entering the menu start's working folder.
#include "shell/home_folder.h"

#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A null pointer (an unset variable) counts as not absolute, so the caller falls through to the
// next choice.
int isAbsolute(const char* path) {
  return path != nullptr && path[0] == '/';
}

// mkdir -p: every missing folder on the way is made with the given mode; an existing one must be a folder.
int makeFolders(char* path, mode_t mode) {
  // Starts after the leading '/' and cuts the string at each '/' and at its end, so that "/a/b"
  // checks "/a" and then "/a/b"; path must be absolute and writable, and it is restored before any
  // return.
  for (char* p = path + 1;; p++) {
    if (*p != '/' && *p != 0) {
      continue;
    }
    char saved = *p;
    *p = 0;
    struct stat info;
    int ok = 1;
    if (stat(path, &info) != 0) {
      // EEXIST is accepted because a folder made by someone else between the stat and the mkdir is
      // as good as one made here.
      ok = mkdir(path, mode) == 0 || errno == EEXIST;
    } else if (!S_ISDIR(info.st_mode)) {
      // ENOTDIR is set so that the caller's strerror names the reason the stat could not give.
      errno = ENOTDIR;
      ok = 0;
    }
    *p = saved;
    if (!ok) {
      return -1;
    }
    if (saved == 0) {
      return 0;
    }
  }
}

}  // namespace

// Picks an absolute XDG_DATA_HOME, else HOME, else the password entry's home folder; when none of
// them is absolute, the path is left empty and -1 is returned.
int homeFolderPath(char* path, int pathSize) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  int n;
  // A relative XDG_DATA_HOME is invalid by the base directory rules and is ignored.
  if (isAbsolute(dataHome)) {
    n = std::snprintf(path, static_cast<size_t>(pathSize), "%s/zoatrix", dataHome);
  } else {
    const char* home = std::getenv("HOME");
    if (!isAbsolute(home)) {
      struct passwd* entry = getpwuid(getuid());
      home = entry != nullptr ? entry->pw_dir : nullptr;
    }
    if (!isAbsolute(home)) {
      path[0] = 0;
      return -1;
    }
    n = std::snprintf(path, static_cast<size_t>(pathSize), "%s/.local/share/zoatrix", home);
  }
  // snprintf answers the length it wanted to write, so n >= pathSize means the path was cut short
  // and is refused.
  return n > 0 && n < pathSize ? 0 : -1;
}

int enterHomeFolder(const char* programName) {
  char path[4096];
  if (homeFolderPath(path, sizeof path) != 0) {
    std::fprintf(stderr, "%s: --home: no home folder is known (set HOME or XDG_DATA_HOME)\n", programName);
    return -1;
  }
  // Folders made on the way are given mode 0700, and the program then works inside the last one.
  if (makeFolders(path, 0700) != 0 || chdir(path) != 0) {
    std::fprintf(stderr, "%s: cannot work in the folder %s: %s\n", programName, path, std::strerror(errno));
    return -1;
  }
  return 0;
}

namespace {

constexpr char kSimulationSuffix[] = ".zoa";

int endsWithSimulationSuffix(const char* text) {
  size_t n = std::strlen(text);
  size_t s = sizeof kSimulationSuffix - 1;
  // The name must be longer than the suffix, so ".zoa" alone does not count; the comparison
  // ignores case, so "LIFE.ZOA" matches too.
  return n > s && strcasecmp(text + n - s, kSimulationSuffix) == 0;
}

}  // namespace

// 1 when the last part of the path ends in ".zoa"; 0 for a word with no slash, which is not taken
// as a file; -1 with a message when it has a slash but not the suffix, since any path is meant as
// a file.
int isSimulationFileArgument(const char* programName, const char* argument) {
  const char* slash = std::strrchr(argument, '/');
  if (endsWithSimulationSuffix(slash != nullptr ? slash + 1 : argument)) {
    return 1;
  }
  if (slash == nullptr) {
    return 0;
  }
  std::fprintf(stderr, "%s: %s: not a simulation file (NAME.ZOA)\n", programName, argument);
  return -1;
}

int enterFileFolder(const char* programName, const char* argument, char* name, int nameSize) {
  const char* slash = std::strrchr(argument, '/');
  const char* file = slash != nullptr ? slash + 1 : argument;
  // The name is the file part without its last four characters, so "dir/LIFE.ZOA" gives "LIFE";
  // this relies on isSimulationFileArgument having answered 1.
  std::snprintf(name, static_cast<size_t>(nameSize), "%.*s", static_cast<int>(std::strlen(file) - 4), file);
  // The file named is the one loaded: a missing one is not replaced by a sample of the same name.
  struct stat info;
  if (stat(argument, &info) != 0) {
    std::fprintf(stderr, "%s: %s: %s\n", programName, argument, std::strerror(errno));
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    std::fprintf(stderr, "%s: %s: not a regular file\n", programName, argument);
    return -1;
  }
  // With no slash the file already lies in the current folder, so there is nothing to enter.
  if (slash == nullptr) {
    return 0;
  }
  char folder[4096];
  // For "a/b/LIFE.ZOA" the folder is "a/b", the characters up to the last slash.
  int length = slash == argument ? 1 : static_cast<int>(slash - argument);  // "/NAME.ZOA" lies in "/"
  if (length >= static_cast<int>(sizeof folder)) {
    std::fprintf(stderr, "%s: cannot work in the folder of %s: the path is too long\n", programName,
                 argument);
    return -1;
  }
  std::snprintf(folder, sizeof folder, "%.*s", length, argument);
  if (chdir(folder) != 0) {
    std::fprintf(stderr, "%s: cannot work in the folder %s: %s\n", programName, folder, std::strerror(errno));
    return -1;
  }
  return 0;
}

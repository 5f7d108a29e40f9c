// Replacing a file so that a failed save never destroys the previous file.
#include "persist/safe_write.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kTempPrefix[] = ".zoatrix-save-";
constexpr char kTempSuffix[] = ".tmp";
constexpr int kHostKeep = 40;      // characters of the host name kept in a temporary name
constexpr int kFolderRoom = 4096;  // the longest folder a file is saved into

int tempCounter = 0;

// This machine's name as it goes into temporary names: at most kHostKeep characters, letters, digits, '-'
// and '.' only, "localhost" when there is none.
void hostName(char* host, int size) {
  char raw[256] = "";
  if (gethostname(raw, sizeof raw - 1) != 0 || raw[0] == 0) {
    std::snprintf(raw, sizeof raw, "localhost");
  }
  int n = 0;
  for (int i = 0; raw[i] != 0 && n < size - 1 && n < kHostKeep; i++) {
    char c = raw[i];
    int plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    host[n++] = plain ? c : '_';
  }
  host[n] = 0;
}

// The length of the folder part of name ("" for a plain name: the current directory), its last '/' included.
int folderLength(const char* name) {
  const char* slash = std::strrchr(name, '/');
  return slash != nullptr ? static_cast<int>(slash - name) + 1 : 0;
}

// Opens a fresh temporary file in the folder of name (the rename must not cross file systems); its name
// starts with a dot so that no file list ever shows it. Its process and machine are in the name, so that a
// later save can tell a dead process's leftover from a living one's.
int openTemporary(const char* name, char* path, int pathSize, mode_t mode) {
  char host[kHostKeep + 1];
  hostName(host, sizeof host);
  const int folder = folderLength(name);
  if (folder >= pathSize) {
    return -1;
  }
  for (int attempt = 0; attempt < 100; attempt++) {
    std::memcpy(path, name, static_cast<size_t>(folder));
    if (saveTemporaryName(host, static_cast<long>(getpid()), tempCounter++, path + folder, pathSize - folder) != 0) {
      return -1;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  return -1;
}

int writeAll(int fd, const char* data, int length) {
  int done = 0;
  while (done < length) {
    ssize_t n = write(fd, data + done, static_cast<size_t>(length - done));
    if (n < 0 && errno == EINTR) {
      continue;
    }
    if (n <= 0) {
      return -1;
    }
    done += static_cast<int>(n);
  }
  return 0;
}

// The process id of a temporary save file of host, or 0 when name is none.
long temporaryOwner(const char* name, const char* host) {
  size_t prefix = sizeof kTempPrefix - 1;
  size_t hostLength = std::strlen(host);
  size_t length = std::strlen(name);
  size_t suffix = sizeof kTempSuffix - 1;
  if (length <= prefix + hostLength + suffix || std::strncmp(name, kTempPrefix, prefix) != 0 ||
      std::strncmp(name + prefix, host, hostLength) != 0 || name[prefix + hostLength] != '-' ||
      std::strcmp(name + length - suffix, kTempSuffix) != 0) {
    return 0;
  }
  // PID-COUNT, both decimal.
  const char* p = name + prefix + hostLength + 1;
  char* end = nullptr;
  long pid = std::strtol(p, &end, 10);
  if (end == p || *end != '-' || pid <= 0) {
    return 0;
  }
  p = end + 1;
  std::strtol(p, &end, 10);
  if (end == p || end != name + length - suffix) {
    return 0;
  }
  return pid;
}

// The rename itself reaches the disk with the folder's entry; a failure here leaves a complete file of either
// version, so it is not reported.
void syncFolder(const char* name) {
  char folder[kFolderRoom];
  const int length = folderLength(name);
  if (length >= static_cast<int>(sizeof folder)) {
    return;
  }
  std::snprintf(folder, sizeof folder, "%.*s", length, name);
  int fd = open(length > 0 ? folder : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

int saveTemporaryName(const char* host, long pid, int count, char* path, int pathSize) {
  int n = std::snprintf(path, static_cast<size_t>(pathSize), "%s%s-%ld-%d%s", kTempPrefix, host, pid, count,
                        kTempSuffix);
  return n > 0 && n < pathSize ? 0 : -1;
}

int removeDeadSaveTemporaries() {
  return removeDeadSaveTemporariesIn(".");
}

int removeDeadSaveTemporariesIn(const char* folder) {
  char host[kHostKeep + 1];
  hostName(host, sizeof host);
  DIR* dir = opendir(folder);
  if (dir == nullptr) {
    return 0;
  }
  char path[kFolderRoom + 256];
  int removed = 0;
  for (struct dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
    long pid = temporaryOwner(entry->d_name, host);
    if (pid == 0 || pid == static_cast<long>(getpid())) {
      continue;
    }
    // Only a plain file of this user, whose process is gone: kill answers ESRCH only for a process that
    // does not exist (a living one of another user answers EPERM, and stays).
    struct stat info;
    int n = std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
    if (n < 0 || n >= static_cast<int>(sizeof path) || lstat(path, &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != getuid()) {
      continue;
    }
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH && unlink(path) == 0) {
      removed++;
    }
  }
  closedir(dir);
  return removed;
}

int replaceFile(const char* name, const char* data, int length) {
  const int folder = folderLength(name);
  if (folder == 0) {
    removeDeadSaveTemporaries();
  } else if (folder < kFolderRoom) {
    char where[kFolderRoom];
    std::snprintf(where, sizeof where, "%.*s", folder, name);
    removeDeadSaveTemporariesIn(where);
  }
  // The permissions of the file replaced; a new file gets those of any new file (0666 less the umask).
  mode_t mode = 0666;
  struct stat old;
  int keepMode = stat(name, &old) == 0 && S_ISREG(old.st_mode);
  if (keepMode) {
    mode = old.st_mode & 0777;
  }
  char temp[kFolderRoom + 128];
  int fd = openTemporary(name, temp, sizeof temp, mode);
  if (fd < 0) {
    return -1;
  }
  // The mode given to open is cut by the umask: set it exactly (a private file is created private already).
  int failed = keepMode && fchmod(fd, mode) != 0;
  failed = failed || writeAll(fd, data, length) != 0 || fsync(fd) != 0;
  if (close(fd) != 0) {
    failed = 1;
  }
  if (!failed && rename(temp, name) != 0) {
    failed = 1;
  }
  if (failed) {
    unlink(temp);
    return -1;
  }
  syncFolder(name);
  return 0;
}

// Replacing a file in the current directory so that a failed save never destroys the previous file.
#include "persist/safe_write.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

int tempCounter = 0;

// Opens a fresh temporary file in the folder of name (the rename must not cross file systems); its name
// starts with a dot so that no file list ever shows it.
int openTemporary(const char* name, char* path, int pathSize) {
  const char* slash = std::strrchr(name, '/');
  const int folder = slash != nullptr ? static_cast<int>(slash - name) + 1 : 0;
  for (int attempt = 0; attempt < 100; attempt++) {
    int n = std::snprintf(path, pathSize, "%.*s.zoatrix-save-%ld-%d.tmp", folder, name,
                          static_cast<long>(getpid()), tempCounter++);
    if (n < 0 || n >= pathSize) {
      return -1;
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL, 0666);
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

// The rename itself reaches the disk with the folder's entry; a failure here leaves a complete file of either
// version, so it is not reported.
void syncFolder(const char* name) {
  char folder[4200];
  const char* slash = std::strrchr(name, '/');
  int n = slash != nullptr
              ? std::snprintf(folder, sizeof folder, "%.*s", static_cast<int>(slash - name) + 1, name)
              : std::snprintf(folder, sizeof folder, ".");
  if (n < 0 || n >= static_cast<int>(sizeof folder)) {
    return;
  }
  int fd = open(folder, O_RDONLY | O_DIRECTORY);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

}  // namespace

int replaceFile(const char* name, const char* data, int length) {
  char temp[4200];
  int fd = openTemporary(name, temp, sizeof temp);
  if (fd < 0) {
    return -1;
  }
  int failed = writeAll(fd, data, length) != 0 || fsync(fd) != 0;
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

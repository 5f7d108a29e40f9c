// Replacing a file in the current directory so that a failed save never destroys the previous file.
#include "persist/safe_write.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace {

int tempCounter = 0;

// Opens a fresh temporary file; its name starts with a dot so that no file list ever shows it.
int openTemporary(char* path, int pathSize) {
  for (int attempt = 0; attempt < 100; attempt++) {
    std::snprintf(path, pathSize, ".zoatrix-save-%ld-%d.tmp", static_cast<long>(getpid()), tempCounter++);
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

}  // namespace

int replaceFile(const char* name, const char* data, int length) {
  char temp[64];
  int fd = openTemporary(temp, sizeof temp);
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
  return 0;
}

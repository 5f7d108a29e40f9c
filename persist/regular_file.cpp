// Opening a file named by the user for reading, only when it is an ordinary file.
#include "persist/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

std::FILE* openRegularFile(const char* path, const char** why) {
  const char* ignored = nullptr;
  const char** reason = why != nullptr ? why : &ignored;
  // O_NONBLOCK: opening a FIFO must not wait for a writer; it is refused below in any case.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return nullptr;
  }
  struct stat info;
  if (fstat(fd, &info) != 0) {
    *reason = std::strerror(errno);
    close(fd);
    return nullptr;
  }
  if (!S_ISREG(info.st_mode)) {
    *reason = "not a regular file";
    close(fd);
    return nullptr;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) {
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  }
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    *reason = std::strerror(errno);
    close(fd);
  }
  return file;
}

long long openFileSize(std::FILE* file) {
  struct stat info;
  if (file == nullptr || fstat(fileno(file), &info) != 0) {
    return -1;
  }
  return static_cast<long long>(info.st_size);
}

// Output files of the tools, written into a temporary file and renamed over the target when complete.
#include "persist/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// Sequence number in temporary names: the pid keeps processes apart and this counter keeps one
// process's files apart, so it advances on every attempt.
int counter = 0;

}  // namespace

std::FILE* openOutput(OutputFile* out, const char* path) {
  out->path = path;
  out->temporary.clear();
  out->file = nullptr;
  out->why = "";
  struct stat old;
  int exists = stat(path, &old) == 0;
  // Such a target gets no temporary file, so commitOutput does nothing and closeOutput skips
  // fsync.
  if (exists && !S_ISREG(old.st_mode)) {
    out->file = std::fopen(path, "w");
    if (out->file == nullptr) {
      out->why = std::strerror(errno);
    }
    return out->file;
  }
  // ".NAME.PID-N.tmp" beside the target: hidden, and unlike any other process's.
  std::string folder;
  std::string name = path;
  size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    folder = name.substr(0, slash + 1);
    name = name.substr(slash + 1);
  }
  // Permission bits of the file being replaced; a new file asks for 0666, which the umask reduces.
  mode_t mode = exists ? (old.st_mode & 0777) : 0666;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; attempt++) {
    out->temporary =
        folder + "." + name + "." + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
    fd = open(out->temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // On EEXIST the next counter value is tried, up to 100 times; any other error ends the
    // attempts.
    if (fd < 0 && errno != EEXIST) {
      break;
    }
  }
  if (fd < 0) {
    out->why = std::strerror(errno);
    out->temporary.clear();
    return nullptr;
  }
  if (exists) {
    fchmod(fd, mode);  // exactly the old file's permissions, whatever the umask
  }
  out->file = fdopen(fd, "w");
  if (out->file == nullptr) {
    out->why = std::strerror(errno);
    close(fd);
    unlink(out->temporary.c_str());
    out->temporary.clear();
  }
  return out->file;
}

int closeOutput(OutputFile* out) {
  if (out->file == nullptr) {
    return 0;
  }
  int failed = std::ferror(out->file) != 0;
  // errno is preset so that a stream error flagged earlier, which fflush need not report again,
  // still leaves a reason; error is read before fclose can change errno.
  errno = EIO;
  failed = std::fflush(out->file) != 0 || failed;
  if (!failed && !out->temporary.empty() && fsync(fileno(out->file)) != 0) {
    failed = 1;
  }
  int error = errno;
  failed = std::fclose(out->file) != 0 || failed;
  // Nulled so that a later abandonOutput does not close the stream a second time.
  out->file = nullptr;
  if (failed) {
    out->why = std::strerror(error != 0 ? error : EIO);
    if (!out->temporary.empty()) {
      unlink(out->temporary.c_str());
      out->temporary.clear();
    }
    return -1;
  }
  return 0;
}

int commitOutput(OutputFile* out) {
  if (out->temporary.empty()) {
    return 0;
  }
  // The temporary file lies in the target's folder, so the rename stays on one file system and
  // replaces the target in a single step.
  int failed = std::rename(out->temporary.c_str(), out->path.c_str()) != 0;
  if (failed) {
    out->why = std::strerror(errno);
    unlink(out->temporary.c_str());
  }
  // Cleared in both cases, so a later abandonOutput has nothing to remove.
  out->temporary.clear();
  return failed ? -1 : 0;
}

void abandonOutput(OutputFile* out) {
  if (out->file != nullptr) {
    std::fclose(out->file);
    out->file = nullptr;
  }
  if (!out->temporary.empty()) {
    unlink(out->temporary.c_str());
    out->temporary.clear();
  }
}

int finishOutput(OutputFile* out) {
  // commitOutput runs only after a successful close; a failed close has already removed the
  // temporary file.
  return closeOutput(out) != 0 || commitOutput(out) != 0 ? -1 : 0;
}

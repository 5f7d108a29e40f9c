// Reading the resource library: the directory is checked against the file, elements are read in bounds.
#include "platform/rsclib.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "persist/regular_file.h"

constexpr long kRscMaxFile = 64L * 1024 * 1024;  // a library is a few hundred kilobytes; refuse absurd files
constexpr int kRscHeader = 8;
constexpr int kRscEntry = 21;

struct RscLibrary {
  int open;
  std::vector<uint8_t> bytes;  // the whole file
  int count;
  long elementStart;  // of the open element, -1 when none
  long elementLength;
  long elementPos;
};
static RscLibrary library = {0, {}, 0, -1, 0, 0};

static uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int rscOpenLibrary(const char* path) {
  rscCloseLibrary();
  if (path == nullptr) {
    return -1;
  }
  FILE* f = openRegularFile(path, nullptr);  // not a FIFO, which would block the start
  if (f == nullptr) {
    return -1;
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[8192];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + n);
    if (static_cast<long>(bytes.size()) > kRscMaxFile) {
      std::fclose(f);
      return -1;
    }
  }
  int failed = std::ferror(f);
  std::fclose(f);
  if (failed || bytes.size() < kRscHeader || std::memcmp(bytes.data(), "ZRSC", 4) != 0 ||
      (bytes[4] | bytes[5] << 8) != 1) {
    return -1;
  }
  int count = bytes[6] | bytes[7] << 8;
  if (kRscHeader + static_cast<size_t>(count) * kRscEntry > bytes.size()) {
    return -1;  // truncated: the directory itself is not all there
  }
  library.bytes = std::move(bytes);
  library.count = count;
  library.open = 1;
  library.elementStart = -1;
  return 0;
}

void rscCloseLibrary() {
  library.open = 0;
  library.bytes.clear();
  library.bytes.shrink_to_fit();
  library.count = 0;
  library.elementStart = -1;
}

long rscOpenElement(const char* name) {
  library.elementStart = -1;
  if (!library.open || name == nullptr) {
    return -1;
  }
  long size = static_cast<long>(library.bytes.size());
  for (int i = 0; i < library.count; i++) {
    const uint8_t* e = library.bytes.data() + kRscHeader + i * kRscEntry;
    const char* entryName = reinterpret_cast<const char*>(e);
    if (std::memchr(entryName, 0, kRscNameMax + 1) == nullptr) {
      continue;  // an overlong name: no name can match it
    }
    if (strcasecmp(entryName, name) != 0) {
      continue;
    }
    long offset = static_cast<long>(le32(e + 13));
    long length = static_cast<long>(le32(e + 17));
    // Read short: only the part of the element that lies inside the file.
    if (offset > size) {
      offset = size;
    }
    if (length > size - offset) {
      length = size - offset;
    }
    library.elementStart = offset;
    library.elementLength = length;
    library.elementPos = 0;
    return length;
  }
  return -1;
}

size_t rscRead(void* buffer, size_t n) {
  if (!library.open || library.elementStart < 0 || buffer == nullptr) {
    return 0;
  }
  size_t left = static_cast<size_t>(library.elementLength - library.elementPos);
  if (n > left) {
    n = left;
  }
  std::memcpy(buffer, library.bytes.data() + library.elementStart + library.elementPos, n);
  library.elementPos += static_cast<long>(n);
  return n;
}

int rscElementCount() {
  return library.open ? library.count : 0;
}

int rscElementName(int index, char name[13]) {
  if (!library.open || index < 0 || index >= library.count) {
    return -1;
  }
  const char* entryName =
      reinterpret_cast<const char*>(library.bytes.data() + kRscHeader + index * kRscEntry);
  if (std::memchr(entryName, 0, kRscNameMax + 1) == nullptr) {
    return -1;
  }
  std::memcpy(name, entryName, kRscNameMax + 1);
  return 0;
}

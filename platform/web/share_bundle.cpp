// Reading the block of a share link (share_bundle.h). Every byte of it comes from a link: all is checked.
#include "platform/web/share_bundle.h"

#include <cstring>

namespace {

// NAME.EXT: one to eight upper-case letters, digits or _ - before .ZOA or .SPC.
int validName(const char* name, const char* ext) {
  // Reads the block front to back with one cursor, at. Every count is checked against the bytes
  // left (size - at) before anything is read. A block is accepted only if its last file ends
  // exactly at the block's end. The files' data point into the block, so they are valid only as
  // long as the block is.
  size_t n = std::strlen(name);
  if (n < 5 || n > 12 || std::strcmp(name + n - 4, ext) != 0) {
    return 0;
  }
  for (size_t i = 0; i + 4 < n; i++) {
    char c = name[i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-')) {
      return 0;
    }
  }
  return n - 4 <= 8 ? 1 : 0;
}

}  // namespace

int shareBundleRead(const uint8_t* block, size_t size, ShareFile* files) {
  if (block == nullptr || size < 5 || std::memcmp(block, "ZSH1", 4) != 0) {
    return -1;
  }
  int count = block[4];
  if (count < 1 || count > kShareMaxFiles) {
    return -1;
  }
  size_t at = 5;
  for (int i = 0; i < count; i++) {
    if (at >= size) {
      return -1;
    }
    size_t length = block[at++];
    if (length < 5 || length > 12 || size - at < length + 4) {
      return -1;
    }
    ShareFile& f = files[i];
    std::memcpy(f.name, block + at, length);
    f.name[length] = 0;
    at += length;
    // A strlen that differs from length means a zero byte inside the name.
    if (std::strlen(f.name) != length || !validName(f.name, i == 0 ? ".ZOA" : ".SPC")) {
      return -1;
    }
    // Index 0 ends in .ZOA, so it can never equal a species name; the search starts at 1.
    for (int j = 1; j < i; j++) {
      if (std::strcmp(files[j].name, f.name) == 0) {
        return -1;
      }
    }
    f.size = static_cast<uint32_t>(block[at]) | static_cast<uint32_t>(block[at + 1]) << 8 |
             static_cast<uint32_t>(block[at + 2]) << 16 | static_cast<uint32_t>(block[at + 3]) << 24;
    at += 4;
    if (f.size > kShareMaxFileBytes || size - at < f.size) {
      return -1;
    }
    f.data = block + at;
    at += f.size;
  }
  return at == size ? count : -1;
}

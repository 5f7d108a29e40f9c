// Writing a resource library (the format is described in rsclib.h): used by tools/rscbuild and the tests.
#include <strings.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/rsclib.h"

// Low byte first: 0x1234 becomes 34 12.
static void put16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(static_cast<uint8_t>(v & 0xFF));
  out.push_back(static_cast<uint8_t>(v >> 8 & 0xFF));
}

static void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; i++) {
    out.push_back(static_cast<uint8_t>(v >> (8 * i) & 0xFF));
  }
}

// Every element is checked before any byte is built, so a refused library leaves no file behind.
int rscWriteLibrary(const char* path, const RscElement* elements, int count) {
  if (count < 0 || count > 65535) {
    std::fprintf(stderr, "%s: a library holds at most 65535 elements\n", path);
    return -1;
  }
  // 8 header bytes plus 21 per entry: with 3 elements the data starts at 71.
  size_t dataStart = 8 + static_cast<size_t>(count) * 21;
  size_t total = dataStart;
  for (int i = 0; i < count; i++) {
    const char* name = elements[i].name;
    // A null name counts as empty and is refused.
    size_t len = name != nullptr ? std::strlen(name) : 0;
    if (len == 0 || len > kRscNameMax) {
      std::fprintf(stderr, "%s: element name \"%s\" is not 1 to 12 characters\n", path, name ? name : "");
      return -1;
    }
    // Names are compared without regard to case, as the reader matches them, so two names
    // differing only in case are refused too.
    for (int j = 0; j < i; j++) {
      if (strcasecmp(elements[j].name, name) == 0) {
        std::fprintf(stderr, "%s: element %s is given twice\n", path, name);
        return -1;
      }
    }
    total += elements[i].length;
    // The total is capped so that every offset and length fits the format's 32 bits.
    if (total > 0xFFFFFFFFu) {
      std::fprintf(stderr, "%s: the library would be larger than 4 GB\n", path);
      return -1;
    }
  }
  std::vector<uint8_t> out;
  out.reserve(total);
  out.insert(out.end(), {'Z', 'R', 'S', 'C'});
  put16(out, 1);
  put16(out, static_cast<unsigned>(count));
  // Offsets follow element order, each element starting where the last ended: lengths 10 and 5
  // from 71 give offsets 71 and 81.
  uint32_t offset = static_cast<uint32_t>(dataStart);
  for (int i = 0; i < count; i++) {
    // The name is at most 12 characters, so the zero-filled 13 bytes always end with a NUL and are
    // NUL-padded.
    char name[13] = {};
    std::memcpy(name, elements[i].name, std::strlen(elements[i].name));
    out.insert(out.end(), name, name + 13);
    put32(out, offset);
    put32(out, static_cast<uint32_t>(elements[i].length));
    offset += static_cast<uint32_t>(elements[i].length);
  }
  for (int i = 0; i < count; i++) {
    const uint8_t* d = static_cast<const uint8_t*>(elements[i].data);
    // A zero-length element adds no bytes, and its data pointer is not read.
    if (elements[i].length > 0) {
      out.insert(out.end(), d, d + elements[i].length);
    }
  }
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) {
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  size_t written = std::fwrite(out.data(), 1, out.size(), f);
  // Both the byte count and fclose are checked, so a short write or a failing flush is reported.
  if (std::fclose(f) != 0 || written != out.size()) {
    std::fprintf(stderr, "can't write %s\n", path);
    return -1;
  }
  return 0;
}

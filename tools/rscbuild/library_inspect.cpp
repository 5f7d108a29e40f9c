// Listing a resource library's elements and writing one of them out, reading the file as untrusted.
#include "tools/rscbuild/library_inspect.h"

#include <strings.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "persist/regular_file.h"
#include "tools/rscbuild/element_info.h"

namespace {

// The header: "ZRSC", a version word that must be 1, and a count of entries, both little-endian.
constexpr size_t kHeader = 8;
// An entry: a 13-byte name field, then a 32-bit offset and a 32-bit length, little-endian.
constexpr size_t kEntry = 21;
// Larger files are refused before anything is read into memory.
constexpr long kMaxLibrary = 64L * 1024 * 1024;

uint32_t le32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

int endsWithNoCase(const std::string& s, const char* tail) {
  size_t n = std::char_traits<char>::length(tail);
  return s.size() >= n && strcasecmp(s.c_str() + s.size() - n, tail) == 0;
}

// What an element holds, in a few words, for the listing.
std::string describe(const std::string& name, const uint8_t* data, uint32_t length) {
  // The kind is picked by the name's ending, in any case; data and length have already been found
  // to lie inside the file.
  std::string err;
  char text[96];
  if (endsWithNoCase(name, ".VOC")) {
    VocInfo v;
    if (readVocInfo(data, length, v, err) != 0) {
      return "damaged effect: " + err;
    }
    // 1234 ms prints as "1.234 s".
    std::snprintf(text, sizeof text, "effect, %ld.%03ld s at %d Hz, peak %d of 128", v.durationMs / 1000,
                  v.durationMs % 1000, v.rate, v.peak);
    return text;
  }
  if (endsWithNoCase(name, ".MID")) {
    SmfInfo m;
    if (readSmfInfo(data, length, m, err) != 0) {
      return "damaged tune: " + err;
    }
    // Only tenths are shown: 1234 ms prints as "1.2 s".
    std::snprintf(text, sizeof text, "tune, %ld.%01ld s, %d tracks, %ld notes", m.durationMs / 1000,
                  m.durationMs % 1000 / 100, m.tracks, m.notes);
    return text;
  }
  if (endsWithNoCase(name, ".ICN")) {
    // The first word holds the frame count minus one, and the size must match it exactly: word 0
    // means one frame and 520 bytes.
    if (length >= 2 && length == 2 + 518u * ((data[0] | data[1] << 8) + 1u)) {
      std::snprintf(text, sizeof text, "picture, %d frame%s of 32 x 32", (data[0] | data[1] << 8) + 1,
                    (data[0] | data[1] << 8) == 0 ? "" : "s");
      return text;
    }
    return "damaged picture: its frame count does not fit its size";
  }
  if (endsWithNoCase(name, ".BTN")) {
    return length == 246 ? "icon, 20 x 20" : "damaged icon: not 246 bytes";
  }
  // Other elements get no description; the listing shows only their name and size.
  return "";
}

}  // namespace

// Loads the whole file into bytes; each entry's offset and length index into it, and inFile says
// whether they lie inside it.
int readLibrary(const char* path, std::vector<uint8_t>& bytes, std::vector<LibraryEntry>& entries,
                std::string& err) {
  entries.clear();
  // A FIFO or a device is refused before the stream opens it (a FIFO would block for ever).
  const char* why = nullptr;
  std::FILE* probe = openRegularFile(path, &why);
  if (probe == nullptr) {
    err = std::string("can't open ") + path + ": " + why;
    return -1;
  }
  std::fclose(probe);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    err = std::string("can't open ") + path;
    return -1;
  }
  // The size is found by seeking, so the limit is applied before the bytes are read.
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size < 0 || size > kMaxLibrary) {
    err = std::string(path) + " is not a resource library";
    return -1;
  }
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (bytes.size() < kHeader || std::memcmp(bytes.data(), "ZRSC", 4) != 0 ||
      (bytes[4] | bytes[5] << 8) != 1) {
    err = std::string(path) + " is not a resource library";
    return -1;
  }
  size_t count = bytes[6] | bytes[7] << 8;
  // The count is at most 65535, so count * 21 cannot overflow.
  if (kHeader + count * kEntry > bytes.size()) {
    err = std::string(path) + " is cut short: its directory is not all there";
    return -1;
  }
  for (size_t i = 0; i < count; i++) {
    const uint8_t* e = bytes.data() + kHeader + i * kEntry;
    LibraryEntry entry;
    // The name is taken only if a zero byte ends it within its 13 bytes; otherwise it stays empty.
    const void* nul = std::memchr(e, 0, 13);
    entry.name = nul != nullptr ? std::string(reinterpret_cast<const char*>(e)) : std::string();
    entry.offset = le32(e + 13);
    entry.length = le32(e + 17);
    // The offset is checked first, so bytes.size() - offset cannot wrap when the length is
    // compared.
    entry.inFile = entry.offset <= bytes.size() && entry.length <= bytes.size() - entry.offset;
    entries.push_back(entry);
  }
  return 0;
}

int listLibrary(const char* path, FILE* out, std::string& err) {
  std::vector<uint8_t> bytes;
  std::vector<LibraryEntry> entries;
  if (readLibrary(path, bytes, entries, err) != 0) {
    return -1;
  }
  std::fprintf(out, "%s: %zu elements, %zu bytes\n", path, entries.size(), bytes.size());
  for (const LibraryEntry& e : entries) {
    std::string name = e.name.empty() ? "(bad name)" : e.name;
    // describe is only given entries whose bytes lie inside the file.
    std::string what =
        e.inFile ? describe(e.name, bytes.data() + e.offset, e.length) : "damaged: outside the file";
    std::fprintf(out, "%-12s %8u%s%s\n", name.c_str(), e.length, what.empty() ? "" : "  ", what.c_str());
  }
  return 0;
}

// Returns 0 for an empty name, "." or "..", and for any name holding a slash, a backslash or a
// control character; 1 otherwise.
int isSafeFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") {
    return 0;
  }
  for (char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) {
      return 0;
    }
  }
  return 1;
}

int extractElement(const char* path, const char* name, std::string& err) {
  // The requested name is checked here, and the stored name again below: matching ignores case,
  // but the file written takes the stored name.
  if (!isSafeFileName(name)) {
    err = std::string("the name '") + name + "' would leave the current directory";
    return -1;
  }
  std::vector<uint8_t> bytes;
  std::vector<LibraryEntry> entries;
  if (readLibrary(path, bytes, entries, err) != 0) {
    return -1;
  }
  // The first entry that matches wins; later entries of the same name are never reached.
  for (const LibraryEntry& e : entries) {
    if (e.name.empty() || strcasecmp(e.name.c_str(), name) != 0) {
      continue;
    }
    if (!isSafeFileName(e.name)) {
      err = "the element's name '" + e.name + "' would leave the current directory";
      return -1;
    }
    if (!e.inFile) {
      err = "the element " + e.name + " lies outside the library: the file is damaged";
      return -1;
    }
    FILE* f = std::fopen(e.name.c_str(), "wb");
    if (f == nullptr) {
      err = "can't write " + e.name;
      return -1;
    }
    size_t written = std::fwrite(bytes.data() + e.offset, 1, e.length, f);
    // fclose is checked too, as buffered data can fail to be written when the file closes.
    if (std::fclose(f) != 0 || written != e.length) {
      err = "can't write " + e.name;
      return -1;
    }
    return 0;
  }
  err = std::string("no element ") + name + " in " + path;
  return -1;
}

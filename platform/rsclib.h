// The resource library (ZOA.RSC): named elements (icons, pictures, effects, tunes) in one file.
//
// Library format, all numbers little-endian:
//   offset 0   4 bytes   magic "ZRSC"
//   offset 4   2 bytes   format version, 1
//   offset 6   2 bytes   element count N
//   offset 8   N entries of 21 bytes: name[13] (up to 12 characters, NUL-terminated, NUL-padded),
//              32-bit offset of the element from the start of the file, 32-bit length
//   then the elements' bytes, anywhere after the directory.
// Names are matched without regard to case; the first entry of a name wins.
//
// The file is untrusted: a file too short for its directory is refused; an entry without its NUL within
// 13 bytes matches no name; an entry that points outside the file is read short (up to the file's end,
// or nothing), never out of bounds.
#pragma once

#include <cstddef>
#include <cstdint>

int rscOpenLibrary(const char* path);  // 0, or -1 when the file is missing or not a library
void rscCloseLibrary();
// Makes name the open element and rewinds it. Returns its length (>= 0) or a negative value when the
// library is not open or has no such element.
long rscOpenElement(const char* name);
// Reads up to n bytes of the open element from where the last read stopped; returns the bytes read
// (0 at the end, or when no element is open). Bytes beyond those read are left untouched.
size_t rscRead(void* buffer, size_t n);
// The number of directory entries of the open library (0 when none is open), and the name of entry index
// copied into name (13 bytes): 0, or -1 for an index out of range or an entry whose name is overlong.
int rscElementCount();
int rscElementName(int index, char name[13]);

// ---- writing (tools/rscbuild, tests)
// ------------------------------------------------------------------------
constexpr int kRscNameMax = 12;

struct RscElement {
  const char* name;  // up to 12 characters
  const void* data;
  size_t length;
};
// Writes a library holding the elements in the given order. Returns 0, or -1 after a message on stderr
// (a name too long or empty, a name given twice, more than 65535 elements, a write that failed).
int rscWriteLibrary(const char* path, const RscElement* elements, int count);

// The reading side of the resource library (ZOA.RSC): a header, a directory of element names (up to 12
// characters, matched without regard to case) with offsets and lengths, then the elements.
// The file is untrusted: a directory entry that points outside the file is read short, never out of bounds.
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

// Looking into a built resource library: its directory, a listing with sizes, taking one element out.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct LibraryEntry {
  std::string name;  // empty when the entry's name has no end within its 13 bytes
  uint32_t offset;
  uint32_t length;
  int inFile;  // 1 when offset and length lie inside the file
};

// Reads a whole library file and its directory. Returns 0, or -1 with the reason in err.
int readLibrary(const char* path, std::vector<uint8_t>& bytes, std::vector<LibraryEntry>& entries,
                std::string& err);

// Writes one line a element (name, size in bytes and what the element holds) to out. Returns 0 or -1.
int listLibrary(const char* path, FILE* out, std::string& err);

// 1 when an element's name can be used as a file name in the current directory without leaving it.
int isSafeFileName(const std::string& name);

// Writes the element of that name (matched without regard to case, the first of its name) to a file of
// the element's own name in the current directory. Returns 0, or -1 with the reason in err.
int extractElement(const char* path, const char* name, std::string& err);

// The one shared list of file names (without extension): the current directory's and the installed samples',
// sorted by character code.
#include "persist/file_list.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "persist/file_names.h"

char fileNames[kFileListCapacity][kFileListEntrySize];
int16_t fileCount = 0;
int16_t fileListTop = 0;
int16_t fileListSelected = -1;
uint8_t fileFromSamples[kFileListCapacity];

namespace {

int upperAscii(int c) {
  return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

// DOS wildcard match of one part (name or extension) of a file name: '*' any run, '?' any one character.
int partMatches(const char* pattern, int patternLength, const char* text, int textLength) {
  if (patternLength == 0) {
    return textLength == 0;
  }
  if (pattern[0] == '*') {
    for (int skip = 0; skip <= textLength; skip++) {
      if (partMatches(pattern + 1, patternLength - 1, text + skip, textLength - skip)) {
        return 1;
      }
    }
    return 0;
  }
  if (textLength == 0) {
    return 0;
  }
  if (pattern[0] != '?' &&
      upperAscii(static_cast<unsigned char>(pattern[0])) != upperAscii(static_cast<unsigned char>(text[0]))) {
    return 0;
  }
  return partMatches(pattern + 1, patternLength - 1, text + 1, textLength - 1);
}

// Splits at the last dot; a name without a dot has an empty extension.
void splitName(const char* s, int* nameLength, const char** ext) {
  const char* dot = std::strrchr(s, '.');
  if (dot == nullptr) {
    *nameLength = static_cast<int>(std::strlen(s));
    *ext = s + *nameLength;
    return;
  }
  *nameLength = static_cast<int>(dot - s);
  *ext = dot + 1;
}

int compareEntries(const char* a, const char* b) {
  return std::strcmp(a, b);  // strcmp compares bytes as unsigned values
}

// Puts name into the sorted table; when the table is full, the greatest entry gives way (or name is dropped).
void insertSorted(const char* name, uint8_t fromSamples) {
  int at = fileCount;
  while (at > 0 && compareEntries(fileNames[at - 1], name) > 0) {
    at--;
  }
  if (at >= kFileListCapacity) {
    return;
  }
  int last = fileCount < kFileListCapacity ? fileCount : kFileListCapacity - 1;
  for (int i = last; i > at; i--) {
    std::memcpy(fileNames[i], fileNames[i - 1], kFileListEntrySize);
    fileFromSamples[i] = fileFromSamples[i - 1];
  }
  std::memset(fileNames[at], 0, kFileListEntrySize);
  std::memcpy(fileNames[at], name, std::strlen(name));
  fileFromSamples[at] = fromSamples;
  if (fileCount < kFileListCapacity) {
    fileCount++;
  }
}

// Adds the regular files of dir ("" for the current directory, else ending in '/') that match pattern. A
// sample is left out when the current directory holds a file of its name (any spelling), since loading that
// name takes the current directory's file: the list shows what a load takes.
void addMatchingFiles(const char* dir, const char* pattern, uint8_t fromSamples) {
  int patternNameLength = 0;
  const char* patternExt = nullptr;
  splitName(pattern, &patternNameLength, &patternExt);
  int patternExtLength = static_cast<int>(std::strlen(patternExt));
  DIR* d = opendir(dir[0] != 0 ? dir : ".");
  if (d == nullptr) {
    return;
  }
  for (struct dirent* e = readdir(d); e != nullptr; e = readdir(d)) {
    int nameLength = 0;
    const char* ext = nullptr;
    splitName(e->d_name, &nameLength, &ext);
    if (nameLength < 1 || nameLength > kMaxFileNameLength) {
      continue;
    }
    char name[kFileListEntrySize];
    std::memcpy(name, e->d_name, nameLength);
    name[nameLength] = 0;
    if (!isShortFileName(name) || std::strlen(ext) > 3) {
      continue;
    }
    if (!partMatches(pattern, patternNameLength, name, nameLength) ||
        !partMatches(patternExt, patternExtLength, ext, static_cast<int>(std::strlen(ext)))) {
      continue;
    }
    char path[kMaxPathLength];
    int n = std::snprintf(path, sizeof path, "%s%s", dir, e->d_name);
    struct stat info;
    if (n < 0 || n >= static_cast<int>(sizeof path) || stat(path, &info) != 0 || !S_ISREG(info.st_mode)) {
      continue;
    }
    if (fromSamples && currentDirectoryHolds(name, ext)) {
      continue;
    }
    insertSorted(name, fromSamples);
  }
  closedir(d);
}

}  // namespace

void listFiles(const char* pattern) {
  fileCount = 0;
  fileListTop = 0;
  fileListSelected = -1;
  std::memset(fileNames, 0, sizeof fileNames);
  std::memset(fileFromSamples, 0, sizeof fileFromSamples);
  addMatchingFiles("", pattern, 0);
  if (sampleDirectoryPath()[0] != 0) {
    addMatchingFiles(sampleDirectoryPath(), pattern, 1);
  }
}

int findInFileList(const char* name) {
  for (int i = 0; i < fileCount; i++) {
    int k = 0;
    while (k < kFileListEntrySize && fileNames[i][k] != 0 && name[k] != 0 &&
           upperAscii(static_cast<unsigned char>(fileNames[i][k])) ==
               upperAscii(static_cast<unsigned char>(name[k]))) {
      k++;
    }
    if (k < kFileListEntrySize && fileNames[i][k] == 0 && name[k] == 0) {
      return i;
    }
  }
  return -1;
}

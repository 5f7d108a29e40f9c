// Helpers of the fuzz targets: a private working folder, and files written into it from the input bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Makes a private temporary folder the current directory (once per process; removed at exit with the
// files written into it). Readers that take a name read from here, as the program reads from its folder.
void fuzzEnterTempFolder();

// Writes size bytes to name in the current directory; returns 0, or -1 when it could not be written.
int fuzzWriteFile(const char* name, const uint8_t* data, size_t size);
void fuzzRemoveFile(const char* name);

// Splits the input at every occurrence of marker: a file and its companions in one input.
std::vector<std::string> fuzzSplit(const uint8_t* data, size_t size, const std::string& marker);

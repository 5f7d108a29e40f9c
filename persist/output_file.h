// Output files of the tools (zoalab's tables and plots, recordings), written as saves are: into a temporary
// file beside the target, renamed over it only once everything has been written, so that a failure never
// empties or cuts an existing file.
#pragma once

#include <cstdio>
#include <string>

struct OutputFile {
  std::string path;       // the file asked for
  std::string temporary;  // where it is written until committed; empty when written directly
  std::FILE* file = nullptr;
  const char* why = "";  // the reason of the last failure
};

// Opens a new hidden temporary file in the folder of path (with the permissions of an existing file path).
// An existing path that is not a regular file (a terminal, /dev/null, a FIFO) is written directly instead.
// Returns the stream, or nullptr with out->why set.
std::FILE* openOutput(OutputFile* out, const char* path);
// Closes the stream, checking that everything was written: 0, or -1 with out->why set and the temporary
// file removed.
int closeOutput(OutputFile* out);
// Renames the closed temporary file over path: 0, or -1 with out->why set and the temporary file removed.
int commitOutput(OutputFile* out);
// Closes and removes the temporary file; an existing file path stays as it was.
void abandonOutput(OutputFile* out);
// closeOutput then commitOutput.
int finishOutput(OutputFile* out);

// Opening a file named by the user for reading, only when it is an ordinary file.
#pragma once

#include <cstdio>

// Opens path for reading in binary mode when it is a regular file. A FIFO, a device, a socket or a folder
// is refused at once (a FIFO without a writer would block the opening for ever). Returns the open file, or
// nullptr with *why (when why is given) set to a short reason: "not a regular file", or the system's text
// for the error ("No such file or directory", ...).
std::FILE* openRegularFile(const char* path, const char** why);

// The size in bytes of an open file, or -1.
long long openFileSize(std::FILE* file);

// Replacing a file so that a failed save never destroys the previous file.
#pragma once

// Writes length bytes to a new temporary file in the folder of name (the current directory for a plain
// name), flushes it to the disk and renames it over name. Every failure (no room, short write, failed flush or close, failed rename) removes the temporary
// file, leaves any previous file named name untouched and returns -1; success returns 0.
int replaceFile(const char* name, const char* data, int length);

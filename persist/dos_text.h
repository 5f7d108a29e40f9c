// Text files as DOS text mode reads and writes them: CR LF on disk, plain line ends in memory.
#pragma once

#include <cstdint>
#include <cstdio>

// A text file open for reading. CR LF comes in as one '\n'; a Ctrl-Z ends the file, as it did for DOS text
// mode.
struct DosTextReader {
  FILE* file;
  int pushedBack;  // one character given back by the number reader, or -1
  int ended;       // 1 once the end of the file (or a Ctrl-Z) has been read
};

// Opens path for reading; 0, or -1 when it cannot be opened or is not a regular file (a FIFO is refused
// at once rather than waited on).
int openDosText(DosTextReader* reader, const char* path);
// The size in bytes of the open file, or -1.
long long dosTextSize(const DosTextReader* reader);
void closeDosText(DosTextReader* reader);

// Reads one line through its line break. Keeps at most keep characters of it in text (which has room for
// keep+1 bytes), zero-terminated and without the line break; a lone CR, and everything from a NUL byte on,
// are left out, and the rest of an over-long line is read and dropped. Returns the number of characters kept,
// or -1 when the file had already ended (text is then empty).
int readDosLine(DosTextReader* reader, char* text, int keep);

// Reads a decimal number as "%d" does: skips white space (line breaks included), takes an optional sign and
// the digits. The value is kept in a signed 16-bit field, so it wraps as the 16-bit machine word did. Returns
// 1 with the value in value, 0 when the next text is not a number (nothing of it is taken), -1 at the end of
// the file.
int readDosNumber(DosTextReader* reader, int16_t* value);

// Skips the rest of the current line, its line break included.
void skipDosLine(DosTextReader* reader);

// A whole small text file built in memory before it is written; lines end in CR LF.
constexpr int kDosTextCapacity = 8192;
struct DosTextBuffer {
  char data[kDosTextCapacity];
  int length;
  int overflow;  // 1 when a line did not fit; such a buffer must not be written
};

void clearDosText(DosTextBuffer* buffer);
// Appends text (at most maxChars characters, stopping at a zero byte) and a CR LF. A CR or LF inside the text
// ends it there, so that every appended line stays one line in the file.
void appendDosLine(DosTextBuffer* buffer, const char* text, int maxChars);
// Appends a decimal number and a CR LF.
void appendDosNumber(DosTextBuffer* buffer, int value);

// The longest line appendDosNumber writes for a signed 16-bit value ("-32768" and CR LF).
constexpr int kDosNumberLineMax = 6 + 2;

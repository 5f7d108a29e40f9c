// Text files as DOS text mode reads and writes them: CR LF on disk, plain line ends in memory.
#include "persist/dos_text.h"

#include <cstring>

#include "persist/regular_file.h"

namespace {

constexpr int kCtrlZ = 0x1A;

// The next character as text mode delivers it: CR LF as '\n', a lone CR as itself, EOF from a Ctrl-Z on.
int nextCharacter(DosTextReader* reader) {
  // A character given back is returned first. EOF given back is stored as -1, which reads as none,
  // and the ended flag then yields EOF again.
  if (reader->pushedBack >= 0) {
    int c = reader->pushedBack;
    reader->pushedBack = -1;
    return c;
  }
  if (reader->ended) {
    return EOF;
  }
  int c = std::getc(reader->file);
  // CR then LF gives one '\n'. A CR followed by any other byte is returned as '\r', and that byte
  // is put back for the next call.
  if (c == '\r') {
    int after = std::getc(reader->file);
    if (after == '\n') {
      return '\n';
    }
    if (after != EOF) {
      std::ungetc(after, reader->file);
    }
    return '\r';
  }
  // The ended flag latches, so no byte after a Ctrl-Z is ever read.
  if (c == EOF || c == kCtrlZ) {
    reader->ended = 1;
    return EOF;
  }
  return c;
}

int isWhiteSpace(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void append(DosTextBuffer* buffer, const char* bytes, int n) {
  // Overflow is sticky: after one piece fails to fit, every later append is dropped, even a short
  // one.
  if (buffer->overflow || n > kDosTextCapacity - buffer->length) {
    buffer->overflow = 1;
    return;
  }
  std::memcpy(buffer->data + buffer->length, bytes, n);
  buffer->length += n;
}

}  // namespace

int openDosText(DosTextReader* reader, const char* path) {
  reader->file = openRegularFile(path, nullptr);
  reader->pushedBack = -1;
  reader->ended = 0;
  return reader->file != nullptr ? 0 : -1;
}

long long dosTextSize(const DosTextReader* reader) {
  return openFileSize(reader->file);
}

void closeDosText(DosTextReader* reader) {
  if (reader->file != nullptr) {
    std::fclose(reader->file);
    reader->file = nullptr;
  }
}

// Example: the bytes "AB", NUL, "CD", CR, LF with keep 10 give "AB" and 2. An empty line gives 0,
// which is distinct from -1 at end of file.
int readDosLine(DosTextReader* reader, char* text, int keep) {
  text[0] = 0;
  int c = nextCharacter(reader);
  if (c == EOF) {
    return -1;
  }
  int kept = 0;
  int sawZero = 0;
  for (; c != EOF && c != '\n'; c = nextCharacter(reader)) {
    if (c == 0) {
      sawZero = 1;
    }
    // The loop goes on after keep is reached, so the rest of the line is still consumed.
    if (sawZero || c == '\r' || kept >= keep) {
      continue;
    }
    text[kept++] = static_cast<char>(c);
  }
  text[kept] = 0;
  return kept;
}

int readDosNumber(DosTextReader* reader, int16_t* value) {
  int c = nextCharacter(reader);
  while (isWhiteSpace(c)) {
    c = nextCharacter(reader);
  }
  if (c == EOF) {
    return -1;
  }
  int negative = 0;
  if (c == '-' || c == '+') {
    int after = nextCharacter(reader);
    if (after < '0' || after > '9') {
      // Not a number: give back what follows the sign; the sign itself stays read, as with "%d".
      reader->pushedBack = after;
      return 0;
    }
    negative = c == '-';
    c = after;
  }
  // The non-digit is given back, so the next call sees it again and returns 0 again until the
  // caller skips it.
  if (c < '0' || c > '9') {
    reader->pushedBack = c;
    return 0;
  }
  uint32_t word = 0;
  for (; c >= '0' && c <= '9'; c = nextCharacter(reader)) {
    // Masking after each digit keeps the value modulo 65536: "70000" becomes 4464.
    word = (word * 10 + static_cast<uint32_t>(c - '0')) & 0xFFFFu;
  }
  // The character after the last digit is given back for the next read.
  reader->pushedBack = c;
  if (negative) {
    // Negation is done in 16 bits: "-5" becomes 65531, which is stored as -5, and "-32768" stays
    // -32768.
    word = (0x10000u - word) & 0xFFFFu;
  }
  *value = static_cast<int16_t>(static_cast<uint16_t>(word));
  return 1;
}

void skipDosLine(DosTextReader* reader) {
  for (int c = nextCharacter(reader); c != EOF && c != '\n'; c = nextCharacter(reader)) {
  }
}

void clearDosText(DosTextBuffer* buffer) {
  buffer->length = 0;
  buffer->overflow = 0;
}

void appendDosLine(DosTextBuffer* buffer, const char* text, int maxChars) {
  int n = 0;
  // The line stops at the first CR or LF, so no appended line can add a line break of its own.
  while (n < maxChars && text[n] != 0 && text[n] != '\r' && text[n] != '\n') {
    n++;
  }
  append(buffer, text, n);
  append(buffer, "\r\n", 2);
}

void appendDosNumber(DosTextBuffer* buffer, int value) {
  char digits[16];
  int n = std::snprintf(digits, sizeof digits, "%d", value);
  append(buffer, digits, n);
  append(buffer, "\r\n", 2);
}

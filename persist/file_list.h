// The one shared list of file names (without extension): the current directory's and the installed samples',
// sorted by character code.
#pragma once

#include <cstdint>

constexpr int kFileListCapacity = 200;
constexpr int kFileListEntrySize = 9;  // 8 characters and a zero

extern char fileNames[kFileListCapacity][kFileListEntrySize];
extern int16_t fileCount;         // entries filled
extern int16_t fileListTop;       // entry shown in the first row
extern int16_t fileListSelected;  // selected entry, -1 for none
// 1 where the entry is an installed sample rather than a file of the current directory.
extern uint8_t fileFromSamples[kFileListCapacity];

// Refills the list from the regular files of the current directory that match pattern, a DOS wildcard such as
// "*.SPC" ('*' and '?' in the name and the extension; letters match without regard to case), and those of the
// sample directory (setSampleDirectory) whose name the current directory does not hold in any spelling: the
// list names what loading a name takes. Only names that are valid short file names are taken; names come as
// the directory spells them. Entries are sorted ascending by character code (bytes compared unsigned, shorter
// first when one begins the other). When more than 200 files match, the 200 first in that order are kept,
// wherever they come from. Afterwards fileListTop is 0 and fileListSelected -1.
void listFiles(const char* pattern);

// Index of the first entry that names the same file as name (letters compared without regard to case, as the
// file lookup does), or -1. The overwrite questions use it.
int findInFileList(const char* name);

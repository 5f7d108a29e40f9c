// File names of simulations and species: the short-name rule and the case-blind lookup of files.
#pragma once

// A simulation or species name is at most this many characters; the file adds ".ZOA" or ".SPC".
constexpr int kMaxFileNameLength = 8;
// Room for any path these functions produce (the sample directory may be long).
constexpr int kMaxPathLength = 1024;

// 1 when name is a valid short file name without extension: 1 to 8 characters, each a letter, a digit or one
// of ! # $ % & ' ( ) - @ ^ _ ` { } ~. No space, dot, slash, wildcard or control character, so the name can
// never reach outside the current directory. Else 0.
int isShortFileName(const char* name);

// Finds the file name.ext in the current directory, comparing letters without regard to case (DEMO, demo.zoa
// and Demo.Zoa are one file). When several files match, the one spelled exactly as asked wins, then one whose
// name part is spelled as asked, then the first in character-code order. When the current directory holds
// none, the sample directory (if one is set) is searched the same way; while setSamplesOnly is on, only the
// sample directory is (the current one still when no sample directory is set). Writes the path to open into
// path and returns 0; -1 when the name is not a valid short name or no regular file matches.
int findDataFile(const char* name, const char* ext, char* path, int pathSize);

// For a message about the last findDataFile: the path of the file it found, or which file it looked for and
// where ("NOSUCH.ZOA (in any case) is neither in /home/me/sims nor in /usr/share/zoatrix/samples/"), or why
// the name cannot name a file.
void describeLastLookup(char* text, int size);
// Takes name.ext as the last file looked for (findDataFile does so itself), for a name refused before.
void noteLookup(const char* name, const char* ext);

// The name under which name.ext is saved in the current directory: the existing file matched as findDataFile
// matches it (so saving replaces it), or the name in upper case for a new file. Returns 0, or -1 when the
// name is not a valid short file name.
int chooseSaveName(const char* name, const char* ext, char* path, int pathSize);

// 1 when the current directory holds a regular file name.ext, case ignored; else 0.
int currentDirectoryHolds(const char* name, const char* ext);

// A directory searched after the current one when a file is loaded (the installed samples); nullptr or "" for
// none. Saving always writes into the current directory.
void setSampleDirectory(const char* dir);
// The sample directory as set, ending in '/'; "" when none is set.
const char* sampleDirectoryPath();
// On (1): findDataFile looks among the samples only, so that the demonstration is always the installed one
// whatever the current directory holds. Off (0) again afterwards.
void setSamplesOnly(int on);

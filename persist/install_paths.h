// Where zoatrix and zoalab find the resource library and the sample simulations: the current directory first,
// then the installation.
#pragma once

// The library file name, as the program asks for it.
inline constexpr char kResourceLibraryName[] = "ZOA.RSC";

// Writes the path of the resource library to open into path: "ZOA.RSC" in the current directory when it
// is there, else the first installed copy (beside the executable, its installation's share directory, the
// build tree for a program running from it). Returns 0, or -1 when there is none (path then holds "ZOA.RSC").
int findResourceLibrary(char* path, int pathSize);
// Writes the directory of the installed sample simulations into dir; -1 when none is found.
int findSampleDirectory(char* dir, int dirSize);

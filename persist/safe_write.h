// Replacing a file so that a failed save never destroys the previous file.
#pragma once

// Writes length bytes to a new temporary file in the folder of name (the current directory for a plain
// name), flushes it and the folder's entry to the disk and renames it over name. The new file gets the permissions of the file it replaces (a private file stays private); a
// hard or symbolic link named name is replaced by the new file. Every failure (no room, short write, failed
// flush or close, failed rename) removes the temporary file, leaves any previous file named name untouched
// and returns -1; success returns 0. Before it writes, the temporary files that saves of dead processes of
// this machine and user left in that folder are removed (never one of a living process).
int replaceFile(const char* name, const char* data, int length);

// The temporary file name of a save by process pid on host (its count-th temporary file), as replaceFile
// makes it: ".zoatrix-save-HOST-PID-COUNT.tmp". Returns 0, or -1 when it does not fit into path.
int saveTemporaryName(const char* host, long pid, int count, char* path, int pathSize);

// Removes the directory's temporary save files (see saveTemporaryName) of this host and user whose process
// is no longer alive; returns how many were removed.
int removeDeadSaveTemporaries();
// The same in folder.
int removeDeadSaveTemporariesIn(const char* folder);

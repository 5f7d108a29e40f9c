// The working folder of a start from the desktop's application menu: $XDG_DATA_HOME/zoatrix.
#pragma once

// Writes the folder's path into path: $XDG_DATA_HOME/zoatrix when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/zoatrix (the password database's home when HOME is unset). Returns 0, or -1 when no
// home is known or the path does not fit.
int homeFolderPath(char* path, int pathSize);

// Creates the folder (and its missing parents, private to the user) when missing and makes it the current
// directory. Returns 0, or -1 after a message on standard error naming the folder and the reason.
int enterHomeFolder(const char* programName);

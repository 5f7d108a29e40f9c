// The working folder of a start from the desktop's application menu: $XDG_DATA_HOME/zoatrix.
#pragma once

// Writes the folder's path into path: $XDG_DATA_HOME/zoatrix when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/zoatrix (the password database's home when HOME is unset). Returns 0, or -1 when no
// home is known or the path does not fit.
int homeFolderPath(char* path, int pathSize);

// Creates the folder (and its missing parents, private to the user) when missing and makes it the current
// directory. Returns 0, or -1 after a message on standard error naming the folder and the reason.
int enterHomeFolder(const char* programName);

// A simulation named on the command line as a file, PATH/NAME.ZOA or NAME.ZOA (the extension in any case),
// as the desktop passes a file it opens: 1 when argument is such a file, 0 when it is a plain NAME, -1
// (after a message on standard error) when it names a folder or a file that is not a simulation.
int isSimulationFileArgument(const char* programName, const char* argument);
// Makes the folder of the simulation file `argument` (see above) the current directory and writes NAME (the
// file name without its extension) into name. Returns 0, or -1 after a message on standard error naming the
// file or folder and the reason (the file is missing or not a regular file, the folder cannot be entered).
int enterFileFolder(const char* programName, const char* argument, char* name, int nameSize);

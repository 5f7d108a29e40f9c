// The file dialog: loading (mode 0) and saving (mode 1) a whole simulation by name from the list of
// simulation files of the current directory.
#pragma once

// 1 once the file help has been shown by itself in this run (demonstration mode only); 0 at start-up.
extern int fileHelpShown;

// 1 when the last openFileDialog loaded a simulation, else 0.
extern int fileDialogLoaded;

// Runs the dialog until a successful LOAD or SAVE, CANCEL, Esc or Enter, or a click on a menu title.
// Load: the simulation and the species are replaced by the loaded ones (the pool grows to the new limits).
// Save: the species files and the simulation file are written. Either may change the simulation's name;
// only CANCEL gives back the name it had when the dialog opened. On closing, the shared file list holds the
// species files again. The dialog is left on the screen: the caller redraws.
void openFileDialog(int mode);

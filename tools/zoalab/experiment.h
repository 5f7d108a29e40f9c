// zoalab's experiments over seeds and zoalab merge: from the command line to the files.
#pragma once

// Runs the experiment or the merge that argv asks for (isExperimentCommand is true). Returns the exit
// status: 0, 2 for wrong options, 1 when a simulation, a file or a worker failed.
int experimentMain(int argc, const char* const* argv);

// Calls of the dialogs and the introduction that are not part of the program yet: each does nothing.
#include "shell/pending_dialogs.h"

void openFileDialog(int) {}
void openLabNotes(int) {}
void runIntroduction() {}
int introductionAvailable() { return 0; }

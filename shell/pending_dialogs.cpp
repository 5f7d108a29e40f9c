// Calls of the dialogs and the introduction that are not part of the program yet: each does nothing.
#include "shell/pending_dialogs.h"

void runIntroduction() {}
int introductionAvailable() { return 0; }

// A help page: the modal blue page of one topic, optionally with the mascot that was clicked beside it.
#include "shell/help.h"

void showHelpPage(int topic, int fromMascot) { (void)topic, (void)fromMascot; }

// The control help box that the control panels leave on the screen beside their rows.
#include "shell/help.h"

void showControlHelp(int topic) { (void)topic; }

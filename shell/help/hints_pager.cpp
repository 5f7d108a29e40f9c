// The hints pager: eleven tips browsed with PREV and NEXT.
#include "shell/help.h"

int hintIndex = 0;

void showHints() {}

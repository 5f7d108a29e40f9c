// The hints' titles and texts.
#include "shell/help.h"

const HelpText hintPages[kHintCount] = {};

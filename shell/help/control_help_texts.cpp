// The control help boxes' titles and texts, by the control panels' row numbers.
#include "shell/help.h"

const HelpText controlHelpTopics[kControlHelpCount] = {};

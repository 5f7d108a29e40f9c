// The help pages' titles and texts.
#include "shell/help.h"

const HelpText helpTopics[kHelpTopicCount] = {};

// The dialogs' declarations for the main screen; each is defined by its own dialog.
#include "shell/pending_dialogs.h"

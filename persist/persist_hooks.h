// Calls the file operations make into the main screen; the shell installs them, the defaults do nothing.
#pragma once

struct PersistHooks {
  void (*setSpeciesCaptions)();  // rebuilds the species button captions after the species were loaded
};

// Installs the hooks; a null member means "do nothing".
void setPersistHooks(const PersistHooks& hooks);
// Calls the installed setSpeciesCaptions, if any.
void callSetSpeciesCaptions();

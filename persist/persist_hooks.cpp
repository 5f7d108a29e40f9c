// Calls the file operations make into the main screen; the shell installs them, the defaults do nothing.
#include "persist/persist_hooks.h"

namespace {
PersistHooks installed = {nullptr};
}  // namespace

void setPersistHooks(const PersistHooks& hooks) {
  installed = hooks;
}

void callSetSpeciesCaptions() {
  if (installed.setSpeciesCaptions != nullptr) {
    installed.setSpeciesCaptions();
  }
}

// The SDL host factory of a build without the SDL host: only the headless host is available.
#include "platform/host_internal.h"

Host* createSdlHost() {
  return nullptr;
}

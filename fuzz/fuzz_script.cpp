// Fuzz target: a headless host script read from its file as --script reads it.
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "platform/host_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEnterTempFolder();
  if (fuzzWriteFile("FUZZ.SCRIPT", data, size) != 0) {
    return 0;
  }
  scriptLoad("FUZZ.SCRIPT");
  scriptUnload();
  fuzzRemoveFile("FUZZ.SCRIPT");
  return 0;
}

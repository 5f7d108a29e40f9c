// Fuzz target: an FLI or FLC animation opened as reelshow opens it, then frame 1, every frame from
// frame 2 to the ring frame, and the loop's second pass decoded onto a 320 x 200 screen.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_files.h"
#include "player/flic_file.h"

namespace {

uint8_t pixels[320 * 200];
uint8_t palette[768];

// One pass from frame 2 through the ring frame, as the player's loop reads it; 0 when it went through.
int playLoop(FlicFile& flic, PlayerScreen& screen) {
  if (seekFlic(flic, flic.header.secondFrame) != 0) {
    return -1;
  }
  for (int i = 0; i < flic.header.frames; i++) {
    if (readFrame(flic, screen) != 0) {
      return -1;
    }
  }
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzEnterTempFolder();
  if (fuzzWriteFile("FUZZ.FLC", data, size) != 0) {
    return 0;
  }
  PlayerScreen screen = {pixels, palette, 320, 200, 3, 1};
  FlicFile flic;
  if (openFlic(flic, "FUZZ.FLC") == 0) {
    flic.x = 0;
    flic.y = 0;
    if ((flic.header.secondFrame != 0 || findSecondFrame(flic) == 0) &&
        seekFlic(flic, flic.header.firstFrame) == 0 && readFrame(flic, screen) == 0 &&
        playLoop(flic, screen) == 0) {
      playLoop(flic, screen);
    }
    closeFlic(flic);
  }
  fuzzRemoveFile("FUZZ.FLC");
  return 0;
}

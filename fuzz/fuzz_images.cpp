// Fuzz target: an element read as an icon (.ICN: a picture or an animation) and as a button face (.BTN),
// loaded from the resource library the way the widgets load them and drawn on the screen in every way the
// program draws them.
#include <cstdint>

#include "fuzz/fuzz_files.h"
#include "platform/graphics.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/rsclib.h"
#include "widgets/button.h"
#include "widgets/mouse.h"
#include "widgets/sprite.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzEnterTempFolder();
  // Drawing lets virtual time pass: no run limit may end a long campaign.
  headlessSetLimits(UINT64_MAX / 2, UINT64_MAX / 2);
  HostOptions options;
  options.headless = true;
  if (hostOpen(options) != 0) {
    return 0;
  }
  mouseDriverServices = platformMouseDriver;
  mouse = Mouse();
  graphicsScreen.open();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RscElement elements[] = {{"F.ICN", data, size}, {"F.BTN", data, size}};
  if (rscWriteLibrary("IMAGES.RSC", elements, 2) != 0 || rscOpenLibrary("IMAGES.RSC") != 0) {
    return 0;
  }
  Sprite picture;
  if (picture.load(600, 300, "F.ICN") == 0) {
    picture.drawFramed();
    picture.draw();
  }
  AnimatedSprite animation;
  if (animation.load(-8, 330, "F.ICN") == 0) {
    for (int n = 0; n <= animation.lastFrame + 1; n++) {
      animation.drawFrameFramed(n);
      animation.drawFrameXor(n);
    }
    animation.movingStep(0, 620, -10);
    animation.movingStep(0, 100, 100);
  }
  Button button;
  button.setUp(628, 340, "F.BTN", 1);
  button.drawRaised();
  button.drawPressed();
  rscCloseLibrary();
  return 0;
}

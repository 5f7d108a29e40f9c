// Sprites: loading .ICN elements, framed and XOR drawing, and the two paced ways of stepping frames.
#include "widgets/sprite.h"

#include <cstring>
#include <new>

#include "platform/rsclib.h"
#include "widgets/mouse.h"

namespace {

// The pacing of one step operation, shared by every sprite it is used with.
struct StepPacing {
  int started;
  uint32_t reference;
  int index;
  int forward;
};
StepPacing pingPongPacing = {0, 0, 0, 1};
StepPacing movingPacing = {0, 0, 0, 1};

// A zeroed 32 x 32 image: black wherever the element has no data for it.
std::unique_ptr<uint8_t[]> blankFrame() {
  std::unique_ptr<uint8_t[]> image(new (std::nothrow) uint8_t[kFrameBytes]);
  if (image) {
    std::memset(image.get(), 0, kFrameBytes);
    image[0] = 31;
    image[2] = 31;
  }
  return image;
}

// Reads one frame of the open element; returns 0, or -1 when the element ends before the frame does.
int readFrame(uint8_t* image) {
  const size_t got = rscRead(image, kFrameBytes);
  if (got < 4) {
    image[0] = 31;
    image[1] = 0;
    image[2] = 31;
    image[3] = 0;
  }
  return got == kFrameBytes ? 0 : -1;
}

// Reads the tick count into now; 1 when `interval` ticks have passed since the step's reference.
int timeToStep(StepPacing& pacing, uint32_t interval, uint32_t* now) {
  *now = tickCount();
  if (!pacing.started) {
    pacing.started = 1;
    pacing.reference = *now;
  }
  return ticksElapsed(pacing.reference, *now) >= interval ? 1 : 0;
}

void advance(StepPacing& pacing, int lastFrame) {
  if (pacing.forward) {
    ++pacing.index;
    if (pacing.index >= lastFrame) {
      pacing.forward = 0;
    }
  } else {
    --pacing.index;
    if (pacing.index < 1) {
      pacing.forward = 1;
    }
  }
}

void putFramed(int x, int y, const uint8_t* image) {
  waitForRetrace();
  mouse.hideForDrawing();
  gfxSetColor(0);
  gfxSetLineThickness(1);
  gfxSetWriteMode(kCopyPut);
  gfxRectangle(x - 1, y - 1, x + 32, y + 32);
  if (image != nullptr) {
    gfxPutImage(x, y, image, kCopyPut, kFrameBytes);
  }
  mouse.restoreAfterDrawing();
}

}  // namespace

void resetSpritePacing() {
  pingPongPacing = {0, 0, 0, 1};
  movingPacing = {0, 0, 0, 1};
}

int Sprite::load(int newX, int newY, const char* name) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  image = blankFrame();
  const long status = rscOpenElement(name);
  if (status < 0) {
    return static_cast<int>(status < -32768 ? -1 : status);
  }
  if (!image) {
    return -1;
  }
  // The frame count comes first: read past it, so the picture is frame 0.
  uint8_t count[2];
  if (rscRead(count, 2) != 2) {
    return -1;
  }
  return readFrame(image.get());
}

void Sprite::drawFramed() { putFramed(x, y, image.get()); }

void Sprite::draw() {
  waitForRetrace();
  mouse.hideForDrawing();
  if (image) {
    gfxPutImage(x, y, image.get(), kCopyPut, kFrameBytes);
  }
  mouse.restoreAfterDrawing();
}

int AnimatedSprite::load(int newX, int newY, const char* name) {
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  for (auto& f : frames) {
    f.reset();
  }
  lastFrame = 0;
  const long status = rscOpenElement(name);
  if (status < 0) {
    return static_cast<int>(status < -32768 ? -1 : status);
  }
  uint8_t count[2];
  if (rscRead(count, 2) != 2) {
    return -1;
  }
  const int last = count[0] | (count[1] << 8);
  // There are 32 frame slots: an element that claims more is refused.
  if (last >= kMaxFrames) {
    return -1;
  }
  lastFrame = static_cast<uint16_t>(last);
  int result = 0;
  for (int i = 0; i <= last; ++i) {
    frames[i] = blankFrame();
    if (!frames[i]) {
      return -1;
    }
    // A short element leaves its missing frames black and fails the load.
    if (result == 0 && readFrame(frames[i].get()) < 0) {
      result = -1;
    }
  }
  return result;
}

void AnimatedSprite::park() {
  x = -1;
  y = -1;
}

const uint8_t* AnimatedSprite::frame(int n) const {
  if (n < 0 || n > lastFrame || n >= kMaxFrames) {
    return nullptr;
  }
  return frames[n].get();
}

void AnimatedSprite::drawFrameFramed(int n) { putFramed(x, y, frame(n)); }

void AnimatedSprite::drawFrameXor(int n) {
  mouse.hideForDrawing();
  waitForRetrace();
  const uint8_t* image = frame(n);
  if (image != nullptr) {
    gfxPutImage(x, y, image, kXorPut, kFrameBytes);
  }
  mouse.restoreAfterDrawing();
}

void AnimatedSprite::pingPongStep(uint32_t interval) {
  uint32_t now = 0;
  if (!timeToStep(pingPongPacing, interval, &now)) {
    return;
  }
  drawFrameFramed(pingPongPacing.index);
  advance(pingPongPacing, lastFrame);
  pingPongPacing.reference = now;
}

int AnimatedSprite::movingStep(uint32_t interval, int newX, int newY) {
  uint32_t now = 0;
  if (!timeToStep(movingPacing, interval, &now)) {
    return 0;
  }
  if (x != -1 && y != -1) {
    drawFrameXor(movingPacing.index);
  }
  advance(movingPacing, lastFrame);
  x = static_cast<int16_t>(newX);
  y = static_cast<int16_t>(newY);
  if (x != -1 && y != -1) {
    drawFrameXor(movingPacing.index);
  }
  movingPacing.reference = now;
  return 1;
}

// Sprite and AnimatedSprite: 32 x 32 pictures from .ICN elements of the resource library.
#pragma once

#include <cstdint>
#include <memory>

#include "widgets/widget.h"

constexpr unsigned kFrameBytes = 518;  // a 32 x 32 screen image
constexpr int kMaxFrames = 32;

// One picture: frame 0 of its element.
class Sprite : public Widget {
 public:
  Sprite() = default;
  // Returns 0, or a negative status when the element cannot be opened, is short, or memory runs out.
  int load(int newX, int newY, const char* name);
  void drawFramed();  // in a one-pixel black frame, (x - 1, y - 1)-(x + 32, y + 32)
  void draw();

  std::unique_ptr<uint8_t[]> image;  // owned; null until loaded
};

// Every frame of an element, stepped in place (ping-pong) or while moving (XOR). x or y -1: parked.
class AnimatedSprite : public Sprite {
 public:
  AnimatedSprite() = default;
  // Returns 0, or a negative status when the element cannot be opened, declares more than 32 frames,
  // is short, or memory runs out.
  int load(int newX, int newY, const char* name);
  void park();  // x, y <- -1; nothing drawn or erased
  void drawFrameFramed(int n);
  void drawFrameXor(int n);
  // Shows the frames back and forth in place, one each `interval` ticks.
  void pingPongStep(uint32_t interval);
  // When `interval` ticks have passed: erases the frame at the old place, advances the frame, draws it at
  // (newX, newY) (unless -1) with XOR, and returns 1; otherwise returns 0.
  int movingStep(uint32_t interval, int newX, int newY);

  std::unique_ptr<uint8_t[]> frames[kMaxFrames];  // owned; those beyond lastFrame null
  uint16_t lastFrame = 0;

 private:
  const uint8_t* frame(int n) const;
};

// Starts both step operations afresh, as at the start of a run: first-call marks clear, frame 0, forward.
void resetSpritePacing();

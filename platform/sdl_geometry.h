// Where the 4:3 picture sits in the window, and how window points map back to screen pixels.
#pragma once

// A rectangle of window or output pixels.
struct SdlArea {
  int x, y, w, h;
};

// The picture's shape: a VGA monitor showed every mode on a 4:3 tube (640 x 350 with pixels 1.37 times as
// tall as wide), so the picture is the largest 4:3 area centred in an output of outW x outH pixels; the rest
// is border. Never empty: at least 1 x 1 for a degenerate output.
SdlArea sdlLetterbox(int outW, int outH);

// The pixel of a srcW x srcH screen under the window point (wx, wy) when the screen is shown scaled into
// area; points outside the picture are clamped to the nearest edge pixel.
void sdlWindowToScreen(SdlArea area, int wx, int wy, int srcW, int srcH, int* sx, int* sy);

// A window point on screen pixel (sx, sy): the inverse of sdlWindowToScreen wherever the picture is at
// least as large as the screen, for moving the host pointer when the program sets the mouse position.
void sdlScreenToWindow(SdlArea area, int sx, int sy, int srcW, int srcH, int* wx, int* wy);

// A window size of w x h snapped to the picture's 4:3 shape (the picture's own area, so nothing grows
// past the user's size); minW x minH (itself 4:3) when that area would be smaller.
void sdlSnapToAspect(int w, int h, int minW, int minH, int* sw, int* sh);

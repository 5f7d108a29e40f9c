// The SDL window of the host: a resizable 4:3 picture of the shown screen, letterboxed, with fullscreen.
//
// All SDL video state lives file-static in sdl_video.cpp. Frames come in as 0xAARRGGBB rows (the composed
// page with the pointer); the window shows them scaled to the 4:3 shape of a VGA monitor. Presenting never
// waits for the display's retrace: pacing belongs to the host (at most one frame per refresh).
#pragma once

#include <cstdint>

// Opens the window (title in the caption) and its renderer; hides the host cursor over the window.
// Needs SDL's video subsystem initialised. Returns 0, or -1 after a message on stderr.
int sdlVideoOpen(const char* title);
void sdlVideoClose();
int sdlVideoIsOpen();

// Shows a frame of w x h pixels (0xAARRGGBB, row-major, w words a row; the caller keeps the buffer):
// uploads it, scales it into the 4:3 picture area (sharp pixels, smooth edges), clears the borders and
// presents. A frame of another size than the previous one is fine (the texture follows).
void sdlVideoPresent(const uint32_t* argb, int w, int h);

// Sets the window's size in window points (for tools and benchmarks; the user resizes with the mouse).
void sdlVideoSetWindowSize(int w, int h);
// Desktop fullscreen on/off (F11, Alt+Enter).
void sdlVideoToggleFullscreen();
// The window changed size: after a short pause in resizing (debounce), a windowed, unmaximised window
// snaps to the picture's 4:3 shape. nowMicros is the host's clock.
void sdlVideoResized(uint64_t nowMicros);
// Carries out a due snap. Returns 1 when the window changed (the picture must be presented again).
int sdlVideoService(uint64_t nowMicros);

// The pixel of a srcW x srcH screen under window point (wx, wy), clamped to the screen.
void sdlVideoWindowToScreen(int wx, int wy, int srcW, int srcH, int* sx, int* sy);
// Moves the host pointer onto screen pixel (sx, sy) of a srcW x srcH screen (the program set the mouse
// position); the window point it went to is returned so the host can recognise the motion event it causes.
void sdlVideoWarpTo(int sx, int sy, int srcW, int srcH, int* wx, int* wy);
// Frames presented since the window opened (for measurements).
long sdlVideoFramesPresented();
// The name of SDL's renderer in use ("opengl", "software", ...), or "" while closed.
const char* sdlVideoRendererName();
// `lost` (which must not return) runs when the connection to the display breaks (see sdl_x11.h).
void sdlVideoWatchConnection(void (*lost)());
// The display's refresh rate in Hz, or 0 when unknown.
int sdlVideoRefreshRate();

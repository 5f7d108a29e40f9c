// What SDL leaves to us on X11: a clean end when the display connection breaks, whether a window manager is
// there to make a window fullscreen, and icons of several sizes.
#pragma once

#include <cstdint>

struct SDL_Window;

// On X11, `lost` (which must not return) runs when the connection to the display breaks (the window was
// killed from outside, the X server went away) or the window was destroyed from outside, in place of
// Xlib's message and exit status 1. Elsewhere nothing happens.
void sdlX11WatchConnection(SDL_Window* window, void (*lost)());

// 1 when the window is on X11 and no window manager there makes windows fullscreen
// (_NET_WM_STATE_FULLSCREEN): SDL's desktop fullscreen would then leave the window as it is while SDL takes
// it for the display's size. 0 elsewhere, and when one does.
int sdlX11LacksFullscreenManager(SDL_Window* window);

// On X11, sets the window's _NET_WM_ICON to `count` 32-bit values: for each icon its width, its height and
// its pixels (0xAARRGGBB, row by row). Elsewhere nothing happens.
void sdlX11SetIcons(SDL_Window* window, const uint32_t* values, int count);

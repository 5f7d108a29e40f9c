// What SDL leaves to us on X11: a clean end when the display connection breaks, whether a window manager is
// there to make a window fullscreen, and icons of several sizes.
#pragma once

#include <cstdint>

struct SDL_Window;

// On X11, `lost` (which must not return) runs when the connection to the display breaks (the window was
// killed from outside, the X server went away) or the window was destroyed from outside, in place of
// Xlib's message and exit status 1. Elsewhere nothing happens.
void sdlX11WatchConnection(SDL_Window* window, void (*lost)());

// Call before SDL opens the video: X errors pass through our handler for the whole life of the display
// (sdlX11WatchConnection says which window it watches). Elsewhere nothing happens.
void sdlX11CatchErrors();

// Call just before the watched window is destroyed: an error that names it afterwards (SDL's own late
// wake-up event to it) is dropped instead of ending the program with Xlib's message and status 1.
void sdlX11WindowClosing();

// 1 when the window is on X11 and no window manager there makes windows fullscreen
// (_NET_WM_STATE_FULLSCREEN): SDL's desktop fullscreen would then leave the window as it is while SDL takes
// it for the display's size. 0 elsewhere, and when one does.
int sdlX11LacksFullscreenManager(SDL_Window* window);

// 0 when SDL draws on X11 and the X server offers no direct rendering (neither DRI3 nor DRI2, as in Xvfb
// and many virtual machines): OpenGL there is a software rasteriser in our own process, which costs more
// memory and time than drawing the picture ourselves. 1 elsewhere, and when it does.
int sdlX11DirectRendering();

// On X11, sets the window's _NET_WM_ICON to `count` 32-bit values: for each icon its width, its height and
// its pixels (0xAARRGGBB, row by row). Elsewhere nothing happens.
void sdlX11SetIcons(SDL_Window* window, const uint32_t* values, int count);

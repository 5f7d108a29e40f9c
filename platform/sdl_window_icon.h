// The program's own icon on its window, for task bars and window switchers.
#pragma once

#include <cstdint>

struct SDL_Window;

// The icon sizes a window carries, in pixels: 16 and 48 drawn from the small art (48 at three times its
// size), 32, 64 and 128 from the large one, scaled by whole numbers so that every pixel stays crisp.
inline constexpr int kWindowIconSizes[] = {16, 32, 48, 64, 128};

// Writes the icon of `program` at size x size into argb (size * size pixels, 0xAARRGGBB, transparent
// pixels 0). Returns 0, or -1 when the program has no icon or the size is none of kWindowIconSizes.
int windowIconPixels(const char* program, int size, uint32_t* argb);

// Puts the icon of `program` ("zoatrix" or "reelshow") on the window in every size of kWindowIconSizes (on
// X11 as _NET_WM_ICON, which SDL alone fills with one size only). Does nothing for a program without an
// icon.
void sdlSetWindowIcon(SDL_Window* window, const char* program);

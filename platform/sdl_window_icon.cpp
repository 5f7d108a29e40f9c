// The program's own icon on its window, in several sizes.
#include "platform/sdl_window_icon.h"

#include <SDL.h>

#include <cstring>
#include <vector>

#include "platform/sdl_x11.h"
#include "platform/window_icon_art.h"

namespace {

constexpr uint32_t kPalette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

const WindowIconArt* findArt(const char* program, int side) {
  for (int i = 0; i < kWindowIconArtCount; i++) {
    if (std::strcmp(kWindowIconArt[i].program, program) == 0 && kWindowIconArt[i].side == side) {
      return &kWindowIconArt[i];
    }
  }
  return nullptr;
}

uint32_t pixelColour(char c) {
  if (c >= '0' && c <= '9') {
    return 0xFF000000u | kPalette[c - '0'];
  }
  if (c >= 'A' && c <= 'F') {
    return 0xFF000000u | kPalette[c - 'A' + 10];
  }
  if (c >= 'a' && c <= 'f') {
    return 0xFF000000u | kPalette[c - 'a' + 10];
  }
  return 0;  // '.', and anything else, is transparent
}

}  // namespace

int windowIconPixels(const char* program, int size, uint32_t* argb) {
  // 16 and 48 come from the small drawing, which keeps its details at small sizes.
  const WindowIconArt* art = findArt(program, size == 16 || size == 48 ? 16 : 32);
  int known = 0;
  for (int s : kWindowIconSizes) {
    known |= s == size;
  }
  if (art == nullptr || !known) {
    return -1;
  }
  int scale = size / art->side;
  for (int y = 0; y < size; y++) {
    const char* row = art->rows[y / scale];
    int length = static_cast<int>(std::strlen(row));
    for (int x = 0; x < size; x++) {
      int ax = x / scale;
      argb[y * size + x] = ax < length ? pixelColour(row[ax]) : 0;
    }
  }
  return 0;
}

void sdlSetWindowIcon(SDL_Window* window, const char* program) {
  if (window == nullptr || findArt(program, 16) == nullptr || findArt(program, 32) == nullptr) {
    return;
  }
  // _NET_WM_ICON: width, height and the pixels of each size, one after the other.
  std::vector<uint32_t> all;
  std::vector<uint32_t> pixels;
  for (int size : kWindowIconSizes) {
    pixels.assign(static_cast<size_t>(size * size), 0);
    windowIconPixels(program, size, pixels.data());
    all.push_back(static_cast<uint32_t>(size));
    all.push_back(static_cast<uint32_t>(size));
    all.insert(all.end(), pixels.begin(), pixels.end());
  }
  // SDL's own call gives the window one size where the window system takes nothing else; on X11 the
  // property is then replaced by all sizes.
  pixels.assign(32 * 32, 0);
  windowIconPixels(program, 32, pixels.data());
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), 32, 32, 32, 32 * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface != nullptr) {
    SDL_SetWindowIcon(window, surface);
    SDL_FreeSurface(surface);
  }
  sdlX11SetIcons(window, all.data(), static_cast<int>(all.size()));
}

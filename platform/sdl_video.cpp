// The SDL window of the host: a resizable 4:3 picture of the shown screen, letterboxed, with fullscreen.
#include "platform/sdl_video.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

#include "platform/frame_scale.h"
#include "platform/sdl_geometry.h"
#include "platform/sdl_window_icon.h"
#include "platform/sdl_x11.h"

namespace {

constexpr int kMinWindowW = 320;
constexpr int kMinWindowH = 240;
constexpr uint64_t kSnapDelayMicros = 400000;  // a pause this long ends a resize by the user

SDL_Window* sWindow = nullptr;
SDL_Renderer* sRenderer = nullptr;
SDL_Texture* sFrameTexture = nullptr;  // streaming, the frame's own size
// Render target: the frame enlarged by whole factors, sampled linearly.
SDL_Texture* sScaledTexture = nullptr;
int sFrameW = 0;
int sFrameH = 0;
int sScaledW = 0;
int sScaledH = 0;
int sMaxTextureW = 0;
int sMaxTextureH = 0;
int sSharpScaling = 1;  // 0 without a graphics processor, where the extra pass costs more than it gives
// 0 windowed; 1 the desktop's fullscreen (SDL asks the window manager); 2 our own: with no window manager
// to ask, the borderless window covers the display and goes back to sWindowed afterwards.
int sFullscreen = 0;
SDL_Rect sWindowed = {0, 0, 0, 0};
uint64_t sSnapAt = 0;  // 0: no snap due
long sFramesPresented = 0;
// 1: no renderer; frames are enlarged by our own code straight into the window's pixels (where OpenGL would
// be a software rasteriser in our process: less memory, and less time a frame than SDL's renderers there).
int sSurfaceMode = 0;

void destroyTexture(SDL_Texture** texture) {
  if (*texture != nullptr) {
    SDL_DestroyTexture(*texture);
    *texture = nullptr;
  }
}

// The streaming texture for frames of w x h.
int ensureFrameTexture(int w, int h) {
  if (sFrameTexture != nullptr && sFrameW == w && sFrameH == h) {
    return 0;
  }
  destroyTexture(&sFrameTexture);
  sFrameTexture = SDL_CreateTexture(sRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (sFrameTexture == nullptr) {
    return -1;
  }
  sFrameW = w;
  sFrameH = h;
  sScaledW = 0;  // the enlarged copy follows the frame's size
  return 0;
}

// Pixels of a few whole sizes each are enlarged sharply first, so the final smooth scaling to the picture
// area only softens the edges between them instead of blurring every pixel (or, with nearest sampling
// alone, making rows of uneven heights). Returns the texture to draw the picture from.
SDL_Texture* scaledTexture(const SdlArea& area) {
  int fx = (area.w + sFrameW - 1) / sFrameW;
  int fy = (area.h + sFrameH - 1) / sFrameH;
  while (fx > 1 && sFrameW * fx > sMaxTextureW) {
    --fx;
  }
  while (fy > 1 && sFrameH * fy > sMaxTextureH) {
    --fy;
  }
  if (!sSharpScaling || (fx <= 1 && fy <= 1) || !SDL_RenderTargetSupported(sRenderer)) {
    // One pass: a picture smaller than the frame is sampled smoothly, so thin lines do not vanish;
    // a larger one sharply (whole pixels, a little uneven).
    int smaller = area.w < sFrameW || area.h < sFrameH;
    SDL_SetTextureScaleMode(sFrameTexture, smaller ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    return sFrameTexture;
  }
  if (sScaledTexture == nullptr || sScaledW != sFrameW * fx || sScaledH != sFrameH * fy) {
    destroyTexture(&sScaledTexture);
    sScaledTexture = SDL_CreateTexture(sRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                       sFrameW * fx, sFrameH * fy);
    if (sScaledTexture == nullptr) {
      return sFrameTexture;
    }
    SDL_SetTextureScaleMode(sScaledTexture, SDL_ScaleModeLinear);
    sScaledW = sFrameW * fx;
    sScaledH = sFrameH * fy;
  }
  SDL_SetTextureScaleMode(sFrameTexture, SDL_ScaleModeNearest);
  if (SDL_SetRenderTarget(sRenderer, sScaledTexture) != 0) {
    return sFrameTexture;
  }
  SDL_RenderCopy(sRenderer, sFrameTexture, nullptr, nullptr);
  SDL_SetRenderTarget(sRenderer, nullptr);
  return sScaledTexture;
}

// 1 when the renderer draws with the processor: SDL's software renderer, or OpenGL by a software
// rasteriser (as in virtual machines and under Xvfb).
int rendererIsSoftware(const SDL_RendererInfo& info) {
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    return 1;
  }
  if (info.name == nullptr || std::strncmp(info.name, "opengl", 6) != 0) {
    return 0;
  }
  // The OpenGL renderers leave their context current; ask it who draws.
  using GetStringFn = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) {
    return 0;
  }
  const unsigned char* name = getString(0x1F01);  // GL_RENDERER
  if (name == nullptr) {
    return 0;
  }
  const char* text = reinterpret_cast<const char*>(name);
  return (std::strstr(text, "llvmpipe") != nullptr || std::strstr(text, "softpipe") != nullptr ||
          std::strstr(text, "Software Rasterizer") != nullptr || std::strstr(text, "swrast") != nullptr)
             ? 1
             : 0;
}

// The picture area in window points (what mouse events use), which differ from output pixels on
// high-density displays.
SdlArea windowArea() {
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(sWindow, &w, &h);
  return sdlLetterbox(w, h);
}

// The window flag the renderer SDL will choose needs: an OpenGL renderer on a window made without
// SDL_WINDOW_OPENGL makes SDL destroy the window and create it again, which the user sees as a flash and
// which leaves a dead window behind for anyone looking for ours.
uint32_t rendererWindowFlag() {
  if (sSurfaceMode) {
    return 0;
  }
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_RendererInfo info;
  const char* name = nullptr;
  if (wanted != nullptr && wanted[0] != 0) {
    name = wanted;
  } else if (SDL_GetNumRenderDrivers() > 0 && SDL_GetRenderDriverInfo(0, &info) == 0) {
    name = info.name;  // SDL tries its drivers in this order and takes the first that works
  }
  return (name != nullptr && SDL_strncasecmp(name, "opengl", 6) == 0) ? SDL_WINDOW_OPENGL : 0;
}

// The window's own pixels, when they take our frames as they are (32 bits, red in the third byte).
SDL_Surface* windowPixels() {
  SDL_Surface* surface = SDL_GetWindowSurface(sWindow);
  if (surface == nullptr || surface->format->BytesPerPixel != 4 || surface->format->Rmask != 0x00FF0000u ||
      surface->format->Gmask != 0x0000FF00u || surface->format->Bmask != 0x000000FFu) {
    return nullptr;
  }
  return surface;
}

// Surface mode: SDL_RENDER_DRIVER=surface, or no renderer asked for and no direct rendering on the display.
int wantsSurfaceMode() {
  const char* wanted = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (wanted != nullptr && wanted[0] != 0) {
    return SDL_strcasecmp(wanted, "surface") == 0 ? 1 : 0;
  }
  return sdlX11DirectRendering() ? 0 : 1;
}

}  // namespace

int sdlVideoOpen(const char* title) {
  // A comfortable first size: 1.5 times 640 x 480 where the desktop has room, else 640 x 480.
  int w = 640;
  int h = 480;
  sSurfaceMode = wantsSurfaceMode();
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w >= 1000 && usable.h >= 760) {
    w = 960;
    h = 720;
  }
  sWindow = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | rendererWindowFlag());
  if (sWindow == nullptr) {
    std::fprintf(stderr, "%s: cannot open a window: %s\n", title, SDL_GetError());
    return -1;
  }
  SDL_SetWindowMinimumSize(sWindow, kMinWindowW, kMinWindowH);
  sdlSetWindowIcon(sWindow, title);  // the window is made once (see rendererWindowFlag): it keeps its icons
  sFullscreen = 0;
  sSnapAt = 0;
  sFramesPresented = 0;
  if (sSurfaceMode) {
    // SDL would otherwise back the window's pixels with an OpenGL texture: the very rasteriser avoided.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (sSurfaceMode && windowPixels() != nullptr) {
    SDL_ShowCursor(SDL_DISABLE);  // the program's own pointer is drawn on the picture
    return 0;
  }
  sSurfaceMode = 0;
  // No vsync: presenting must never make the program's drawing wait.
  sRenderer = SDL_CreateRenderer(sWindow, -1, SDL_RENDERER_ACCELERATED);
  if (sRenderer == nullptr) {
    sRenderer = SDL_CreateRenderer(sWindow, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sRenderer == nullptr) {
    std::fprintf(stderr, "%s: cannot draw into the window: %s\n", title, SDL_GetError());
    SDL_DestroyWindow(sWindow);
    sWindow = nullptr;
    return -1;
  }
  SDL_RendererInfo info;
  sMaxTextureW = 4096;
  sMaxTextureH = 4096;
  sSharpScaling = 1;
  if (SDL_GetRendererInfo(sRenderer, &info) == 0) {
    if (info.max_texture_width > 0 && info.max_texture_height > 0) {
      sMaxTextureW = info.max_texture_width;
      sMaxTextureH = info.max_texture_height;
    }
    // Without a graphics processor the enlarging pass doubles the work of every frame: one pass only.
    sSharpScaling = rendererIsSoftware(info) ? 0 : 1;
  }
  SDL_ShowCursor(SDL_DISABLE);  // the program's own pointer is drawn on the picture
  return 0;
}

void sdlVideoClose() {
  destroyTexture(&sScaledTexture);
  destroyTexture(&sFrameTexture);
  if (sRenderer != nullptr) {
    SDL_DestroyRenderer(sRenderer);
    sRenderer = nullptr;
  }
  if (sWindow != nullptr) {
    sdlX11WindowClosing();
    SDL_DestroyWindow(sWindow);
    sWindow = nullptr;
  }
  sFrameW = 0;
  sFrameH = 0;
  sScaledW = 0;
  sScaledH = 0;
}

int sdlVideoIsOpen() {
  return sWindow != nullptr ? 1 : 0;
}

void sdlVideoPresent(const uint32_t* argb, int w, int h) {
  if (sSurfaceMode) {
    SDL_Surface* surface = sWindow != nullptr && w >= 1 && h >= 1 ? windowPixels() : nullptr;
    if (surface == nullptr || (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0)) {
      return;
    }
    SdlArea area = sdlLetterbox(surface->w, surface->h);
    scaleFrameNearest(argb, w, h, static_cast<uint32_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                      area.x, area.y, area.w, area.h);
    if (SDL_MUSTLOCK(surface)) {
      SDL_UnlockSurface(surface);
    }
    SDL_UpdateWindowSurface(sWindow);
    ++sFramesPresented;
    return;
  }
  if (sRenderer == nullptr || w < 1 || h < 1 || ensureFrameTexture(w, h) != 0) {
    return;
  }
  SDL_UpdateTexture(sFrameTexture, nullptr, argb, w * static_cast<int>(sizeof(uint32_t)));
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(sRenderer, &outW, &outH);
  SdlArea area = sdlLetterbox(outW, outH);
  SDL_Texture* source = scaledTexture(area);
  // The borders are cleared every frame: some drivers keep stale pictures in the back buffer.
  SDL_SetRenderDrawColor(sRenderer, 0, 0, 0, 255);
  SDL_RenderClear(sRenderer);
  SDL_Rect dst = {area.x, area.y, area.w, area.h};
  SDL_RenderCopy(sRenderer, source, nullptr, &dst);
  SDL_RenderPresent(sRenderer);
  ++sFramesPresented;
}

long sdlVideoFramesPresented() {
  return sFramesPresented;
}

void sdlVideoSetWindowSize(int w, int h) {
  if (sWindow != nullptr) {
    SDL_SetWindowSize(sWindow, w, h);
  }
}

void sdlVideoToggleFullscreen() {
  if (sWindow == nullptr) {
    return;
  }
  sSnapAt = 0;
  if (sFullscreen == 2) {
    SDL_SetWindowSize(sWindow, sWindowed.w, sWindowed.h);
    SDL_SetWindowPosition(sWindow, sWindowed.x, sWindowed.y);
    SDL_SetWindowBordered(sWindow, SDL_TRUE);
    sFullscreen = 0;
    return;
  }
  if (sFullscreen == 1) {
    if (SDL_SetWindowFullscreen(sWindow, 0) == 0) {
      sFullscreen = 0;
    }
    return;
  }
  // SDL's desktop fullscreen asks the window manager. Where there is none (a bare X server) nobody
  // would act on it, and SDL would take the unchanged window for the display's size: drawing and the
  // pointer would then follow a size the window does not have. There the window covers the display itself.
  SDL_Rect bounds;
  int display = SDL_GetWindowDisplayIndex(sWindow);
  if (sdlX11LacksFullscreenManager(sWindow) && display >= 0 && SDL_GetDisplayBounds(display, &bounds) == 0) {
    SDL_GetWindowPosition(sWindow, &sWindowed.x, &sWindowed.y);
    SDL_GetWindowSize(sWindow, &sWindowed.w, &sWindowed.h);
    SDL_SetWindowBordered(sWindow, SDL_FALSE);
    SDL_SetWindowPosition(sWindow, bounds.x, bounds.y);
    SDL_SetWindowSize(sWindow, bounds.w, bounds.h);
    sFullscreen = 2;
    return;
  }
  if (SDL_SetWindowFullscreen(sWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    sFullscreen = 1;  // a desktop that refuses keeps the window as it was
  }
}

void sdlVideoResized(uint64_t nowMicros) {
  if (sWindow == nullptr) {
    return;
  }
  uint32_t flags = SDL_GetWindowFlags(sWindow);
  if (sFullscreen || (flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) {
    sSnapAt = 0;  // the desktop decides these sizes; the picture is letterboxed in them
    return;
  }
  sSnapAt = nowMicros + kSnapDelayMicros;
  if (sSnapAt == 0) {
    sSnapAt = 1;
  }
}

int sdlVideoService(uint64_t nowMicros) {
  if (sWindow == nullptr || sSnapAt == 0 || nowMicros < sSnapAt) {
    return 0;
  }
  sSnapAt = 0;
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(sWindow, &w, &h);
  int sw = 0;
  int sh = 0;
  sdlSnapToAspect(w, h, kMinWindowW, kMinWindowH, &sw, &sh);
  if (sw == w && sh == h) {
    return 0;
  }
  SDL_SetWindowSize(sWindow, sw, sh);
  return 1;
}

void sdlVideoWindowToScreen(int wx, int wy, int srcW, int srcH, int* sx, int* sy) {
  if (sWindow == nullptr) {
    *sx = 0;
    *sy = 0;
    return;
  }
  sdlWindowToScreen(windowArea(), wx, wy, srcW, srcH, sx, sy);
}

void sdlVideoWarpTo(int sx, int sy, int srcW, int srcH, int* wx, int* wy) {
  *wx = 0;
  *wy = 0;
  if (sWindow == nullptr) {
    return;
  }
  sdlScreenToWindow(windowArea(), sx, sy, srcW, srcH, wx, wy);
  SDL_WarpMouseInWindow(sWindow, *wx, *wy);
}

void sdlVideoWatchConnection(void (*lost)()) {
  sdlX11WatchConnection(sWindow, lost);
}

int sdlVideoRefreshRate() {
  if (sWindow == nullptr) {
    return 0;
  }
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(sWindow);
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
    return 0;
  }
  return mode.refresh_rate;
}

const char* sdlVideoRendererName() {
  if (sSurfaceMode && sWindow != nullptr) {
    return "surface";
  }
  SDL_RendererInfo info;
  if (sRenderer == nullptr || SDL_GetRendererInfo(sRenderer, &info) != 0 || info.name == nullptr) {
    return "";
  }
  return info.name;
}

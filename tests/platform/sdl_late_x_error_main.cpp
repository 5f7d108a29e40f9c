// A request that names our window and reaches the X server only after the window was destroyed (as SDL's
// own wake-up event to its event wait may) is answered with an error that is read when a connection is
// synchronised or closed, possibly after SDL has gone. That answer must not end the program with Xlib's
// message and status 1. Run under an X server; exits 0 when the late error was dropped.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl_x11.h"

namespace {

void lost() {
  std::printf("the closed window was taken for one destroyed from outside\n");
  std::exit(2);
}

}  // namespace

int main() {
  sdlX11CatchErrors();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::printf("no display: %s\n", SDL_GetError());
    return 77;
  }
  SDL_Window* window = SDL_CreateWindow("late error", 0, 0, 64, 64, 0);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    std::printf("not an X11 window\n");
    return 77;
  }
  sdlX11WatchConnection(window, lost);
  Window xwindow = info.info.x11.window;
  Display* other = XOpenDisplay(nullptr);
  if (other == nullptr) {
    return 77;
  }
  sdlX11WindowClosing();
  SDL_DestroyWindow(window);
  SDL_PumpEvents();  // the destruction reaches the server
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.window = xwindow;
  event.xclient.format = 32;
  XSendEvent(other, xwindow, False, NoEventMask, &event);
  XFlush(other);
  SDL_Quit();
  XSync(other, False);  // the BadWindow answer is read only now, after SDL has closed its display
  XCloseDisplay(other);
  std::printf("the late error was dropped\n");
  return 0;
}

// What SDL leaves to us on X11: a clean end when the display connection breaks, whether a window manager is
// there to make a window fullscreen, and icons of several sizes.
#include "platform/sdl_x11.h"

#include <SDL.h>

#include <vector>

#ifdef ZOA_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

#ifdef ZOA_HAVE_X11
namespace {

void (*sLost)() = nullptr;
Window sWatched = 0;
Window sClosed = 0;
int (*sPreviousErrorHandler)(Display*, XErrorEvent*) = nullptr;
int sXError = 0;

int onConnectionLost(Display*) {
  if (sLost != nullptr) {
    sLost();  // does not return
  }
  return 0;  // Xlib then exits
}

// An error naming our window as no window (or no drawable) at all. While the window is open it was
// destroyed from outside: the program ends as when the connection is lost. Once we have closed it, the
// error is a late answer to a request made while it was open: SDL wakes its own event wait by sending an
// event to the window over a second connection, and the X server may take that request only after the
// window's destruction on the first; the answer is read when SDL closes that connection. Any other error
// goes where it went before.
int onWindowError(Display* d, XErrorEvent* e) {
  if (e->error_code == BadWindow || e->error_code == BadDrawable) {
    if (sClosed != 0 && e->resourceid == sClosed) {
      return 0;
    }
    if (sLost != nullptr && sWatched != 0 && e->resourceid == sWatched) {
      sLost();  // does not return
    }
  }
  return sPreviousErrorHandler != nullptr ? sPreviousErrorHandler(d, e) : 0;
}

int onXError(Display*, XErrorEvent*) {
  sXError = 1;
  return 0;
}

Display* x11DisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  return info.info.x11.display;
}

// The first item of the 32-bit property `property` (of type `type`) of window w, or 0. When `items` is
// given, up to `capacity` items are copied into it and *count tells how many.
unsigned long readProperty(Display* d, Window w, Atom property, Atom type, unsigned long* items, int capacity,
                           int* count) {
  *count = 0;
  Atom actualType = None;
  int actualFormat = 0;
  unsigned long n = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actualType, &actualFormat, &n, &after,
                         &data) != Success ||
      data == nullptr) {
    return 0;
  }
  unsigned long first = 0;
  if (actualType == type && actualFormat == 32 && n > 0) {
    const unsigned long* values = reinterpret_cast<const unsigned long*>(data);  // format 32 comes as longs
    first = values[0];
    int kept =
        static_cast<int>(n < static_cast<unsigned long>(capacity) ? n : static_cast<unsigned long>(capacity));
    for (int i = 0; items != nullptr && i < kept; i++) {
      items[i] = values[i];
    }
    *count = kept;
  }
  XFree(data);
  return first;
}

}  // namespace

void sdlX11WatchConnection(SDL_Window* window, void (*lost)()) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  sLost = lost;
  sWatched = info.info.x11.window;
  sClosed = 0;
  XSetIOErrorHandler(onConnectionLost);
}

void sdlX11CatchErrors() {
  // Set before SDL opens the display: SDL puts its own handler in front, which passes errors on to the one
  // it found, and puts that one back when it closes the display (before its last connection is closed).
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(onWindowError);
  if (previous != onWindowError) {
    sPreviousErrorHandler = previous;
  }
}

void sdlX11WindowClosing() {
  if (sWatched != 0) {
    sClosed = sWatched;
    sWatched = 0;
  }
}

int sdlX11LacksFullscreenManager(SDL_Window* window) {
  Display* d = x11DisplayOf(window);
  if (d == nullptr) {
    return 0;
  }
  Window root = DefaultRootWindow(d);
  Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  Atom supported = XInternAtom(d, "_NET_SUPPORTED", False);
  Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", False);
  // A window manager that follows the desktop conventions names a window of its own on the root, and
  // that window names itself (a stale name left by one that has gone names nothing).
  XSync(d, False);
  sXError = 0;
  int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(onXError);
  int count = 0;
  unsigned long manager = readProperty(d, root, check, XA_WINDOW, nullptr, 0, &count);
  unsigned long itself = 0;
  if (manager != 0) {
    itself = readProperty(d, static_cast<Window>(manager), check, XA_WINDOW, nullptr, 0, &count);
  }
  XSync(d, False);
  XSetErrorHandler(previous);
  if (manager == 0 || sXError || itself != manager) {
    return 1;
  }
  unsigned long atoms[1024];
  readProperty(d, root, supported, XA_ATOM, atoms, 1024, &count);
  for (int i = 0; i < count; i++) {
    if (atoms[i] == fullscreen) {
      return 0;
    }
  }
  return 1;
}

void sdlX11SetIcons(SDL_Window* window, const uint32_t* values, int count) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  Display* d = info.info.x11.display;
  // Xlib takes 32-bit properties as an array of longs.
  std::vector<unsigned long> longs(values, values + count);
  XChangeProperty(d, info.info.x11.window, XInternAtom(d, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(longs.data()), count);
  XFlush(d);
}

#else

void sdlX11SetIcons(SDL_Window*, const uint32_t*, int) {}

void sdlX11WatchConnection(SDL_Window*, void (*)()) {}

void sdlX11CatchErrors() {}

void sdlX11WindowClosing() {}

int sdlX11LacksFullscreenManager(SDL_Window*) {
  return 0;
}

#endif

int sdlX11DirectRendering() {
#ifdef ZOA_HAVE_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || SDL_strcmp(driver, "x11") != 0) {
    return 1;
  }
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    return 1;
  }
  int opcode = 0;
  int event = 0;
  int error = 0;
  int direct = (XQueryExtension(d, "DRI3", &opcode, &event, &error) ||
                XQueryExtension(d, "DRI2", &opcode, &event, &error))
                   ? 1
                   : 0;
  XCloseDisplay(d);
  return direct;
#else
  return 1;
#endif
}

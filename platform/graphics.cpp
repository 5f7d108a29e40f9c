// The two screen pages and the drawing state: page selection, the viewport, colours, pixels, lines, bars.
#include "platform/graphics.h"

#include <cstdlib>
#include <cstring>

#include "platform/gfx_internal.h"
#include "platform/host_internal.h"

const uint32_t kPalette16[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                 0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

GfxState gGfx = {{0, 0, kScreenWidth - 1, kScreenHeight - 1, 1}, 15, 15, kCopyPut, 1, kLeftText, kTopText};

void gfxMarkDrawn() {
  gMachine.drawnSincePoll = 1;
  if (gMachine.activePage == gMachine.visualPage) {
    gMachine.frameDirty = 1;
  }
}

GfxClip gfxClip() {
  GfxClip c;
  c.originX = gGfx.viewport.left;
  c.originY = gGfx.viewport.top;
  if (gGfx.viewport.clip) {
    c.left = gGfx.viewport.left;
    c.top = gGfx.viewport.top;
    c.right = gGfx.viewport.right;
    c.bottom = gGfx.viewport.bottom;
  } else {
    c.left = 0;
    c.top = 0;
    c.right = kScreenWidth - 1;
    c.bottom = kScreenHeight - 1;
  }
  return c;
}

// ---- pages ------------------------------------------------------------------------------------------------
constexpr uint64_t kRetraceHz = 70;
// A run's flip that comes at most this long after the retrace it was due at still shows there.
constexpr uint64_t kFlipGraceMicros = 7000;
static uint64_t flipCount = 0;  // flips of runs since the host opened, for measurements
static uint64_t firstFlipAt = 0;
static uint64_t lastFlipAt = 0;

// The host time (µs) at which 70 Hz retrace `index` begins.
static uint64_t retraceStart(uint64_t index) {
  return (index * 1000000 + kRetraceHz - 1) / kRetraceHz;
}

void gfxSetActivePage(int page) {
  if (page >= 0 && page < kPageCount) {
    gMachine.activePage = page;
  }
}

int gfxActivePage() {
  return gMachine.activePage;
}

void gfxSetVisualPage(int page) {
  if (page < 0 || page >= kPageCount) {
    return;
  }
  if (gMachine.flipPacing && gHost != nullptr && !gHostOptions.turbo) {
    // The flip of a run shows at the next 70 Hz retrace, and the run waits for it.
    uint64_t now = gHost->nowMicros();
    uint64_t retrace = now * kRetraceHz / 1000000 + 1;
    uint64_t due = gMachine.flipRetrace;  // the retrace after the previous flip's
    if (due != 0 && retrace == due + 1 && now < retraceStart(due) + kFlipGraceMicros) {
      // That retrace passed a moment ago: the tick was ready in time, but the wake-up from the previous
      // flip's wait came late (a busy machine). It still shows there; waiting for the next retrace
      // would lose a whole slot for every late wake-up.
      retrace = due;
    }
    uint64_t at = retraceStart(retrace);
    if (at > now) {
      gHost->sleepMicros(at - now);
    }
  }
  gMachine.visualPage = page;
  gMachine.frameDirty = 1;
  if (gHost != nullptr) {
    uint64_t now = gHost->nowMicros();
    gMachine.flipRetrace = now * kRetraceHz / 1000000 + 1;
    if (gMachine.flipPacing) {
      if (flipCount == 0) {
        firstFlipAt = now;
      }
      flipCount++;
      lastFlipAt = now;
    }
    gHost->pump();
  }
}

void runFlipStats(uint64_t* count, uint64_t* firstMicros, uint64_t* lastMicros) {
  *count = flipCount;
  *firstMicros = firstFlipAt;
  *lastMicros = lastFlipAt;
}

int gfxFrameWillShow() {
  gMachine.runTicks++;  // a run asks once a tick
  if (!gMachine.flipPacing || gHost == nullptr || !gHostOptions.turbo) {
    return 1;
  }
  return gHost->nowMicros() * 70 / 1000000 + 1 != gMachine.flipRetrace ? 1 : 0;
}

int gfxVisualPage() {
  return gMachine.visualPage;
}

void gfxSetFlipPacing(int on) {
  gMachine.flipPacing = on ? 1 : 0;
}

uint8_t* gfxPagePixels(int page) {
  if (page < 0 || page >= kPageCount) {
    return nullptr;
  }
  // Whoever asks for the pixels is about to draw.
  gMachine.drawnSincePoll = 1;
  gMachine.frameDirty = 1;
  return gMachine.pages[page];
}

// ---- state ------------------------------------------------------------------------------------------------
void gfxSetColor(int colour) {
  gGfx.colour = colour & 15;
}
int gfxGetColor() {
  return gGfx.colour;
}
void gfxSetFillColor(int colour) {
  gGfx.fillColour = colour & 15;
}
void gfxSetWriteMode(int mode) {
  gGfx.writeMode = mode == kXorPut ? kXorPut : kCopyPut;
}
void gfxSetLineThickness(int thickness) {
  gGfx.thickness = thickness == 3 ? 3 : 1;
}

static int clampInt(int v, int lo, int hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

void gfxSetViewport(int left, int top, int right, int bottom, int clip) {
  // Kept inside the screen, so that clipping to the viewport also keeps drawing on the page.
  left = clampInt(left, 0, kScreenWidth - 1);
  right = clampInt(right, 0, kScreenWidth - 1);
  top = clampInt(top, 0, kScreenHeight - 1);
  bottom = clampInt(bottom, 0, kScreenHeight - 1);
  if (right < left || bottom < top) {
    return;  // refused, as the graphics layer refused a bad viewport: the old one stays
  }
  gGfx.viewport = {left, top, right, bottom, clip ? 1 : 0};
}

GfxViewport gfxGetViewport() {
  return gGfx.viewport;
}

void gfxResetState() {
  gGfx.viewport = {0, 0, kScreenWidth - 1, kScreenHeight - 1, 1};
  gGfx.colour = 15;
  gGfx.fillColour = 15;
  gGfx.writeMode = kCopyPut;
  gGfx.thickness = 1;
  gGfx.justifyH = kLeftText;
  gGfx.justifyV = kTopText;
}

// ---- pixels -----------------------------------------------------------------------------------------------
void gfxPutPixel(int x, int y, int colour) {
  GfxClip c = gfxClip();
  gfxPlotAbs(c, x + c.originX, y + c.originY, colour & 15, kCopyPut);
  gfxMarkDrawn();
}

int gfxGetPixel(int x, int y) {
  x += gGfx.viewport.left;
  y += gGfx.viewport.top;
  if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight) {
    return 0;
  }
  return gMachine.pages[gMachine.activePage][y * kScreenWidth + x];
}

// ---- lines ------------------------------------------------------------------------------------------------
// A one-pixel Bresenham line between absolute points, both ends drawn.
static void thinLine(const GfxClip& c, int x1, int y1, int x2, int y2, int colour, int mode) {
  int dx = std::abs(x2 - x1);
  int dy = -std::abs(y2 - y1);
  int sx = x1 < x2 ? 1 : -1;
  int sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    gfxPlotAbs(c, x1, y1, colour, mode);
    if (x1 == x2 && y1 == y2) {
      break;
    }
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x1 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y1 += sy;
    }
  }
}

// A line in the current colour, mode and thickness between absolute points. A thick line is three
// one-pixel lines side by side, offset across the line's main direction.
void gfxLineAbs(int x1, int y1, int x2, int y2) {
  GfxClip c = gfxClip();
  if (gGfx.thickness == 3) {
    int horizontal = std::abs(x2 - x1) >= std::abs(y2 - y1);
    for (int k = -1; k <= 1; k++) {
      if (horizontal) {
        thinLine(c, x1, y1 + k, x2, y2 + k, gGfx.colour, gGfx.writeMode);
      } else {
        thinLine(c, x1 + k, y1, x2 + k, y2, gGfx.colour, gGfx.writeMode);
      }
    }
  } else {
    thinLine(c, x1, y1, x2, y2, gGfx.colour, gGfx.writeMode);
  }
  gfxMarkDrawn();
}

void gfxLine(int x1, int y1, int x2, int y2) {
  int ox = gGfx.viewport.left;
  int oy = gGfx.viewport.top;
  gfxLineAbs(x1 + ox, y1 + oy, x2 + ox, y2 + oy);
}

void gfxDrawPath(int count, const int* xy) {
  if (xy == nullptr) {
    return;
  }
  for (int i = 0; i + 1 < count; i++) {
    gfxLine(xy[2 * i], xy[2 * i + 1], xy[2 * i + 2], xy[2 * i + 3]);
  }
}

// ---- rectangles and bars
// ------------------------------------------------------------------------------------ Fills the absolute
// rectangle (already ordered) with colour, clipped.
static void fillAbs(const GfxClip& c, int left, int top, int right, int bottom, int colour) {
  if (left < c.left) {
    left = c.left;
  }
  if (top < c.top) {
    top = c.top;
  }
  if (right > c.right) {
    right = c.right;
  }
  if (bottom > c.bottom) {
    bottom = c.bottom;
  }
  if (left > right || top > bottom) {
    return;
  }
  uint8_t* page = gMachine.pages[gMachine.activePage];
  for (int y = top; y <= bottom; y++) {
    std::memset(page + y * kScreenWidth + left, colour, static_cast<size_t>(right - left + 1));
  }
}

// One-pixel outline in which every pixel is drawn once (so an XOR rectangle drawn twice leaves nothing).
static void outlineAbs(const GfxClip& c, int left, int top, int right, int bottom) {
  if (left > right || top > bottom) {
    return;
  }
  thinLine(c, left, top, right, top, gGfx.colour, gGfx.writeMode);
  if (bottom > top) {
    thinLine(c, left, bottom, right, bottom, gGfx.colour, gGfx.writeMode);
  }
  if (bottom - top >= 2) {
    thinLine(c, left, top + 1, left, bottom - 1, gGfx.colour, gGfx.writeMode);
    if (right > left) {
      thinLine(c, right, top + 1, right, bottom - 1, gGfx.colour, gGfx.writeMode);
    }
  }
}

static void order(int& a, int& b) {
  if (a > b) {
    int t = a;
    a = b;
    b = t;
  }
}

void gfxRectangle(int left, int top, int right, int bottom) {
  order(left, right);
  order(top, bottom);
  GfxClip c = gfxClip();
  left += c.originX;
  right += c.originX;
  top += c.originY;
  bottom += c.originY;
  outlineAbs(c, left, top, right, bottom);
  if (gGfx.thickness == 3) {
    // A thick outline is three pixels wide, centred on the one-pixel outline.
    outlineAbs(c, left - 1, top - 1, right + 1, bottom + 1);
    outlineAbs(c, left + 1, top + 1, right - 1, bottom - 1);
  }
  gfxMarkDrawn();
}

void gfxBar(int left, int top, int right, int bottom) {
  order(left, right);
  order(top, bottom);
  GfxClip c = gfxClip();
  fillAbs(c, left + c.originX, top + c.originY, right + c.originX, bottom + c.originY, gGfx.fillColour);
  gfxMarkDrawn();
}

// The 640 x 350, 16-colour graphics screen with two pages: the drawing services the program's screens use.
//
// Contract common to every call below:
// - Pixels are colour indexes 0..15 of the standard palette, one byte each.
// - Coordinates are screen pixels relative to the current viewport's top-left corner (as with the
//   classic BGI layer); drawing is clipped to the viewport when its clip flag is set, and always to
//   the 640 x 350 page: no call ever writes outside a page.
// - Everything draws into the drawing page (gfxSetActivePage); what the user sees is the shown page
//   (gfxSetVisualPage), presented by the host at its next refresh. Drawing never waits for the display.
// - No call here touches the mouse pointer: the host draws it on the presented frame only.
#pragma once

#include <cstdint>

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;
constexpr int kPageCount = 2;

// ---- pages ----------------------------------------------------------------------------------------
void gfxSetActivePage(int page);  // 0 or 1: where drawing goes
int gfxActivePage();
// 0 or 1: the page shown. During a run (gfxSetFlipPacing(1)) the flip takes effect at the next virtual
// 70 Hz retrace and the call waits for it, unless the host runs with --turbo; otherwise it is immediate.
void gfxSetVisualPage(int page);
int gfxVisualPage();
void gfxSetFlipPacing(int on);
// 1 when a frame flipped now could be seen: always, except in a turbo run, where only the first flip in
// each 70 Hz retrace period reaches the display (the rest are overdrawn before it refreshes).
int gfxFrameWillShow();
// Direct access to a page's pixels (row-major, 640 bytes a row) for the fast environment drawing; nullptr
// for a page other than 0 or 1. Writes through it are not clipped: stay inside the 640 x 350 bytes.
// Ask for the pointer again at each drawing pass: the call marks the page as drawn, so that the host
// presents the shown page again (as a flip or any other drawing call does).
uint8_t* gfxPagePixels(int page);

// ---- state ----------------------------------------------------------------------------------------
void gfxSetColor(int colour);  // colour of lines, outlines, pixels and text
int gfxGetColor();
void gfxSetFillColor(int colour);  // solid fill colour of gfxBar
enum GfxWriteMode { kCopyPut = 0, kXorPut = 1 };
void gfxSetWriteMode(int mode);           // for lines and rectangles: copy or XOR with the page
void gfxSetLineThickness(int thickness);  // 1 or 3 (lines, rectangles, circles)

struct GfxViewport {
  int left, top, right, bottom;  // absolute screen pixels, inclusive
  int clip;                      // 1: drawing is clipped to the viewport
};
void gfxSetViewport(int left, int top, int right, int bottom, int clip);
GfxViewport gfxGetViewport();
void gfxResetState();  // full-screen viewport, colour 15, fill 15, copy mode, thickness 1, justification
                       // left/top

// ---- primitives -----------------------------------------------------------------------------------
void gfxPutPixel(int x, int y, int colour);
int gfxGetPixel(int x, int y);
void gfxLine(int x1, int y1, int x2, int y2);  // both end points drawn
void gfxDrawPath(int count, const int* xy);    // connected lines through count points (x,y pairs)
void gfxRectangle(int left, int top, int right, int bottom);  // outline, both corners included
void gfxBar(int left, int top, int right, int bottom);  // filled with the fill colour, both corners included
void gfxCircle(int x, int y, int radius);               // outline in the current colour and thickness

// ---- text: the 8x8 font, 8 pixels a character ---------------------------------------------------------
enum GfxHorizontalJustify { kLeftText = 0, kCenterText = 1, kRightText = 2 };
enum GfxVerticalJustify { kBottomText = 0, kCenterTextV = 1, kTopText = 2 };
// Horizontal: left: columns x..x+w-1; centre: starts at x - w/2; right: columns x-w..x-1 (w = 8 x length).
// Vertical: top rows y..y+7; centre rows y-4..y+3; bottom rows y-7..y.
void gfxSetTextJustify(int horizontal, int vertical);
void gfxOutTextXY(int x, int y, const char* text);  // in the current colour; transparent background
int gfxTextWidth(const char* text);                 // 8 x length
int gfxTextHeight(const char* text);                // 8

// ---- images -----------------------------------------------------------------------------------------
// Image layout (also the layout of the .BTN and .ICN resource elements): 16-bit little-endian width - 1,
// 16-bit height - 1, then for each row the four bit planes (plane 0 = colour bit 0) of ceil(width/8)
// bytes each, most significant bit leftmost, then two zero bytes.
// Size: 4 + height * 4 * ceil(width / 8) + 2 (246 bytes for 20 x 20, 518 for 32 x 32).
unsigned gfxImageSize(int left, int top, int right, int bottom);
void gfxGetImage(int left, int top, int right, int bottom,
                 void* image);  // caller owns image (gfxImageSize bytes)
// Puts an image with its top-left corner at (x, y), in copy or XOR mode; clipped like every primitive.
// An image whose header claims more rows or columns than `size` bytes hold is drawn only as far as the
// bytes go (size 0: trust the header, for images the program made itself).
void gfxPutImage(int x, int y, const void* image, int mode, unsigned size = 0);
// Encodes width x height colour indexes (row-major, one byte each, 0..15) in the image layout into image
// (gfxImageSize(0, 0, width - 1, height - 1) bytes, owned by the caller). For building images off screen.
void gfxEncodeImage(int width, int height, const uint8_t* pixels, void* image);

// The standard 16-colour palette as 0xRRGGBB.
extern const uint32_t kPalette16[16];

// Drawing of the environment, the status bar and the two display pages that a run flips between.
//
// World pixel (x, y) is the 2 x 2 block of screen pixels (8 + 2x, 14 + 2y)-(9 + 2x, 15 + 2y), so the
// environment area is (8, 14)-(551, 333). The environment is written straight into the drawing page's
// pixels; the status bar uses the graphics primitives. None of these calls touch the mouse pointer: a
// caller outside a run hides it for the time of drawing.
#pragma once

constexpr int kEnvironmentLeft = 8;
constexpr int kEnvironmentTop = 14;
constexpr int kEnvironmentRight = 551;
constexpr int kEnvironmentBottom = 333;

// 1: page 0 is shown and drawing goes into page 1. 0: page 1 is shown and drawing goes into page 0 (also
// the state outside a run, after showFirstPage, where page 0 is both shown and drawn into).
extern int drawPage;

// Bracket the direct pixel writes. clearEnvironmentArea and drawEnvironment begin direct drawing by
// themselves; a caller that then draws with the graphics primitives calls endDirectDrawing first.
// Our pages are plain memory, so the bracket only records the state (directDrawingActive).
void beginDirectDrawing();
void endDirectDrawing();
int directDrawingActive();

// Fills the environment area of the drawing page with black.
void clearEnvironmentArea();
// Draws every object of the cells (scan order, each as a 2 x 2 block in speciesColours of its kind) and
// the kMarkerLimit newest explosion markers in white, wrapped onto the torus, into the drawing page; the
// area is not cleared first. Every older marker goes back to the free list, as pruneExplosionMarkers
// (sim/run.h) does, so a drawn run and a headless run change the pool alike.
void drawEnvironment();
// The white status bar (0, 339)-(416, 349) with "Time:", "Population:", "Plants:" and the three counters.
void drawStatusBar();

// drawPage = 1 - drawPage; shows the page just drawn and draws into the other. Inside a run the host
// makes the flip wait for the next 70 Hz retrace (gfxSetFlipPacing).
void flipPages();
// drawPage = 0: page 0 is shown and is the drawing page.
void showFirstPage();

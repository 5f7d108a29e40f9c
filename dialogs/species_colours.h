// The Species Colors dialog: a palette, a swatch, and colours given to species by their buttons.
#pragma once

#include <cstdint>

constexpr int kPaletteSize = 14;
// The colours offered, in palette order: black (the background) and green (the plants) are left out.
extern const uint8_t colourPalette[kPaletteSize];

// The palette entry whose strip holds (x, y), or -1: the row two strips share belongs to neither.
int paletteEntryAt(int x, int y);

// Runs the dialog until DONE or a click on the menu bar closes it, then redraws the environment so that
// the animals show in their colours.
void openSpeciesColours();

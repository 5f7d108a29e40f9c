// The contact sheet: every icon and picture of a resource library drawn on one 640 x 350 PNG for review.
#pragma once

// Draws the sixteen allele icons (each as a raised and a pressed button on grey) and every frame of the six
// pictures (on black, XORed where the program XORs them, and on grey as the program shows them) with the
// element names, and writes the screen as a PNG. Uses the emulated screen's pages, not a window.
// Returns 0, or -1 after a message on stderr (library missing, an element missing or damaged, the PNG not
// written); a sheet with missing elements is still written, with the gaps marked.
int writeContactSheet(const char* rscPath, const char* pngPath);

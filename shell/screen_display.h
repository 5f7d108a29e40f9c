// Drawing of the main screen around the environment: menu bar, name area, borders, species buttons, logo.
#pragma once

// Pointer shape outside the environment: 4 the hand, 5 the middle-finger hand, 10 the irregular figure.
extern int normalPointer;

// full 0: the environment only; 1: the whole frame as well.
void redrawMainScreen(int full);
// The name area, the right column's labels, and the choice of normalPointer from the simulation's name.
void drawNameArea();
void drawSpeciesButtons();
void drawLogoStrip();
// The captions of the 12 species buttons from the species names, centred in 8 characters.
void setSpeciesCaptions();
// The caption setSpeciesCaptions makes of a species name (caption holds 9 bytes).
void makeSpeciesCaption(const char* speciesName, char* caption);
// The pointer shape a simulation name chooses: 4, 5 or 10.
int pointerForName(const char* name);

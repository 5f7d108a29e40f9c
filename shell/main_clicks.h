// The main screen's mouse regions outside the menu bar: species buttons, help by right click, the
// environment (animals, plants, mascots), the status bar, the logo strip and the name area.
#pragma once

// 1 when the pointer lies in the environment (8..551, 14..333).
int pointerInEnvironment();
// Left button on species button 0 or 1: the species editor of that slot.
void pollSpeciesButtons();
// Right button on a menu title or the species area: its help page.
void pollRightClickHelp();
// Either button on the environment, the status bar, the logo strip or the name area.
void pollScreenClicks();
// The object a click at screen (x, y) finds: probes the world position under it, its four neighbours and
// its four diagonals. Returns the kind (a slot, kPlantIndex, or -1) and the world position it was found at.
int probeEnvironment(int x, int y, int* worldX, int* worldY);

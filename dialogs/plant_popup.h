// The plant popup: "That is a" and a joke plant name chosen by the plant's position.
#pragma once

constexpr int kPlantNameCount = 32;
extern const char* const plantNames[kPlantNameCount];

// The name of the plant at world position (x, y): entry (x + y) mod 32.
const char* plantNameAt(int x, int y);

// Shows the popup for the plant at world position (x, y) and returns when a click or a key dismisses it
// (the key is dropped). The popup stays on the screen; the caller redraws over it.
void showPlantPopup(int x, int y);

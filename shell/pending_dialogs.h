// The dialogs that the main screen opens but that are made elsewhere. Until each one
// exists its call does nothing, so that the menu items, keys and clicks keep their places.
#pragma once

#include "sim/world.h"

void openFileDialog(int saveMode);  // 0 load, 1 save
void openLabNotes(int editing);     // 0 viewing, 1 editing
void openSystemControls();
void openPlantControls();
void openAnimalControls();
void openSpeciesColours();
void openSpeciesEditor(Species& record, int slot);

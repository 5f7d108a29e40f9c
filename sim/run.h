// Headless run loop: starting a simulation and advancing it one loop iteration at a time, without a screen.
#pragma once

#include <cstdint>

// Begin: resetEnvironment, seed (a new randomSeed from clockTicks when randomOn is 1),
// placeInitialPopulation. 0, or -1 when the population could not be placed (the message has been shown).
int startSimulation(uint32_t clockTicks);

// One iteration of the run loop: time + 1, interactionPass, movementPass, sproutPlants, then the
// pruning of explosion markers that the frame's drawing does.
void advanceTick();

// Keeps the kMarkerLimit newest explosion markers and returns every older one to the free list.
// The environment drawing calls it; it changes the pool, so a headless run must call it too.
void pruneExplosionMarkers();

// Number of records on the free list and in the explosion list (for state dumps and checks).
int freeRecordCount();
int explosionMarkerCount();

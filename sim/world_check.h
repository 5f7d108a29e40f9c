// The invariants of the environment between ticks, checked on demand (zoalab --check and the tests).
#pragma once

// Checks the environment as it stands after placement or after a whole tick (the frame's pruning of
// explosion markers included):
// - every pool record lies in exactly one of the cell lists, the free list and the explosion list, and the
//   three together hold poolSize records (no list runs in a circle);
// - population equals the sum of speciesCount and the number of animals in the cells, and each slot's
//   count its animals; plantCount equals the number of plants in the cells; the counts keep to the limits
//   maxTotalPop and plantMaxPop (spawning and sprouting stop at them);
// - every object lies on the world and in the cell of its position;
// - at most kMarkerLimit explosion markers;
// - every field in its range: fractions 0..31, headings 0..7, slots 0..1 for animals and markers, marker
//   stages -1..2, plants with their life and nothing else, living animals with energy above 0; an animal's
//   genes 0..15, metabolism and speeds 0..100 (metabolism at least 1) and spawn threshold 1..250 whenever
//   its slot's species record keeps to the editor's ranges (a hand-edited species file may place animals
//   with other values, which the engine then carries along).
// Returns 0 when everything holds, else -1 with a one-line account of the first violation in what.
int checkWorld(char* what, int whatSize);

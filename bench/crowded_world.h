// The crowded world the benchmarks share: 250 animals of each of two species (500 at most) and 100 plants in
// one central group, Random off with the given seed. Sets the simulation and the species; callers place,
// save or run it.
#pragma once

#include <cstdint>

#include "sim/world.h"

inline void setCrowdedWorld(int seed) {
  setSimulationDefaults();
  for (int i = 0; i < kSpeciesSlots; i++) {
    setSpeciesDefaults(speciesTable[i]);
  }
  speciesTable[0].actionGenes[0] = ANYDIR;
  speciesTable[0].actionGenes[1] = JOIN;
  speciesTable[1].actionGenes[3] = SPLIT;
  speciesTable[1].actionGenes[4] = LTURN;
  WorldSettings& s = simulation.settings;
  s.initialPop = 250;
  s.maxTotalPop = 500;
  s.plantMaxPop = 100;
  s.plantPattern = 1;
  s.plantSproutRate = 100;
  s.randomOn = 0;
  s.randomSeed = static_cast<int16_t>(seed);
}

// Simulation files NAME.ZOA (46 CR LF lines) and the species files a simulation names.
#pragma once

#include "sim/world.h"

// Writes name.ZOA, replacing any existing file. 0, or -1 after "FILE ERROR: CAN'T OPEN FILE! (try rename)"
// (also for a name that is no valid short file name, or a file that could not be written completely; the old
// file stays).
int saveSimulation(const Simulation& sim);

// The longest file saveSimulation writes (every slot, number and note at its longest): 1147 bytes.
inline constexpr long long kMaxSimulationFileSize = 1147;

// Reads name.ZOA into sim, whose name the caller has set, then applies the load adjustments of the settings.
// 0, or -1 after "FILE ERROR: CAN'T FIND FILE! (check the name)" or "BAD FILE FORMAT! (wrong version?)" with
// the record unchanged; a file larger than kMaxSimulationFileSize gets the second at once, unread. Does not
// load the species files.
int loadSimulation(Simulation& sim);

// Slots 0 and 1: the species name goes to upper case (in speciesTable too) and into the slot after its flag,
// and a named species is written with saveSpecies (a failure is reported there and does not stop the loop).
void saveSimulationSpecies();

// All 12 slots: speciesTable record i gets the defaults and the slot's species name, and a named species is
// read with loadSpecies; then the main screen's species captions are rebuilt.
void loadSimulationSpecies();

// The load adjustments: caps plantMaxPop at 100 and maxTotalPop at 500, turns a plantPattern above 2 into 0
// and puts the fixed settings back to their values.
void adjustLoadedSettings(WorldSettings& settings);

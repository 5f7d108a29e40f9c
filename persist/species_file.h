// Species files NAME.SPC: the version line and the fifteen values of one species, eight CR LF lines.
#pragma once

#include "sim/world.h"

// Writes speciesName.SPC, replacing any existing file. 0, or -1 after "FILE ERROR: CAN'T OPEN FILE! (try
// rename)" (also for a name that is no valid short file name, or when the file could not be written
// completely).
int saveSpecies(const Species& species);

// The longest file saveSpecies writes (every number at its longest): 121 bytes.
inline constexpr long long kMaxSpeciesFileSize = 121;

// Reads speciesName.SPC into species; only the fifteen values change. 0, or -1 after "FILE ERROR: CAN'T FIND
// FILE!" or "BAD FILE FORMAT! (wrong version?)" with the record unchanged; a file larger than
// kMaxSpeciesFileSize gets the second at once, unread. A value that is not a number keeps
// it and the values after it as they were, and the load still succeeds.
int loadSpecies(Species& species);

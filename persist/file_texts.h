// The fixed texts of the simulation and species files: version line, extensions and the file-error messages.
#pragma once

inline constexpr char kVersionLine[] = "ver 1.0";
inline constexpr char kVersionPrefix[] = "ver 1.";  // any first line beginning so is accepted
inline constexpr int kVersionLineKeep = 14;         // characters of the first line looked at
inline constexpr char kSimulationExtension[] = "ZOA";
inline constexpr char kSpeciesExtension[] = "SPC";

inline constexpr char kCantOpenFile[] = "FILE ERROR: CAN'T OPEN FILE! (try rename)";
inline constexpr char kCantFindSimulationFile[] = "FILE ERROR: CAN'T FIND FILE! (check the name)";
inline constexpr char kCantFindSpeciesFile[] = "FILE ERROR: CAN'T FIND FILE!";
inline constexpr char kBadFileFormat[] = "BAD FILE FORMAT! (wrong version?)";

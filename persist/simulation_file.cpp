// Simulation files NAME.ZOA (46 CR LF lines) and the species files a simulation names.
#include "persist/simulation_file.h"

#include <cstdio>
#include <cstring>

#include "persist/dos_text.h"
#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/persist_hooks.h"
#include "persist/safe_write.h"
#include "persist/species_file.h"
#include "sim/services.h"

namespace {

constexpr int kLineKeep = 99;     // characters of a slot or notes line that are read
constexpr int kSlotWordKeep = 9;  // a slot keeps the first word of its line, cut to 9 characters
constexpr int kNoteKeep = kLabNoteSize - 1;

// The 19 settings in file order.
int16_t* settingValue(WorldSettings& s, int i) {
  int16_t* all[kWorldSettingsCount] = {
      &s.plantFoodEnergy, &s.plantSproutRate, &s.plantMaxPop,    &s.plantLifeSpan,  &s.lengthOfYear,
      &s.seasonSeverity,  &s.plantPattern,    &s.initialPop,     &s.maxTotalPop,    &s.animalFoodEnergy,
      &s.initialEnergy,   &s.spawnCost,       &s.teamSize,       &s.highRes,        &s.actionRadius,
      &s.randomOn,        &s.randomSeed,      &s.barrierPattern, &s.reservedSetting};
  return all[i];
}

// The name of a record as a proper string, whatever its field holds.
void copyName(char* out, const char* field) {
  std::snprintf(out, kNameSize, "%.*s", kNameSize - 1, field);
}

int isWordSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Stores the first white-space delimited word of line (cut to 9 characters) into slot; a line without a word
// leaves the slot as it was.
void takeSlotWord(const char* line, char* slot) {
  while (*line != 0 && isWordSpace(*line)) {
    line++;
  }
  int n = 0;
  while (line[n] != 0 && !isWordSpace(line[n]) && n < kSlotWordKeep) {
    n++;
  }
  if (n == 0) {
    return;
  }
  std::memcpy(slot, line, n);
  slot[n] = 0;
}

char upperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

static_assert(kMaxSimulationFileSize ==
              static_cast<long long>(sizeof kVersionLine - 1 + 2) + kSpeciesSlots * (kSlotSize - 1 + 2) +
                  kWorldSettingsCount * kDosNumberLineMax + kLabNoteLines * (kLabNoteSize - 1 + 2));

void adjustLoadedSettings(WorldSettings& settings) {
  if (settings.plantMaxPop > 100) {
    settings.plantMaxPop = 100;
  }
  if (settings.maxTotalPop > 500) {
    settings.maxTotalPop = 500;
  }
  if (settings.plantPattern > 2) {
    settings.plantPattern = 0;
  }
  settings.lengthOfYear = 500;
  settings.seasonSeverity = 0;
  settings.teamSize = 3;
  settings.highRes = 0;
  settings.actionRadius = 8;
  settings.barrierPattern = 0;
  settings.reservedSetting = 0;
}

int saveSimulation(const Simulation& sim) {
  char name[kNameSize];
  copyName(name, sim.name);
  char path[kMaxPathLength];
  if (chooseSaveName(name, kSimulationExtension, path, sizeof path) != 0) {
    showMessage(kCantOpenFile);
    return -1;
  }
  static DosTextBuffer text;
  clearDosText(&text);
  appendDosLine(&text, kVersionLine, sizeof kVersionLine);
  for (int i = 0; i < kSpeciesSlots; i++) {
    appendDosLine(&text, sim.speciesSlots[i], kSlotSize - 1);
  }
  WorldSettings settings = sim.settings;
  for (int i = 0; i < kWorldSettingsCount; i++) {
    appendDosNumber(&text, *settingValue(settings, i));
  }
  for (int i = 0; i < kLabNoteLines; i++) {
    appendDosLine(&text, sim.labNotes[i], kNoteKeep);
  }
  // Unlike the DOS program, a write that fails (full disk, failed flush) is reported and keeps the old file.
  if (text.overflow || replaceFile(path, text.data, text.length) != 0) {
    showMessage(kCantOpenFile);
    return -1;
  }
  return 0;
}

int loadSimulation(Simulation& sim) {
  char name[kNameSize];
  copyName(name, sim.name);
  char path[kMaxPathLength];
  DosTextReader reader;
  if (findDataFile(name, kSimulationExtension, path, sizeof path) != 0 || openDosText(&reader, path) != 0) {
    showMessage(kCantFindSimulationFile);
    return -1;
  }
  // A file larger than any this program writes is refused before it is read: reading the first line of a
  // huge file to its end would freeze the program.
  char line[kLineKeep + 1] = "";
  if (dosTextSize(&reader) <= kMaxSimulationFileSize) {
    readDosLine(&reader, line, kVersionLineKeep);
  }
  if (std::strncmp(line, kVersionPrefix, std::strlen(kVersionPrefix)) != 0) {
    showMessage(kBadFileFormat);
    closeDosText(&reader);
    return -1;
  }
  for (int i = 0; i < kSpeciesSlots; i++) {
    readDosLine(&reader, line, kLineKeep);
    takeSlotWord(line, sim.speciesSlots[i]);
  }
  // The settings are numbers separated by any white space; the first that is not a number ends them, and it
  // and the ones after it keep their values. The notes begin on the line after the one where the settings
  // ended.
  for (int i = 0; i < kWorldSettingsCount; i++) {
    if (readDosNumber(&reader, settingValue(sim.settings, i)) != 1) {
      break;
    }
  }
  skipDosLine(&reader);
  for (int i = 0; i < kLabNoteLines; i++) {
    readDosLine(&reader, line, kLineKeep);
    // A notes line keeps at most 59 characters; the line break was never part of it here.
    std::snprintf(sim.labNotes[i], kLabNoteSize, "%.*s", kNoteKeep, line);
  }
  closeDosText(&reader);
  adjustLoadedSettings(sim.settings);
  return 0;
}

void saveSimulationSpecies() {
  for (int i = 0; i < kActiveSlots; i++) {
    Species& species = speciesTable[i];
    species.speciesName[kNameSize - 1] = 0;
    for (int k = 0; species.speciesName[k] != 0; k++) {
      species.speciesName[k] = upperAscii(species.speciesName[k]);
    }
    std::snprintf(simulation.speciesSlots[i] + 1, kSlotSize - 1, "%s", species.speciesName);
    if (species.speciesName[0] != 0) {
      saveSpecies(species);
    }
  }
}

void loadSimulationSpecies() {
  for (int i = 0; i < kSpeciesSlots; i++) {
    Species& species = speciesTable[i];
    setSpeciesDefaults(species);
    // The slot string after its flag character; an empty slot string has no name either.
    const char* slot = simulation.speciesSlots[i];
    if (slot[0] != 0) {
      copyName(species.speciesName, slot + 1);
    }
    if (species.speciesName[0] != 0) {
      loadSpecies(species);
    }
  }
  callSetSpeciesCaptions();
}

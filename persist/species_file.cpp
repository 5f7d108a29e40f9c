// Species files NAME.SPC: the version line and the fifteen values of one species, eight CR LF lines.
#include "persist/species_file.h"

#include <cstdio>
#include <cstring>

#include "persist/dos_text.h"
#include "persist/file_names.h"
#include "persist/file_texts.h"
#include "persist/safe_write.h"
#include "sim/services.h"

namespace {

// The fifteen values in file order.
int16_t* speciesValue(Species& species, int i) {
  if (i < kGeneCount) {
    return &species.actionGenes[i];
  }
  int16_t* rest[] = {&species.metabolism,
                     &species.spawnThreshold,
                     &species.geneMutationRate,
                     &species.metabolismMutationRate,
                     &species.thresholdMutationRate,
                     &species.reservedValue};
  return rest[i - kGeneCount];
}

constexpr int kSpeciesValues = kGeneCount + 6;

}  // namespace

static_assert(kMaxSpeciesFileSize == static_cast<long long>(sizeof kVersionLine - 1 + 2) + kGeneCount * 6 +
                                         (kGeneCount - 1) + 2 +
                                         (kSpeciesValues - kGeneCount) * kDosNumberLineMax);

int saveSpecies(const Species& species) {
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%.*s", kNameSize - 1, species.speciesName);
  char path[kMaxPathLength];
  if (chooseSaveName(name, kSpeciesExtension, path, sizeof path) != 0) {
    showMessage(kCantOpenFile);
    return -1;
  }
  static DosTextBuffer text;
  clearDosText(&text);
  appendDosLine(&text, kVersionLine, sizeof kVersionLine);
  char genes[kGeneCount * 8];
  const int16_t* g = species.actionGenes;
  std::snprintf(genes, sizeof genes, "%d %d %d %d %d %d %d %d %d", g[0], g[1], g[2], g[3], g[4], g[5], g[6],
                g[7], g[8]);
  appendDosLine(&text, genes, sizeof genes);
  Species copy = species;
  for (int i = kGeneCount; i < kSpeciesValues; i++) {
    appendDosNumber(&text, *speciesValue(copy, i));
  }
  // Unlike the DOS program, a write that fails (full disk, failed flush) is reported and keeps the old file.
  if (text.overflow || replaceFile(path, text.data, text.length) != 0) {
    showMessage(kCantOpenFile);
    return -1;
  }
  return 0;
}

int loadSpecies(Species& species) {
  char name[kNameSize];
  std::snprintf(name, sizeof name, "%.*s", kNameSize - 1, species.speciesName);
  char path[kMaxPathLength];
  DosTextReader reader;
  if (findDataFile(name, kSpeciesExtension, path, sizeof path) != 0 || openDosText(&reader, path) != 0) {
    showMessage(kCantFindSpeciesFile);
    return -1;
  }
  // A file larger than any this program writes is refused before it is read (see loadSimulation).
  char version[kVersionLineKeep + 1] = "";
  if (dosTextSize(&reader) <= kMaxSpeciesFileSize) {
    readDosLine(&reader, version, kVersionLineKeep);
  }
  if (std::strncmp(version, kVersionPrefix, std::strlen(kVersionPrefix)) != 0) {
    showMessage(kBadFileFormat);
    closeDosText(&reader);
    return -1;
  }
  for (int i = 0; i < kSpeciesValues; i++) {
    if (readDosNumber(&reader, speciesValue(species, i)) != 1) {
      break;
    }
  }
  closeDosText(&reader);
  return 0;
}

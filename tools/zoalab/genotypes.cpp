// Gene sets of the living animals: which distinct sets of the nine action genes each species carries.
#include "tools/zoalab/genotypes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

// These are the column names in the order appendGenotypeRows writes each row.
const char kGenotypesHeader[] = "seed,time,species,genes,count,metabolism,spawnThreshold\n";

namespace {

// Holds one living animal's genes and two drifting traits, copied out of the world so they can be
// sorted.
struct Member {
  uint8_t genes[kGeneCount];
  uint8_t metabolism;
  uint8_t threshold;
};

}  // namespace

// Walks every cell's object list for slot species and sorts the copies by gene bytes so that equal
// sets lie together. Each run of equal sets is merged into one GeneSet with its count and trait
// sums. The stable sort by count keeps ties in ascending gene order: genes A, B, A give A with 2,
// then B with 1.
std::vector<GeneSet> censusGeneSets(int species) {
  std::vector<Member> members;
  // A negative count reserves nothing instead of turning into a huge size_t.
  members.reserve(
      static_cast<size_t>(environment.speciesCount[species] > 0 ? environment.speciesCount[species] : 0));
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        if (o->speciesIndex == species) {
          Member m;
          std::memcpy(m.genes, o->genes, kGeneCount);
          m.metabolism = o->metabolism;
          m.threshold = o->spawnThreshold;
          members.push_back(m);
        }
      }
    }
  }
  std::sort(members.begin(), members.end(),
            [](const Member& a, const Member& b) { return std::memcmp(a.genes, b.genes, kGeneCount) < 0; });
  std::vector<GeneSet> sets;
  for (const Member& m : members) {
    if (sets.empty() || std::memcmp(sets.back().genes, m.genes, kGeneCount) != 0) {
      GeneSet set = {};
      std::memcpy(set.genes, m.genes, kGeneCount);
      sets.push_back(set);
    }
    sets.back().count++;
    sets.back().metabolismSum += m.metabolism;
    sets.back().thresholdSum += m.threshold;
  }
  std::stable_sort(sets.begin(), sets.end(),
                   [](const GeneSet& a, const GeneSet& b) { return a.count > b.count; });
  return sets;
}

int meanHundredths(int64_t sum, int count) {
  return static_cast<int>((sum * 200 + count) / (2 * static_cast<int64_t>(count)));
}

void appendHundredths(std::string* text, int hundredths) {
  char buffer[32];
  // 233 prints as 2.33, and %02d pads 5 to 0.05.
  std::snprintf(buffer, sizeof buffer, "%d.%02d", hundredths / 100, hundredths % 100);
  text->append(buffer);
}

void appendGenotypeRows(std::string* text, int seed, uint32_t time) {
  for (int species = 0; species < 2; species++) {
    for (const GeneSet& set : censusGeneSets(species)) {
      // The alleles as a species file writes them, separated by spaces.
      char genes[kGeneCount * 4 + 1];
      int at = 0;
      // at moves on by what each snprintf wrote. An allele has at most three digits plus its
      // space, four bytes, which is what the buffer allows per gene.
      for (int g = 0; g < kGeneCount; g++) {
        at += std::snprintf(genes + at, sizeof genes - static_cast<size_t>(at), g == 0 ? "%u" : " %u",
                            set.genes[g]);
      }
      char buffer[96];
      std::snprintf(buffer, sizeof buffer, "%d,%u,%d,%s,%d,", seed, time, species, genes, set.count);
      text->append(buffer);
      appendHundredths(text, meanHundredths(set.metabolismSum, set.count));
      text->push_back(',');
      appendHundredths(text, meanHundredths(set.thresholdSum, set.count));
      text->push_back('\n');
    }
  }
}

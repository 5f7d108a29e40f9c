// Gene sets of the living animals: which distinct sets of the nine action genes each species carries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/world.h"

// A gene set is the nine action genes (the alleles); metabolism and spawn threshold drift by small steps
// and are averaged over the set's members instead of splitting it.
struct GeneSet {
  uint8_t genes[kGeneCount];
  int count;
  int64_t metabolismSum;
  int64_t thresholdSum;
};

// The gene sets alive in slot species, most members first (equal counts in ascending gene order).
std::vector<GeneSet> censusGeneSets(int species);

// The mean of sum over count in hundredths, rounded half up; count > 0.
int meanHundredths(int64_t sum, int count);

// Appends "12.34" for a value in hundredths.
void appendHundredths(std::string* text, int hundredths);

// Appends the genotypes rows of the world now: seed,time,species,genes,count,metabolism,spawnThreshold
// for every gene set of slots 0 and 1, genes written as the nine alleles separated by
// spaces, gene 0 first, as a species file holds them.
void appendGenotypeRows(std::string* text, int seed, uint32_t time);

extern const char kGenotypesHeader[];

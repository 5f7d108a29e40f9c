// One seed of an experiment: the whole run exactly as zoalab NAME --seed S makes it, with what it records.
#pragma once

#include "tools/zoalab/experiment_types.h"

// Runs seed with setup (the simulation named by setup.name as the user gave it in simulationName), filling
// result. wantGenotypes: write the genotype rows at every sample time. Messages go to standard error.
void runExperimentSeed(const ExperimentSetup& setup, const char* simulationName, int seed, int wantGenotypes,
                       SeedResult* result);

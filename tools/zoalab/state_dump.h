// The whole state of a running simulation as zoalab --dump-at prints it.
#pragma once

#include <cstdint>
#include <cstdio>

// Prints "# state T rng R population P plants Q species S0 S1 markers M free F", one line per object of the
// cells in scan order (A for an animal, P for a plant), one per explosion marker from the head of their list
// (X), then "# end T".
void printState(std::FILE* out, uint32_t label);

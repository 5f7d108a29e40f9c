// Runs the benchmark's crowded world for a number of ticks, for instruction counts and exactness checks.
// usage: sim_ticks TICKS [SEED] [HASH_EVERY] [narrow]
// Prints the population at the end; with HASH_EVERY > 0 also a hash of the whole world every that many ticks.
// "narrow" keeps the census to blocks of four entries, as on a processor without 256-bit lanes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/crowded_world.h"
#include "sim/fast/engine.h"
#include "sim/run.h"

// 250 animals of each of two species and 100 plants in one central group, placed from the seed
// (the world of tick_bench.cpp).
static void buildCrowdedWorld(int seed) {
  setCrowdedWorld(seed);
  effectsOn = 0;
  allocatePool();
  startSimulation(0);
  while (environment.plantCount < 100) {
    sproutPlants();
  }
}

static uint64_t mix(uint64_t h, int64_t v) {
  h ^= static_cast<uint64_t>(v);
  return h * 1099511628211ull;
}

// Every observable of the world in scan order, then the markers and the generator.
static uint64_t worldHash() {
  uint64_t h = 14695981039346656037ull;
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        const int64_t values[] = {o->x,
                                  o->y,
                                  o->energy,
                                  o->energyFraction,
                                  o->stepFraction,
                                  o->speed,
                                  o->nextSpeed,
                                  o->heading,
                                  o->nextHeading,
                                  o->speciesIndex,
                                  o->metabolism,
                                  o->spawnThreshold,
                                  row * 100 + column};
        for (int64_t v : values) {
          h = mix(h, v);
        }
        for (int g = 0; g < kGeneCount; g++) {
          h = mix(h, o->genes[g]);
        }
      }
    }
  }
  for (const WorldObject* m = environment.explosions; m != nullptr; m = m->next) {
    h = mix(h, m->x * 1000 + m->y);
    h = mix(h, m->energy);
  }
  h = mix(h, rngState);
  h = mix(h, environment.population);
  h = mix(h, environment.plantCount);
  h = mix(h, freeRecordCount());
  return h;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: sim_ticks TICKS [SEED] [HASH_EVERY]\n");
    return 2;
  }
  const long ticks = std::atol(argv[1]);
  const int seed = argc > 2 ? std::atoi(argv[2]) : 1000;
  const long every = argc > 3 ? std::atol(argv[3]) : 0;
  if (argc > 4 && std::strcmp(argv[4], "narrow") == 0) {
    useWideCensus(0);
  }
  buildCrowdedWorld(seed);
  for (long t = 1; t <= ticks; t++) {
    advanceTick();
    if (every > 0 && t % every == 0) {
      std::printf("%ld %016llx\n", t, static_cast<unsigned long long>(worldHash()));
    }
  }
  std::printf("population %d plants %d rng %u\n", environment.population, environment.plantCount,
              static_cast<unsigned>(rngState));
  releasePool();
  return 0;
}

// The whole state of a running simulation as zoalab --dump-at prints it.
#include "tools/zoalab/state_dump.h"

#include "sim/run.h"
#include "sim/world.h"

// The cells are scanned row by row and column by column, and each cell's objects are printed in
// the order of their linked list from its head. Because of that, two dumps of the same state give
// identical text. label only appears in the first and the last line.
void printState(std::FILE* out, uint32_t label) {
  std::fprintf(out, "# state %u rng %u population %d plants %d species %d %d markers %d free %d\n", label,
               static_cast<unsigned>(rngState), environment.population, environment.plantCount,
               environment.speciesCount[0], environment.speciesCount[1], explosionMarkerCount(),
               freeRecordCount());
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      for (const WorldObject* o = environment.cells[row][column]; o != nullptr; o = o->next) {
        // A plant prints only its position and energy. Any other species index prints the whole
        // animal record, followed by all kGeneCount genes on the same line.
        if (o->speciesIndex == kPlantIndex) {
          std::fprintf(out, "P %d %d %d\n", o->x, o->y, o->energy);
          continue;
        }
        std::fprintf(out, "A %d %d %d %u %u %u %u %u %u %u %u %u", o->x, o->y, o->energy, o->energyFraction,
                     o->stepFraction, o->speed, o->nextSpeed, o->heading, o->nextHeading, o->speciesIndex,
                     o->metabolism, o->spawnThreshold);
        for (int g = 0; g < kGeneCount; g++) {
          std::fprintf(out, " %u", o->genes[g]);
        }
        std::fputc('\n', out);
      }
    }
  }
  // Explosion markers are not kept in the cells, so they come after every cell object, in the
  // order of their own list.
  for (const WorldObject* m = environment.explosions; m != nullptr; m = m->next) {
    std::fprintf(out, "X %d %d %d %u\n", m->x, m->y, m->energy, m->speciesIndex);
  }
  std::fprintf(out, "# end %u\n", label);
}

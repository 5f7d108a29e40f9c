// The invariants of the environment between ticks, checked on demand (zoalab --check and the tests).
#include "sim/world_check.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "sim/world.h"

namespace {

// Every record met on the walks; sorted afterwards to find a record that sits in two places.
std::vector<const WorldObject*> seen;

// Writes the formatted message into what (vsnprintf truncates it to whatSize) and returns -1, so a
// check can simply return fail(...).
int fail(char* what, int whatSize, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(what, static_cast<size_t>(whatSize), format, args);
  va_end(args);
  return -1;
}

// 1 when the slot's species record keeps to the ranges the species editor enforces, so its animals must too.
int speciesInRange(int slot) {
  // Only the slot's species record is examined. checkWorld calls checkAnimal only for slots 0 and
  // 1, so the index stays inside speciesTable.
  const Species& s = speciesTable[slot];
  for (int k = 0; k < kGeneCount; k++) {
    if (s.actionGenes[k] < 0 || s.actionGenes[k] >= kAlleleCount) {
      return 0;
    }
  }
  return s.metabolism >= 1 && s.metabolism <= 100 && s.spawnThreshold >= 1 && s.spawnThreshold <= 250;
}

// Walks one list, recording its members; -1 when it holds more records than the pool can (a circle).
int walkList(const WorldObject* head, int budget) {
  // Every record is pushed into seen, even a repeat; repeats are found later by sorting. The check
  // comes before each record, so a list may hold exactly budget records. In a circle the walk
  // stops on the next step. For example, with budget 101 it stops after 101 pushes instead of
  // looping for ever.
  int count = 0;
  for (const WorldObject* record = head; record != nullptr; record = record->next) {
    if (count >= budget) {
      return -1;
    }
    seen.push_back(record);
    count++;
  }
  return count;
}

int checkAnimal(const WorldObject* a, char* what, int whatSize) {
  const WorldSettings& settings = simulation.settings;
  if (a->energyFraction > 31 || a->stepFraction > 31) {
    return fail(what, whatSize, "animal at (%d, %d): fraction out of 0..31 (energy %d, step %d)", a->x, a->y,
                a->energyFraction, a->stepFraction);
  }
  if (a->heading > 7 || a->nextHeading > 7) {
    return fail(what, whatSize, "animal at (%d, %d): heading %d / next %d out of 0..7", a->x, a->y,
                a->heading, a->nextHeading);
  }
  if (a->processed > 1) {
    return fail(what, whatSize, "animal at (%d, %d): processed flag %d", a->x, a->y, a->processed);
  }
  // Animals with no energy left die in the movement pass; only a newborn or a placed animal may start with
  // a (damaged) initial energy of 0 or below.
  if (a->energy <= 0 && a->energy != settings.initialEnergy) {
    return fail(what, whatSize, "animal at (%d, %d): still in the world with energy %d", a->x, a->y,
                a->energy);
  }
  // When the species record itself is outside the editor's ranges, this animal's genes,
  // metabolism, speeds and threshold are not checked and it passes.
  if (!speciesInRange(a->speciesIndex)) {
    return 0;
  }
  for (int k = 0; k < kGeneCount; k++) {
    if (a->genes[k] >= kAlleleCount) {
      return fail(what, whatSize, "animal at (%d, %d): gene %d is %d, out of 0..15", a->x, a->y, k,
                  a->genes[k]);
    }
  }
  // Speeds of 0 pass; metabolism must be at least 1.
  if (a->metabolism < 1 || a->metabolism > 100 || a->speed > 100 || a->nextSpeed > 100) {
    return fail(what, whatSize, "animal at (%d, %d): metabolism %d, speed %d, next speed %d out of range",
                a->x, a->y, a->metabolism, a->speed, a->nextSpeed);
  }
  if (a->spawnThreshold < 1 || a->spawnThreshold > 250) {
    return fail(what, whatSize, "animal at (%d, %d): spawn threshold %d out of 1..250", a->x, a->y,
                a->spawnThreshold);
  }
  return 0;
}

int checkPlant(const WorldObject* p, char* what, int whatSize) {
  const int lifeSpan = simulation.settings.plantLifeSpan;
  // A plant leaves in the movement pass of the turn its life runs out; a (damaged) life span below 1 gives
  // plants that sprout with that life and leave at the next movement pass.
  int lifeOk = lifeSpan >= 1 ? p->energy >= 1 && p->energy <= lifeSpan : p->energy == lifeSpan;
  if (!lifeOk) {
    return fail(what, whatSize, "plant at (%d, %d): life %d out of range (life span %d)", p->x, p->y,
                p->energy, lifeSpan);
  }
  // The processed flag may be 0 or 1 for a plant; every other movement field must be 0.
  if (p->speed != 0 || p->nextSpeed != 0 || p->heading != 0 || p->nextHeading != 0 ||
      p->energyFraction != 0 || p->stepFraction != 0 || p->metabolism != 0 || p->processed > 1) {
    return fail(what, whatSize, "plant at (%d, %d): a movement field is not 0", p->x, p->y);
  }
  return 0;
}

}  // namespace

int checkWorld(char* what, int whatSize) {
  const Environment& env = environment;
  const WorldSettings& settings = simulation.settings;
  seen.clear();
  // Room for poolSize + 1 pointers, so the pushes of a consistent world never reallocate. A
  // negative poolSize is treated as 0.
  seen.reserve(static_cast<size_t>(env.poolSize > 0 ? env.poolSize : 0) + 1);
  // One budget is shared by all lists, and each list's count is taken off it. With poolSize 50,
  // cells holding 30 records leave 21 for the explosion and free lists.
  int budget = env.poolSize + 1;
  int animals = 0;
  int plants = 0;
  int perSlot[kSpeciesSlots] = {};
  for (int row = 0; row < kCellRows; row++) {
    for (int column = 0; column < kCellColumns; column++) {
      int n = walkList(env.cells[row][column], budget);
      if (n < 0) {
        return fail(what, whatSize, "cell (%d, %d): the list holds more records than the pool", row, column);
      }
      budget -= n;
      // The list is walked a second time only after walkList has returned a count, so it is known
      // to end.
      for (const WorldObject* o = env.cells[row][column]; o != nullptr; o = o->next) {
        if (o->x < 0 || o->x >= kWorldWidth || o->y < 0 || o->y >= kWorldHeight) {
          return fail(what, whatSize, "object off the world at (%d, %d)", o->x, o->y);
        }
        // For example, an object at (100, 37) must sit in row 4, column 12.
        if (o->y / kCellSize != row || o->x / kCellSize != column) {
          return fail(what, whatSize, "object at (%d, %d) is in cell (%d, %d), not (%d, %d)", o->x, o->y, row,
                      column, o->y / kCellSize, o->x / kCellSize);
        }
        int status = 0;
        if (o->speciesIndex == kPlantIndex) {
          plants++;
          status = checkPlant(o, what, whatSize);
        } else if (o->speciesIndex < kActiveSlots) {
          animals++;
          perSlot[o->speciesIndex]++;
          status = checkAnimal(o, what, whatSize);
        } else {
          return fail(what, whatSize, "object at (%d, %d) has species index %d", o->x, o->y, o->speciesIndex);
        }
        if (status != 0) {
          return status;
        }
      }
    }
  }
  int markers = walkList(env.explosions, budget);
  if (markers < 0) {
    return fail(what, whatSize, "the explosion list holds more records than the pool");
  }
  budget -= markers;
  for (const WorldObject* m = env.explosions; m != nullptr; m = m->next) {
    // Markers take the dead animal's slot, so they too must be in slot 0 or 1, at stage -1..2.
    if (m->x < 0 || m->x >= kWorldWidth || m->y < 0 || m->y >= kWorldHeight || m->energy < -1 ||
        m->energy > 2 || m->speciesIndex >= kActiveSlots) {
      return fail(what, whatSize, "explosion marker at (%d, %d): stage %d, species index %d", m->x, m->y,
                  m->energy, m->speciesIndex);
    }
  }
  if (markers > kMarkerLimit) {
    return fail(what, whatSize, "%d explosion markers, more than %d", markers, kMarkerLimit);
  }
  int free = walkList(env.freeList, budget);
  if (free < 0) {
    return fail(what, whatSize, "the free list holds more records than the pool");
  }
  // The shared budget lets all lists together reach poolSize + 1 records without walkList failing.
  // This comparison catches that case as well as records missing from every list.
  int total = static_cast<int>(seen.size());
  if (total != env.poolSize) {
    return fail(what, whatSize, "the lists hold %d records (cells %d, markers %d, free %d), the pool %d",
                total, animals + plants, markers, free, env.poolSize);
  }
  // After sorting, a record seen twice has its two entries side by side, which adjacent_find
  // finds.
  std::sort(seen.begin(), seen.end());
  if (std::adjacent_find(seen.begin(), seen.end()) != seen.end()) {
    return fail(what, whatSize, "a record is in two lists (or twice in one)");
  }
  int countSum = 0;
  // perSlot counts only slots 0 and 1, so speciesCount must be 0 for slots 2..11.
  for (int slot = 0; slot < kSpeciesSlots; slot++) {
    countSum += env.speciesCount[slot];
    if (env.speciesCount[slot] != perSlot[slot]) {
      return fail(what, whatSize, "speciesCount[%d] is %d, the cells hold %d of its animals", slot,
                  env.speciesCount[slot], perSlot[slot]);
    }
  }
  // population must agree with both the per-slot counts and the animals actually found in the
  // cells.
  if (env.population != countSum || env.population != animals) {
    return fail(what, whatSize, "population %d, species counts add up to %d, the cells hold %d animals",
                env.population, countSum, animals);
  }
  if (env.plantCount != plants) {
    return fail(what, whatSize, "plantCount %d, the cells hold %d plants", env.plantCount, plants);
  }
  // A negative limit is raised to 0. For example, maxTotalPop -5 allows no animals at all.
  if (env.population > std::max<int>(settings.maxTotalPop, 0)) {
    return fail(what, whatSize, "population %d above Max. Total Pop. %d", env.population,
                settings.maxTotalPop);
  }
  if (env.plantCount > std::max<int>(settings.plantMaxPop, 0)) {
    return fail(what, whatSize, "%d plants above Plant Max. Pop. %d", env.plantCount, settings.plantMaxPop);
  }
  return 0;
}

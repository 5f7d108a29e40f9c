// World model of the simulator: the simulation document, species, pooled world objects, the environment and
// its operations.
#pragma once

#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Geometry and fixed sizes

constexpr int kWorldWidth = 272;   // x 0..271, wraps around
constexpr int kWorldHeight = 160;  // y 0..159, wraps around
constexpr int kCellSize = 8;       // a cell covers 8 x 8 world pixels
constexpr int kCellRows = 20;      // kWorldHeight / kCellSize
constexpr int kCellColumns = 34;   // kWorldWidth / kCellSize
constexpr int kSpeciesSlots = 12;  // species slots 0..11; only 0 and 1 take part in a run
constexpr int kActiveSlots = 2;    // the slots whose animals are placed, counted and drawn
constexpr int kPlantIndex = 12;    // speciesIndex of a plant
constexpr int kCensusKinds = 13;   // census tables: slots 0..11 and plants
constexpr int kCensusLimit = 30;   // at most 30 neighbours of one kind are recorded
constexpr int kGeneCount = 9;      // action genes per animal
constexpr int kAlleleCount = 16;
constexpr int kLabNoteLines = 14;
constexpr int kLabNoteSize = 60;         // 59 characters and a zero
constexpr int kNameSize = 9;             // 8 characters and a zero
constexpr int kSlotSize = 10;            // flag character, 8 name characters and a zero
constexpr int kFoodEnergyLimit = 20000;  // an animal gains food only while below this energy
constexpr int kMarkerLimit = 20;         // explosion markers drawn per frame; older ones go back to the pool

// ---------------------------------------------------------------------------------------------
// Alleles: the value of one action gene. 0..7 are also the headings, clockwise from north.

enum Allele {
  UPARROW = 0,
  URARROW = 1,
  RTARROW = 2,
  DRARROW = 3,
  DNARROW = 4,
  DLARROW = 5,
  LTARROW = 6,
  ULARROW = 7,
  STOP = 8,
  ANYDIR = 9,
  LTURN = 10,
  RTURN = 11,
  UTURN = 12,
  JOIN = 13,
  SPLIT = 14,
  CRUISE = 15
};

// Step of one pixel in each of the eight headings (y points down).
extern const int8_t headingDx[8];
extern const int8_t headingDy[8];

// ---------------------------------------------------------------------------------------------
// Species: the genes and mutation rates of one species slot (also the layout of a species file).

struct Species {
  int16_t actionGenes[kGeneCount];  // alleles 0..15; gene k is used for min(foes,2)*3 + min(friends,2)
  int16_t metabolism;               // 1..100: cruising speed and energy use, 1/32 per tick
  int16_t spawnThreshold;           // 1..250: spawns when energy exceeds 10 x this
  int16_t geneMutationRate;         // percent 0..100
  int16_t metabolismMutationRate;   // percent 0..100
  int16_t thresholdMutationRate;    // percent 0..100
  int16_t reservedValue;            // stored in species files only
  char speciesName[kNameSize];      // up to 8 characters; empty when the slot has no named species
};

// ---------------------------------------------------------------------------------------------
// WorldSettings: the 19 settings of a simulation, in file order.

struct WorldSettings {
  int16_t plantFoodEnergy;   // 1
  int16_t plantSproutRate;   // 2  percent per sprouting attempt
  int16_t plantMaxPop;       // 3
  int16_t plantLifeSpan;     // 4  ticks
  int16_t lengthOfYear;      // 5  fixed 500
  int16_t seasonSeverity;    // 6  fixed 0
  int16_t plantPattern;      // 7  0 random, 1 one group, 2 two groups
  int16_t initialPop;        // 8  animals per active slot at Begin
  int16_t maxTotalPop;       // 9
  int16_t animalFoodEnergy;  // 10
  int16_t initialEnergy;     // 11
  int16_t spawnCost;         // 12
  int16_t teamSize;          // 13 fixed 3
  int16_t highRes;           // 14 fixed 0
  int16_t actionRadius;      // 15 fixed 8
  int16_t randomOn;          // 16
  int16_t randomSeed;        // 17 0..9999
  int16_t barrierPattern;    // 18 fixed 0
  int16_t reservedSetting;   // 19 fixed 0
};

constexpr int kWorldSettingsCount = 19;

// ---------------------------------------------------------------------------------------------
// Simulation: the document that is saved and loaded.

struct Simulation {
  char name[kNameSize];                         // file name without extension
  char speciesSlots[kSpeciesSlots][kSlotSize];  // "Y"/"N" then the species name
  WorldSettings settings;
  char labNotes[kLabNoteLines][kLabNoteSize];
};

// ---------------------------------------------------------------------------------------------
// WorldObject: one pooled record; an animal (speciesIndex 0..11), a plant (12) or an explosion marker.

struct WorldObject {
  WorldObject* next;  // next record of the same list (cell, free list or explosions)
  // The movement pass reads and writes the first eight bytes after next as one word (the step's results)
  // and reads the next eight as another (what the step needs): keep these two groups of fields together.
  int16_t x;                  // 0..271
  int16_t y;                  // 0..159
  uint8_t stepFraction;       // 0..31, remainder of movement in 1/32 pixel
  uint8_t speed;              // speed of the current movement step, 1/32 pixel per tick
  uint8_t heading;            // 0..7 direction of the current movement step
  uint8_t processed;          // 1 once the record has been handled by the movement pass of this tick
  uint8_t nextSpeed;          // speed chosen for the next movement step
  uint8_t nextHeading;        // 0..7 direction chosen for the next movement step
  uint8_t spawnThreshold;     // own spawn threshold gene
  uint8_t energyFraction;     // 0..31, remainder of energy use in 1/32 units
  uint8_t speciesIndex;       // slot 0..11, or kPlantIndex
  uint8_t metabolism;         // own metabolism gene
  int16_t energy;             // animal: energy; plant: remaining life; marker: explosion stage -1..2
  uint8_t genes[kGeneCount];  // own action genes
};

using Animal = WorldObject;
using Plant = WorldObject;

// ---------------------------------------------------------------------------------------------
// Environment: the cell grid of the torus, the free list, the explosion markers and the counters.

struct Environment {
  WorldObject* cells[kCellRows][kCellColumns];  // list heads; cell (y / 8, x / 8)
  WorldObject* freeList;                        // spare records
  WorldObject* explosions;                      // explosion markers, newest first
  int poolSize;                                 // records allocated so far
  int population;                               // animals in the cells
  int plantCount;                               // plants in the cells
  int speciesCount[kSpeciesSlots];              // animals per slot
  uint32_t time;                                // tick counter shown as "Time:"
};

// ---------------------------------------------------------------------------------------------
// Globals

extern Simulation simulation;
extern Environment environment;
extern Species speciesTable[kSpeciesSlots];
extern Species inspectRecord;  // genes of the individual shown by the Chromoscan
extern Species undoRecord;     // the species editor's undo copy
extern int16_t inspectEnergy;
extern int16_t inspectHeading;
extern uint8_t speciesColours[kCensusKinds];  // 0..11 slots, 12 plants

// Run settings, held by the program only.
extern int musicOn;         // 0/1
extern int effectsOn;       // 0/1
extern int programSpeed;    // 0 max, 1 medium, 2 slow
extern int explodingDeath;  // 0/1
extern int autoStop;        // 0 never, k: stop when fewer than k species survive

// Census tables: scratch data of one object's turn in the interaction pass.
extern int neighbourCount[kCensusKinds];
extern WorldObject* neighbours[kCensusKinds][kCensusLimit];

// Generator states.
extern uint16_t rngState;      // simulation generator, 8723 at program start
extern uint16_t idleRngState;  // idle-animation generator, 8723 at program start

// ---------------------------------------------------------------------------------------------
// Defaults and environment

void setSimulationDefaults();
void setSpeciesDefaults(Species& species);
void clearEnvironment();
void resetEnvironment();
// Finds the object exactly at (x, y): -1 none, kPlantIndex a plant, else the animal's slot after
// copying its genes into record (and its energy and heading into inspectEnergy/inspectHeading).
int inspectObjectAt(int x, int y, Species& record);
// 1 when slot i (0 or 1) is flagged "Y" in speciesSlots.
int slotActive(int slot);

// ---------------------------------------------------------------------------------------------
// Random number generators

// 0..n-1 (0 when n is 0): the high 16 bits of n times the advanced state. Inline: the tick's hottest call.
constexpr uint32_t kRandomMultiplier = 25891;
constexpr uint32_t kRandomIncrement = 5477;
inline uint16_t advanceRandomState(uint16_t state) {
  return static_cast<uint16_t>(static_cast<uint32_t>(state) * kRandomMultiplier + kRandomIncrement);
}
inline int nextRandom(uint16_t n) {
  rngState = advanceRandomState(rngState);
  return static_cast<int>((static_cast<uint32_t>(rngState) * n) >> 16);
}
// The same on a copy of the state held in the high 16 bits of a word whose low 16 are zero, as a loop may
// keep it in a register between calls that draw: the carries out of the word are those the 16-bit state
// drops, so nothing needs masking.
inline uint32_t advanceRandomHigh(uint32_t high) {
  return high * kRandomMultiplier + (kRandomIncrement << 16);
}
inline int nextRandomFromHigh(uint32_t& high, uint16_t n) {
  high = advanceRandomHigh(high);
  return static_cast<int>((uint64_t{high} * n) >> 32);
}
// The least state, held high as above, whose draw out of n is at least `least`: (state * n) >> 16 >= least
// exactly when state * n >= least * 65536. A bound past the last state is any word above the last state's.
constexpr uint32_t leastStateDrawing(uint32_t n, uint32_t least) {
  const uint32_t state = (least * 65536u + n - 1u) / n;
  return state > 0xFFFF ? 0xFFFFFFFFu : state << 16;
}
void seedRandomFromClock(uint32_t clockTicks);  // rngState = low 16 bits of the BIOS tick count
int nextIdleRandom(uint16_t n);
void seedIdleRandomFromClock(uint32_t clockTicks);
// Begin's seeding: with randomOn 1 a new randomSeed is drawn from the clock; then rngState = randomSeed.
void seedSimulation(uint32_t clockTicks);

// ---------------------------------------------------------------------------------------------
// One tick

// The three passes of a tick, by the engine chosen: the fast engine (sim/fast/) where it can serve the world,
// else the plain engine (sim/rules/), which holds every rule in plain code. Both give the same world.
void interactionPass();
void movementPass();
void sproutPlants();
enum EngineChoice { kFastEngine = 0, kPlainEngine = 1 };
void useEngine(int engine);  // kFastEngine (the default) or kPlainEngine
int engineInUse();

// Takes the first record of the free list, or null when it is empty.
WorldObject* takeFreeRecord();
// Puts a record at the head of the cell list of its position, outside the passes.
void linkIntoCell(WorldObject* object);

// ---------------------------------------------------------------------------------------------
// Object pool and initial population

void allocatePool();
int growPool(int n);  // 0, or -1 after a message
void releasePool();
int placeInitialPopulation();  // 0, or -1 after a message

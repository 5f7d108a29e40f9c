// The census of a turn from the census index of the scan order (sim/fast/scan_index.h), and the interaction
// pass over it: they must agree with takeCensus and objectTurn of the plain engine (sim/rules/).
#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "sim/fast/lanes.h"

#include "sim/fast/engine.h"
#include "sim/fast/scan_index.h"

// The distance test: an entry is within the radius when both |ou - u| and |ov - v| are at most the radius.
// The object's turned position comes with the radius added to both halves, so that a difference in range
// is one unsigned comparison with twice the radius. Differences stay far inside 16 bits (turned positions,
// copies included, lie within -600..870); a difference below -radius turns into a large unsigned value.

unsigned squareMaskScalar(const int16_t* us, const int16_t* vs, int ou, int ov, int radius) {
  unsigned mask = 0;
  for (int lane = 0; lane < kNearLanes; lane++) {
    const int du = ou - us[lane];
    const int dv = ov - vs[lane];
    const bool near = (du >= -radius) & (du <= radius) & (dv >= -radius) & (dv <= radius);
    mask |= static_cast<unsigned>(near) << lane;
  }
  return mask;
}

// A mask whose lowest set bit is set bit r (0..2, fewer than the set bits) of mask: mask without its lowest
// r. (A bit deposit instruction would do it in one, but it is slow on some processors that have it.)
static inline unsigned fromSetBit(unsigned mask, int r) {
  if (r >= 1) {
    mask &= mask - 1u;
  }
  if (r >= 2) {
    mask &= mask - 1u;
  }
  return mask;
}

// The states (high halves, as above) below which the first draw of an animal's mutation tests falls under
// each of its slot's rates: a rate is above the draw d = state * 100 >> 16 exactly when the state is below
// leastStateDrawing(100, rate). A rate of 0 or less is never above it.
struct MutationBounds {
  uint32_t gene;
  uint32_t metabolism;
  uint32_t threshold;
};
static MutationBounds mutationBoundsOf(const Species& species) {
  const auto below = [](int rate) {
    return rate <= 0 ? 0u : leastStateDrawing(100, static_cast<uint32_t>(rate));
  };
  return MutationBounds{below(species.geneMutationRate), below(species.metabolismMutationRate),
                        below(species.thresholdMutationRate)};
}

// mutateAfterDraw for an animal of an active slot, bounds holding those of each: first is the state of the
// first draw (which found one of the animal's rates above it). (The animal's slot is read here rather than
// passed: the turn loop would keep a register for it.)
static __attribute__((noinline)) uint32_t mutateAfterFirstDraw(WorldObject* animal,
                                                               const MutationBounds* bounds, uint32_t first) {
  const MutationBounds& below = bounds[animal->speciesIndex];
  return mutateAfterDraw(animal, first, [&below, first](MutationRate k) {
    return first < (k == kMutateGene         ? below.gene
                    : k == kMutateMetabolism ? below.metabolism
                                             : below.threshold);
  });
}

// Slot k's half of a start pair, read alone. (Both slots' entries and animals share one array each, so the
// half is an index into entries[0] and animals[0] for either slot.)
static inline uint32_t startOf(const StartPair* pair, unsigned k) {
  if constexpr (std::endian::native == std::endian::little) {
    uint32_t half;
    std::memcpy(&half, reinterpret_cast<const char*>(pair) + sizeof half * k, sizeof half);
    return half;
  } else {
    return static_cast<uint32_t>(*pair >> (32 * k));
  }
}

// Blocks of four entries: the 128-bit lanes every x86-64 processor has, or a plain loop elsewhere.
namespace narrow {
#if ZOA_X86_LANES
typedef __m128i Lanes;
constexpr int kBlock = 4;

static inline Lanes lanesOf(uint32_t packed) {
  return _mm_set1_epi32(static_cast<int>(packed));
}

// A block of entries held in lanes, for a loop that tests the same blocks over and over.
typedef __m128i Block;

static inline Block loadBlock(const uint32_t* entries) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries));
}

static inline unsigned blockMaskOf(Lanes object, Lanes twiceRadius, Block block) {
  const __m128i beyond = _mm_subs_epu16(_mm_sub_epi16(object, block), twiceRadius);
  // An entry is near when both its halves are 0: its 32 bits all zero, then all ones; their signs make the
  // mask.
  return static_cast<unsigned>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(beyond, _mm_setzero_si128()))));
}

static inline unsigned blockMask(Lanes object, Lanes twiceRadius, const uint32_t* entries) {
  return blockMaskOf(object, twiceRadius, loadBlock(entries));
}

// The masks of three blocks side by side, bit kBlock * r + i for entry i of block r, with one mask
// instruction. An entry's distances (see blockMaskOf) are packed to a byte with saturation, which keeps 0 as
// 0 and anything else as not 0; the packing already lays the bytes out in entry order. The fourth block
// packed is never near.
static inline unsigned threeBlockMaskOf(Lanes object, Lanes twiceRadius, Block block0, Block block1,
                                        Block block2) {
  const __m128i beyond0 = _mm_subs_epu16(_mm_sub_epi16(object, block0), twiceRadius);
  const __m128i beyond1 = _mm_subs_epu16(_mm_sub_epi16(object, block1), twiceRadius);
  const __m128i beyond2 = _mm_subs_epu16(_mm_sub_epi16(object, block2), twiceRadius);
  const __m128i bytes =
      _mm_packs_epi16(_mm_packs_epi32(beyond0, beyond1), _mm_packs_epi32(beyond2, _mm_set1_epi32(-1)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
}
#else
struct Lanes {
  uint16_t u;
  uint16_t v;
};
constexpr int kBlock = 4;

static inline Lanes lanesOf(uint32_t packed) {
  return Lanes{static_cast<uint16_t>(packed), static_cast<uint16_t>(packed >> 16)};
}

struct Block {
  uint32_t entries[kBlock];
};

static inline Block loadBlock(const uint32_t* entries) {
  Block block;
  std::memcpy(block.entries, entries, sizeof block.entries);
  return block;
}

static inline unsigned blockMask(Lanes object, Lanes twiceRadius, const uint32_t* entries) {
  unsigned mask = 0;
  for (int i = 0; i < kBlock; i++) {
    const unsigned du = static_cast<uint16_t>(object.u - static_cast<uint16_t>(entries[i]));
    const unsigned dv = static_cast<uint16_t>(object.v - static_cast<uint16_t>(entries[i] >> 16));
    mask |= static_cast<unsigned>(du <= twiceRadius.u && dv <= twiceRadius.v) << i;
  }
  return mask;
}

static inline unsigned blockMaskOf(Lanes object, Lanes twiceRadius, const Block& block) {
  return blockMask(object, twiceRadius, block.entries);
}

static inline unsigned threeBlockMaskOf(Lanes object, Lanes twiceRadius, const Block& block0,
                                        const Block& block1, const Block& block2) {
  return blockMaskOf(object, twiceRadius, block0) | blockMaskOf(object, twiceRadius, block1) << kBlock |
         blockMaskOf(object, twiceRadius, block2) << (2 * kBlock);
}
#endif

// Every mask of threeBlockMaskOf is in the order of the entries, four bits to a block.
constexpr unsigned kInOrderBelow = ~0u;

// The masks are in the order of the entries already.
static inline unsigned inEntryOrder(unsigned mask) {
  return mask;
}

// Set bits of up to three blocks' masks: a table, since a popcount instruction is not part of the baseline
// processor.
static constexpr uint8_t nearInBlock[1 << kBlock] = {0, 1, 1, 2, 1, 2, 2, 3, 1, 2, 2, 3, 2, 3, 3, 4};
static inline int countBits(unsigned mask) {
  return nearInBlock[mask & 15u] + nearInBlock[(mask >> 4) & 15u] + nearInBlock[mask >> 8];
}

#define CENSUS_TWO_BLOCK_CROWD 1
#define CENSUS_PAIRED_ROWS 0
#include "sim/fast/census_pass.inc"
#undef CENSUS_PAIRED_ROWS
#undef CENSUS_TWO_BLOCK_CROWD
}  // namespace narrow

#if ZOA_X86_LANES
// Blocks of eight entries, where the processor has 256-bit lanes, a popcount instruction and the first bit
// manipulation set (every processor with those lanes has it so far): compiled for them and chosen at run
// time.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,popcnt,bmi"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,popcnt,bmi")
#endif
namespace wide {
typedef __m256i Lanes;
constexpr int kBlock = 8;

static inline Lanes lanesOf(uint32_t packed) {
  return _mm256_set1_epi32(static_cast<int>(packed));
}

typedef __m256i Block;

static inline Block loadBlock(const uint32_t* entries) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(entries));
}

static inline unsigned blockMaskOf(Lanes object, Lanes twiceRadius, Block block) {
  const __m256i beyond = _mm256_subs_epu16(_mm256_sub_epi16(object, block), twiceRadius);
  return static_cast<unsigned>(
      _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(beyond, _mm256_setzero_si256()))));
}

static inline unsigned blockMask(Lanes object, Lanes twiceRadius, const uint32_t* entries) {
  return blockMaskOf(object, twiceRadius, loadBlock(entries));
}

// The masks of three blocks side by side with one mask instruction. An entry's distances (see blockMaskOf)
// are packed to a byte with saturation, which keeps 0 as 0 and anything else as not 0. Packing works within
// each half of the lanes, so the bits come in groups of four: entries 0..3 of blocks 0, 1 and 2, four bits of
// the fourth block packed (never near), then entries 4..7 of the three blocks and four more of the fourth.
// A count does not mind the order; inEntryOrder puts the bits in the order of the entries for a JOIN.
static inline unsigned threeBlockMaskOf(Lanes object, Lanes twiceRadius, Block block0, Block block1,
                                        Block block2) {
  const __m256i beyond0 = _mm256_subs_epu16(_mm256_sub_epi16(object, block0), twiceRadius);
  const __m256i beyond1 = _mm256_subs_epu16(_mm256_sub_epi16(object, block1), twiceRadius);
  const __m256i beyond2 = _mm256_subs_epu16(_mm256_sub_epi16(object, block2), twiceRadius);
  const __m256i bytes = _mm256_packs_epi16(_mm256_packs_epi32(beyond0, beyond1),
                                           _mm256_packs_epi32(beyond2, _mm256_set1_epi32(-1)));
  return static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_setzero_si256())));
}

// Twelve bits as three groups of four, each group moved to the low half of its own byte.
static inline unsigned groupsToBytes(unsigned bits) {
  return (bits & 0xFu) | (bits & 0xF0u) << 4 | (bits & 0xF00u) << 8;
}

// The bits of threeBlockMaskOf in the order of the entries: bit kBlock * r + i for entry i of block r.
static inline unsigned inEntryOrder(unsigned mask) {
  return groupsToBytes(mask & 0xFFFu) | groupsToBytes((mask >> 16) & 0xFFFu) << 4;
}

// A mask of threeBlockMaskOf below kInOrderBelow (no entry beyond the fourth of a block near, which is
// most of the time) has its bits in the order of the entries already, four to a block: bit 4 * r + i for
// entry i of block r.
constexpr unsigned kInOrderBelow = 1u << 16;

static inline int countBits(unsigned mask) {
  return __builtin_popcount(mask);
}

// Both slots' stretches of a row in one block when each holds four entries at most (the slots' first entries
// as a StartPair): slot 0's first four entries in the low half of the lanes, slot 1's in the high half. The
// entries read past a stretch find nobody, as with a whole block. threeBlockMaskOf over three such rows packs
// within each half, so its bits 0..11 are slot 0's near entries and bits 16..27 slot 1's, both in the order
// of the entries, four bits a row.
constexpr int kPairedRow = 4;
static inline Block pairedRow(const uint32_t* entries, StartPair first) {
  const __m128i low =
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + static_cast<uint32_t>(first)));
  const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(entries + (first >> 32)));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

#define CENSUS_TWO_BLOCK_CROWD 0
#define CENSUS_PAIRED_ROWS 1
#include "sim/fast/census_pass.inc"
#undef CENSUS_PAIRED_ROWS
#undef CENSUS_TWO_BLOCK_CROWD

static unsigned squareMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius) {
  uint32_t entries[kNearLanes];
  for (int i = 0; i < kNearLanes; i++) {
    entries[i] = packTurned(us[i], vs[i]);
  }
  return blockMask(lanesOf(packTurned(ou + radius, ov + radius)), lanesOf(packTurned(2 * radius, 2 * radius)),
                   entries);
}
}  // namespace wide
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

static int wideLanesUsable() {
  static const int usable =
      __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
  return usable;
}
#else
static int wideLanesUsable() {
  return 0;
}
#endif

static int wideLanesWanted = 1;

int wideCensusAvailable() {
  return wideLanesUsable();
}

void useWideCensus(int on) {
  wideLanesWanted = on;
  // The movement pass takes the same lanes: useWideCensus(0) runs the tick as a processor without them does.
  useWideMovement(on);
}

[[maybe_unused]] static int wideCensus() {  // unused where the lanes are narrow only
  return wideLanesWanted && wideLanesUsable();
}

unsigned squareMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius) {
  uint32_t entries[kNearLanes];
  for (int i = 0; i < kNearLanes; i++) {
    entries[i] = packTurned(us[i], vs[i]);
  }
  const narrow::Lanes object = narrow::lanesOf(packTurned(ou + radius, ov + radius));
  const narrow::Lanes twice = narrow::lanesOf(packTurned(2 * radius, 2 * radius));
  unsigned mask = 0;
  for (int b = 0; b < kNearLanes; b += narrow::kBlock) {
    mask |= narrow::blockMask(object, twice, entries + b) << b;
  }
  return mask;
}

unsigned threeBlockMask(const int16_t* us, const int16_t* vs, int ou, int ov, int radius, int wide) {
#if ZOA_X86_LANES
  if (wide != 0 && wideLanesUsable()) {
    return wide::threeBlockMaskAt(us, vs, ou, ov, radius);
  }
#else
  (void)wide;
#endif
  return narrow::threeBlockMaskAt(us, vs, ou, ov, radius);
}

unsigned squareMaskWide(const int16_t* us, const int16_t* vs, int ou, int ov, int radius) {
#if ZOA_X86_LANES
  if (wideLanesUsable()) {
    return wide::squareMask(us, vs, ou, ov, radius);
  }
#endif
  return squareMask(us, vs, ou, ov, radius);
}

int buildCensusIndex() {
  return buildScanIndex();
}

void takeIndexedCensus(const WorldObject* object) {
  clearCensusCounts();
  const int radius = simulation.settings.actionRadius;
  const uint32_t turned = packTurned(object->x + object->y + radius, object->x - object->y + radius);
#if ZOA_X86_LANES
  if (wideCensus()) {
    wide::indexedCensus(scanIndex, narrow::gridEntryOf(object), turned, radius);
    return;
  }
#endif
  narrow::indexedCensus(scanIndex, narrow::gridEntryOf(object), turned, radius);
}

int indexedInteractionPass() {
  if (buildScanIndex() != 0) {
    return -1;
  }
#if ZOA_X86_LANES
  if (wideCensus()) {
    wide::interactionPassOverIndex();
  } else {
    narrow::interactionPassOverIndex();
  }
#else
  narrow::interactionPassOverIndex();
#endif
  // Turns change no list: the scan order stays that of the cells until the movement pass.
  ScanIndex& s = scanIndex;
  const Environment& env = environment;
  s.orderValid = true;
  s.population = env.population;
  s.plantCount = env.plantCount;
  s.poolSize = env.poolSize;
  s.freeList = env.freeList;
  s.explosions = env.explosions;
  return 0;
}

void clearCensusCounts() {
  for (int i = 0; i < kCensusKinds; i++) {
    neighbourCount[i] = 0;
  }
}

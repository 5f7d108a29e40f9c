// The movement pass's steps of the live records of the scan order four at a time, where the processor has
// 256-bit lanes.
#include "sim/fast/move_blocks.h"

#include <cstddef>
#include <cstring>

#include "sim/fast/lanes.h"

#if ZOA_X86_LANES
// The two words a lane reads: the step's results (position, step fraction, speed, heading and the processed
// flag), written back whole, and what the step needs (next speed and heading, spawn threshold, energy).
constexpr size_t kResultWord = offsetof(WorldObject, x);
constexpr size_t kNeedWord = offsetof(WorldObject, nextSpeed);
static_assert(kResultWord == 8 && kNeedWord == 16);
static_assert(offsetof(WorldObject, y) == kResultWord + 2 &&
              offsetof(WorldObject, stepFraction) == kResultWord + 4 &&
              offsetof(WorldObject, speed) == kResultWord + 5 &&
              offsetof(WorldObject, heading) == kResultWord + 6 &&
              offsetof(WorldObject, processed) == kResultWord + 7);
static_assert(offsetof(WorldObject, nextHeading) == kNeedWord + 1 &&
              offsetof(WorldObject, spawnThreshold) == kNeedWord + 2 &&
              offsetof(WorldObject, energy) == kNeedWord + 6);

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif
namespace {

// The lanes of the records that die, and those beyond the last record, are written into this record instead.
WorldObject scratchRecord;

// The selector of vpshufb that builds each 64-bit lane from bytes of the same lane: byte i of the result is
// byte from[i] of the lane, or zero where from[i] is -1. (Its indices count within each 128-bit half, which
// holds two lanes.)
struct Selector {
  signed char bytes[32];
};
constexpr int kZero = -1;
constexpr Selector laneBytes(const int (&from)[8]) {
  Selector selector{};
  for (int i = 0; i < 32; i++) {
    const int source = from[i % 8];
    selector.bytes[i] = static_cast<signed char>(source < 0 ? -1 : source + (i % 16 >= 8 ? 8 : 0));
  }
  return selector;
}
// Next heading to bytes 0..3 (the index of the step), next speed to 4..5, spawn threshold to 6..7.
constexpr Selector kFromNeeds = laneBytes({1, kZero, kZero, kZero, 0, kZero, 2, kZero});
// The step's pixels (byte 4) to the halves of x and y.
constexpr Selector kPixelsToXy = laneBytes({4, kZero, 4, kZero, kZero, kZero, kZero, kZero});
// Next speed and next heading to the bytes of speed and heading.
constexpr Selector kNewBytes = laneBytes({kZero, kZero, kZero, kZero, kZero, 0, 1, kZero});

inline __m256i load(const Selector& selector) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(selector.bytes));
}

struct Constants {
  __m256i headingSteps;  // the step of one pixel per heading, x in the low half, y in the high half
  __m256i fromNeeds;
  __m256i pixelsToXY;
  __m256i newBytes;
  __m256i fractionByte;  // byte 4
  __m256i fraction;      // 31 in the 16 bits of bytes 4..5
  __m256i cellBits;      // the bits of x and y above the pixel within the cell
  __m256i processedOne;  // 1 in byte 7
  __m256i ten;           // 10 in every 16 bits
  __m256i sizes;         // the torus's width and height in the halves of x and y
  __m256i cellFactors;   // 1 and kCellColumns for x / 8 and y / 8, in both halves of a lane
  __m256i scratch;       // the address of scratchRecord
};

inline Constants makeConstants() {
  Constants c;
  alignas(32) int steps[8];
  for (int heading = 0; heading < 8; heading++) {
    steps[heading] = static_cast<int>(static_cast<uint16_t>(headingDx[heading]) |
                                      static_cast<uint32_t>(static_cast<uint16_t>(headingDy[heading])) << 16);
  }
  c.headingSteps = _mm256_load_si256(reinterpret_cast<const __m256i*>(steps));
  c.fromNeeds = load(kFromNeeds);
  c.pixelsToXY = load(kPixelsToXy);
  c.newBytes = load(kNewBytes);
  c.fractionByte = _mm256_set1_epi64x(0xFFll << 32);
  c.fraction = _mm256_set1_epi64x(31ll << 32);
  c.cellBits = _mm256_set1_epi64x(0xFFF8FFF8ll);
  c.processedOne = _mm256_set1_epi64x(1ll << 56);
  c.ten = _mm256_set1_epi16(10);
  c.sizes = _mm256_set1_epi64x(kWorldWidth | static_cast<long long>(kWorldHeight) << 16);
  c.cellFactors = _mm256_set1_epi32(1 | kCellColumns << 16);
  c.scratch = _mm256_set1_epi64x(reinterpret_cast<long long>(&scratchRecord));
  return c;
}

// The four records at records (lanes beyond valid hold null and are not read): the live ones stepped. The
// result marks those that stay in their cells with bit 2 * i for lane i, and those of them with the energy to
// spawn with bit 2 * i + 1.
__attribute__((always_inline)) inline unsigned stepBlock(const Constants& c, WorldObject* const* records,
                                                         uint32_t* cellPairs, __m256i valid, bool whole) {
  const __m256i pointers = whole ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(records))
                                 : _mm256_maskload_epi64(reinterpret_cast<const long long*>(records), valid);
  // Gathers address base + index: the base is the word's offset, the index the record's address.
  const long long* const results = reinterpret_cast<const long long*>(uintptr_t{kResultWord});
  const long long* const needs = reinterpret_cast<const long long*>(uintptr_t{kNeedWord});
  const __m256i zero = _mm256_setzero_si256();
  const __m256i old = whole ? _mm256_i64gather_epi64(results, pointers, 1)
                            : _mm256_mask_i64gather_epi64(zero, results, pointers, valid, 1);
  const __m256i need = whole ? _mm256_i64gather_epi64(needs, pointers, 1)
                             : _mm256_mask_i64gather_epi64(zero, needs, pointers, valid, 1);
  const __m256i moved = _mm256_shuffle_epi8(need, c.fromNeeds);
  const __m256i steps = _mm256_add_epi16(_mm256_and_si256(old, c.fractionByte), moved);
  const __m256i pixels = _mm256_shuffle_epi8(_mm256_srli_epi16(steps, 5), c.pixelsToXY);
  // The heading's step (a damaged heading steps as its low three bits say) times the pixels; the halves of
  // the other fields get nothing.
  const __m256i step = _mm256_mullo_epi16(_mm256_permutevar8x32_epi32(c.headingSteps, moved), pixels);
  const __m256i position = _mm256_add_epi16(old, step);
  // A step is at most 15 pixels: it stays in the cell when x and y change in their low three bits only, and
  // one width or height brings a coordinate that left the torus back.
  const __m256i stays =
      _mm256_cmpeq_epi64(_mm256_and_si256(_mm256_xor_si256(position, old), c.cellBits), zero);
  // Unsigned, a coordinate below zero is above anything on the torus, as is one on it less the size.
  const __m256i raised = _mm256_min_epu16(position, _mm256_add_epi16(position, c.sizes));
  const __m256i wrapped = _mm256_min_epu16(raised, _mm256_sub_epi16(raised, c.sizes));
  // The record's cells before and after the step, column + row * kCellColumns, in the low and high 32 bits
  // of its lane.
  const __m256i cells = _mm256_madd_epi16(
      _mm256_srli_epi16(_mm256_blend_epi32(old, _mm256_slli_epi64(wrapped, 32), 0xAA), 3), c.cellFactors);
  // Energy and ten times the threshold in bytes 6..7 (the sign bit of the lane is that of the comparison).
  const __m256i alive = _mm256_cmpgt_epi16(need, zero);
  const __m256i rich = _mm256_cmpgt_epi16(need, _mm256_mullo_epi16(moved, c.ten));
  const __m256i rest = _mm256_or_si256(
      _mm256_or_si256(_mm256_and_si256(steps, c.fraction), _mm256_shuffle_epi8(need, c.newBytes)),
      c.processedOne);
  const __m256i result = _mm256_blend_epi32(wrapped, rest, 0xAA);
  const __m256i targets = _mm256_castpd_si256(_mm256_blendv_pd(
      _mm256_castsi256_pd(c.scratch), _mm256_castsi256_pd(pointers), _mm256_castsi256_pd(alive)));
  alignas(32) uint64_t words[4];
  alignas(32) unsigned char* to[4];
  _mm256_store_si256(reinterpret_cast<__m256i*>(words), result);
  _mm256_store_si256(reinterpret_cast<__m256i*>(to), targets);
  std::memcpy(to[0] + kResultWord, &words[0], sizeof words[0]);
  std::memcpy(to[1] + kResultWord, &words[1], sizeof words[1]);
  std::memcpy(to[2] + kResultWord, &words[2], sizeof words[2]);
  std::memcpy(to[3] + kResultWord, &words[3], sizeof words[3]);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(cellPairs), cells);
  // The sign bits of the lanes that stay, and of those that stay rich, side by side.
  const __m256i staying = _mm256_and_si256(alive, stays);
  return static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(
      _mm256_blend_epi32(_mm256_srli_epi64(staying, 32), _mm256_and_si256(staying, rich), 0xAA))));
}

void stepBlocks(WorldObject* const* order, int count, unsigned char* marks, uint32_t* cellPairs) {
  const Constants c = makeConstants();
  const __m256i all = _mm256_set1_epi64x(-1);
  const int wholeBlocks = count / 4;
  for (int block = 0; block < wholeBlocks; block++) {
    marks[block] =
        static_cast<unsigned char>(stepBlock(c, order + 4 * block, cellPairs + 8 * block, all, true));
  }
  const int left = count - 4 * wholeBlocks;
  // The lanes beyond the last record are marked as staying, but for the one at count: marked as not staying,
  // it ends the walk of the marks.
  unsigned last = 0x55u;
  if (left > 0) {
    const __m256i valid = _mm256_cmpgt_epi64(_mm256_set1_epi64x(left), _mm256_setr_epi64x(0, 1, 2, 3));
    const unsigned lanes = (1u << 2 * left) - 1u;
    last = (stepBlock(c, order + 4 * wholeBlocks, cellPairs + 8 * wholeBlocks, valid, false) & lanes) |
           (0x55u & ~lanes);
  }
  marks[wholeBlocks] = static_cast<unsigned char>(last & ~(1u << 2 * left));
  for (int block = wholeBlocks + 1; block % 8 != 0; block++) {
    marks[block] = 0x55;
  }
}

}  // namespace
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

int stepBlocksAvailable() {
  static const int usable = __builtin_cpu_supports("avx2");
  return usable;
}

void stepLiveRecords(WorldObject* const* order, int count, unsigned char* marks, uint32_t* cellPairs) {
  stepBlocks(order, count, marks, cellPairs);
}
#else
int stepBlocksAvailable() {
  return 0;
}

void stepLiveRecords(WorldObject* const*, int, unsigned char*, uint32_t*) {}
#endif

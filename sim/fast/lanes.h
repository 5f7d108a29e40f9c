// The one place that chooses the processor lanes of the fast engine. With GCC or Clang on x86-64,
// ZOA_X86_LANES is 1: the census, the scan index and the movement blocks use the 128-bit lanes every x86-64
// processor has, and the 256-bit ones where the processor has them (asked at run time). Elsewhere, and in a
// build configured with ZOA_PORTABLE=ON (which defines ZOA_PORTABLE_LANES), it is 0 and every step takes its
// plain loop, as on a processor of another kind.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__) && !defined(ZOA_PORTABLE_LANES)
#include <immintrin.h>
#define ZOA_X86_LANES 1
#else
#define ZOA_X86_LANES 0
#endif

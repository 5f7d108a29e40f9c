// The headless host's own controls, for the test programs: run limits and its virtual clock.
#pragma once

#include <cstdint>

// The BIOS tick count the headless host starts from: 08:00:00.
constexpr uint32_t kHeadlessStartTicks = 524347;

// The run limits that end a headless program that never ends by itself (exit status 4, with a message):
// virtual time in microseconds, and input polls. Defaults: one hour of virtual time (the environment
// variable ZOA_HEADLESS_LIMIT_SECONDS may set another) and 500 million polls. Applies to the open host
// and to hosts opened later.
void headlessSetLimits(uint64_t virtualMicros, uint64_t polls);

// Listening to an effect by numbers: its loudness and strongest pitch, window by window.
#pragma once

#include <vector>

#include "tools/rscbuild/element_info.h"

struct EffectWindow {
  int startMs;
  int rms;         // root mean square distance from silence, 0..128
  int dominantHz;  // the strongest of the semitones from 55 Hz to 7 kHz; 0 in silence
};

// Splits the effect's samples into windows of windowMs and measures each.
void measureEffect(const VocInfo& info, int windowMs, std::vector<EffectWindow>& windows);

// Measuring an effect window by window: the level, and the strongest semitone found by Goertzel filters.
#include "tools/rscbuild/effect_measure.h"

#include <cmath>

// Windows are whole only: a tail shorter than size samples is dropped. For example, rate 22222 and
// 20 ms give 444 samples a window.
void measureEffect(const VocInfo& info, int windowMs, std::vector<EffectWindow>& windows) {
  windows.clear();
  const long size = static_cast<long>(info.rate) * windowMs / 1000;
  if (size <= 0) {
    return;
  }
  for (long start = 0; start + size <= info.samples; start += size) {
    double sumSquares = 0.0;
    for (long i = start; i < start + size; i++) {
      // Samples are centred on 128, so this is the signed distance from silence.
      double x = info.pcm[i] - 128.0;
      sumSquares += x * x;
    }
    // startMs is rounded to the nearest millisecond.
    EffectWindow w = {static_cast<int>((start * 1000 + info.rate / 2) / info.rate),
                      static_cast<int>(std::sqrt(sumSquares / size)), 0};
    double best = 0.0;
    for (int semitone = 0; semitone <= 84; semitone++) {  // A1 (55 Hz) to A8 (7040 Hz)
      const double hz = 55.0 * std::pow(2.0, semitone / 12.0);
      // Frequencies at or above half the sample rate cannot be represented, so the search stops
      // there.
      if (hz * 2 >= info.rate) {
        break;
      }
      // Goertzel recurrence for one frequency over the window.
      const double coeff = 2.0 * std::cos(2.0 * 3.14159265358979323846 * hz / info.rate);
      double s1 = 0.0;
      double s2 = 0.0;
      for (long i = start; i < start + size; i++) {
        double s0 = (info.pcm[i] - 128.0) + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
      }
      double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
      if (power > best) {
        best = power;
        // dominantHz stays 0 when the rounded-down level is 0.
        w.dominantHz = w.rms > 0 ? static_cast<int>(std::lround(hz)) : 0;
      }
    }
    windows.push_back(w);
  }
}

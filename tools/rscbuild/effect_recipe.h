// Sound-effect recipes: a few layered oscillator sweeps, read from text and synthesised into samples.
//
// A recipe is a text file, one statement a line, '#' starts a comment:
//   rate HZ            the sample rate asked for (4000..44100; default 22050). A Creative Voice file stores
//                      it as a divisor of 1 MHz, so the effect is synthesised at the rate the file will give.
//   gain PERCENT       the level of the whole mix (1..400; default 100)
//   layer WAVE KEY VALUE ...
// WAVE is square, saw, triangle, sine or noise. The keys of a layer (all optional, each given once):
//   at MS              start (default: where the previous layer ends, 0 for the first)
//   ms MS              length (default 100)
//   from HZ / to HZ    pitch at the start and at the end, glided exponentially (default 440, and `to` =
//                      `from`); for noise, the rate at which new random values are drawn
//   attack MS          rise from silence (default 2, at least 1 so nothing clicks)
//   release MS         fall to silence at the end (default 10, at least 1)
//   decay MS           after the attack the level halves every MS milliseconds (default: held)
//   level PERCENT      the layer's level (0..100; default 50)
//   duty PERCENT       the square wave's duty cycle (5..95; default 50)
//   vibrato HZ CENTS   pitch wobble
//   tremolo HZ PERCENT level wobble (a munching or chopping effect at higher depths)
//   lowpass HZ         a one-pole low-pass filter on the layer
//   crush BITS         the layer quantised to BITS bits (2..8), for a crunchy edge
//   seed N             the noise generator's seed (noise is the same at every build)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum EffectWave { kWaveSquare, kWaveSaw, kWaveTriangle, kWaveSine, kWaveNoise };

struct EffectLayer {
  EffectWave wave;
  int atMs;
  int lengthMs;
  int fromHz;
  int toHz;
  int attackMs;
  int releaseMs;
  int decayMs;  // 0: held
  int level;
  int duty;
  int vibratoHz;
  int vibratoCents;
  int tremoloHz;
  int tremoloDepth;
  int lowpassHz;  // 0: none
  int crushBits;  // 0: none
  uint32_t seed;
};

struct EffectRecipe {
  int rate;  // the rate the file gives: 1000000 / (1000000 / rate asked)
  int gain;
  std::vector<EffectLayer> layers;
};

constexpr int kEffectMaxMs = 10000;

// Reads a recipe. Returns 0, or -1 with the reason (naming the line) in err.
int parseEffectRecipe(const std::string& text, EffectRecipe& recipe, std::string& err);

// Synthesises the recipe into signed samples -128..127 at recipe.rate, as long as its longest layer.
void synthesiseEffect(const EffectRecipe& recipe, std::vector<int8_t>& samples);

// The divisor byte of a Creative Voice file for a rate, and the rate that byte gives back.
int vocRateByte(int rate);
int vocByteRate(int rateByte);

// Wraps signed samples as a Creative Voice file: 8-bit unsigned mono, one sound block, a terminator.
void writeVocFile(const std::vector<int8_t>& samples, int rate, std::vector<uint8_t>& file);

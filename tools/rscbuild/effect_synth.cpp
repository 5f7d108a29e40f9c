// Synthesising a sound-effect recipe into samples, and wrapping samples as a Creative Voice file.
//
// This build tool works in floating point: the synthesis runs once, at build time, and its output is
// rounded to 8 bits, so the samples come out the same on every machine the project builds on.
#include <algorithm>
#include <cmath>

#include "tools/rscbuild/effect_recipe.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// The correction that takes the step out of a wave's jump at phase 0 (a band-limited step), so that
// square and saw waves do not alias into a harsh buzz.
double polyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// A fixed-seed generator for the noise, so every build makes the same effect.
double nextNoise(uint32_t& state) {
  state = state * 1103515245u + 12345u;
  return static_cast<double>((state >> 8) & 0xFFFF) / 32767.5 - 1.0;
}

void renderLayer(const EffectLayer& layer, int rate, std::vector<double>& mix) {
  const long start = static_cast<long>(layer.atMs) * rate / 1000;
  const long length = static_cast<long>(layer.lengthMs) * rate / 1000;
  const double attack = layer.attackMs * rate / 1000.0;
  const double release = layer.releaseMs * rate / 1000.0;
  const double decay = layer.decayMs * rate / 1000.0;
  const double ratio = static_cast<double>(layer.toHz) / layer.fromHz;
  const double duty = layer.duty / 100.0;
  const double lowpass = layer.lowpassHz > 0 ? 1.0 - std::exp(-2.0 * kPi * layer.lowpassHz / rate) : 1.0;
  const double steps = layer.crushBits > 0 ? static_cast<double>(1 << (layer.crushBits - 1)) : 0.0;
  uint32_t seed = layer.seed * 2654435761u + 1u;
  double phase = 0.0;
  double noiseFrom = nextNoise(seed);
  double noiseTo = nextNoise(seed);
  double filtered = 0.0;
  if (static_cast<long>(mix.size()) < start + length) {
    mix.resize(start + length, 0.0);
  }
  for (long i = 0; i < length; i++) {
    const double seconds = static_cast<double>(i) / rate;
    double hz = layer.fromHz * std::pow(ratio, static_cast<double>(i) / length);
    if (layer.vibratoCents > 0) {
      hz *= std::pow(2.0, layer.vibratoCents / 1200.0 * std::sin(2.0 * kPi * layer.vibratoHz * seconds));
    }
    const double dt = std::min(hz / rate, 0.5);
    double x = 0.0;
    switch (layer.wave) {
      case kWaveSquare: {
        x = (phase < duty ? 1.0 : -1.0) + polyBlep(phase, dt);
        double falling = phase - duty;
        if (falling < 0.0) {
          falling += 1.0;
        }
        x -= polyBlep(falling, dt);
        break;
      }
      case kWaveSaw:
        x = 2.0 * phase - 1.0 - polyBlep(phase, dt);
        break;
      case kWaveTriangle:
        x = 4.0 * std::fabs(phase - 0.5) - 1.0;
        break;
      case kWaveSine:
        x = std::sin(2.0 * kPi * phase);
        break;
      case kWaveNoise:
        x = noiseFrom + (noiseTo - noiseFrom) * phase;
        break;
    }
    phase += dt;
    if (phase >= 1.0) {
      phase -= 1.0;
      noiseFrom = noiseTo;
      noiseTo = nextNoise(seed);
    }
    if (steps > 0.0) {
      x = std::round(x * steps) / steps;
    }
    filtered += lowpass * (x - filtered);
    double envelope = 1.0;
    if (i < attack) {
      envelope = i / attack;
    } else if (decay > 0.0) {
      envelope = std::pow(0.5, (i - attack) / decay);
    }
    if (length - i < release) {
      envelope *= (length - i) / release;
    }
    if (layer.tremoloDepth > 0) {
      envelope *=
          1.0 - layer.tremoloDepth / 100.0 * (0.5 - 0.5 * std::cos(2.0 * kPi * layer.tremoloHz * seconds));
    }
    mix[start + i] += filtered * envelope * layer.level / 100.0;
  }
}

}  // namespace

void synthesiseEffect(const EffectRecipe& recipe, std::vector<int8_t>& samples) {
  std::vector<double> mix;
  for (const EffectLayer& layer : recipe.layers) {
    renderLayer(layer, recipe.rate, mix);
  }
  samples.resize(mix.size());
  for (size_t i = 0; i < mix.size(); i++) {
    long v = std::lround(mix[i] * recipe.gain / 100.0 * 127.0);
    samples[i] = static_cast<int8_t>(std::clamp(v, -127L, 127L));
  }
}

void writeVocFile(const std::vector<int8_t>& samples, int rate, std::vector<uint8_t>& file) {
  static const char kMagic[] = "Creative Voice File\x1A";
  file.assign(kMagic, kMagic + 20);
  const uint16_t header[3] = {26, 0x010A, static_cast<uint16_t>(~0x010A + 0x1234)};
  for (uint16_t v : header) {
    file.push_back(static_cast<uint8_t>(v & 0xFF));
    file.push_back(static_cast<uint8_t>(v >> 8));
  }
  const uint32_t blockLength = static_cast<uint32_t>(samples.size()) + 2;  // rate byte, codec byte, samples
  file.push_back(1);                                                       // sound data
  file.push_back(static_cast<uint8_t>(blockLength & 0xFF));
  file.push_back(static_cast<uint8_t>((blockLength >> 8) & 0xFF));
  file.push_back(static_cast<uint8_t>((blockLength >> 16) & 0xFF));
  file.push_back(static_cast<uint8_t>(vocRateByte(rate)));
  file.push_back(0);  // 8-bit unsigned
  for (int8_t s : samples) {
    file.push_back(static_cast<uint8_t>(s + 128));
  }
  file.push_back(0);  // terminator
}

// Reading sound-effect recipes (the format is described in effect_recipe.h).
#include "tools/rscbuild/effect_recipe.h"

#include <cstdlib>
#include <sstream>

namespace {

// Describes one keyword of a layer line. min and max bound only its first number.
struct LayerKey {
  const char* name;
  int values;  // numbers that follow the key
  int min;
  int max;
};

// A key's index here is both its case in parseLayer's switch and its bit in the seen mask, so the
// order must stay in step with both.
const LayerKey kLayerKeys[] = {
    {"at", 1, 0, kEffectMaxMs},
    {"ms", 1, 1, kEffectMaxMs},
    {"from", 1, 20, 20000},
    {"to", 1, 20, 20000},
    {"attack", 1, 1, kEffectMaxMs},
    {"release", 1, 1, kEffectMaxMs},
    {"decay", 1, 1, kEffectMaxMs},
    {"level", 1, 0, 100},
    {"duty", 1, 5, 95},
    {"vibrato", 2, 0, 2400},
    {"tremolo", 2, 0, 100},
    {"lowpass", 1, 20, 20000},
    {"crush", 1, 2, 8},
    {"seed", 1, 0, 2147483647},
};

// The index is cast straight to EffectWave, so this order must match that enum.
const char* const kWaveNames[] = {"square", "saw", "triangle", "sine", "noise"};

// The whole word must parse as a decimal number, so "12ms" is rejected. Words longer than 10
// characters are refused too: "2147483647" passes, while "-2147483648" is 11 characters and fails.
int readNumber(const std::string& word, long& value) {
  if (word.empty()) {
    return -1;
  }
  char* end = nullptr;
  value = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || word.size() > 10) {
    return -1;
  }
  return 0;
}

std::string where(int lineNo) {
  return "line " + std::to_string(lineNo) + ": ";
}

// A wave comes first, then key-value groups in any order, each key at most once.
int parseLayer(std::istringstream& words, int lineNo, int startMs, EffectLayer& layer, std::string& err) {
  std::string word;
  if (!(words >> word)) {
    err = where(lineNo) + "a layer needs a wave (square, saw, triangle, sine or noise)";
    return -1;
  }
  int wave = -1;
  for (int i = 0; i < 5; i++) {
    if (word == kWaveNames[i]) {
      wave = i;
    }
  }
  if (wave < 0) {
    err = where(lineNo) + "unknown wave '" + word + "' (square, saw, triangle, sine or noise)";
    return -1;
  }
  // Defaults are set in EffectLayer's member order. startMs is the end of the previous layer, used
  // unless 'at' is given.
  layer = {static_cast<EffectWave>(wave), startMs, 100, 440, -1, 2, 10, 0, 50, 50, 0, 0, 0, 0, 0, 0, 1};
  // Bit k is set once key k has been read, so a repeated key is caught.
  unsigned seen = 0;
  while (words >> word) {
    int k = -1;
    for (int i = 0; i < static_cast<int>(sizeof kLayerKeys / sizeof kLayerKeys[0]); i++) {
      if (word == kLayerKeys[i].name) {
        k = i;
      }
    }
    if (k < 0) {
      err = where(lineNo) + "unknown key '" + word + "'";
      return -1;
    }
    if (seen & (1u << k)) {
      err = where(lineNo) + "'" + word + "' given twice";
      return -1;
    }
    seen |= 1u << k;
    // The second number stays 0 for keys that take one value.
    long v[2] = {0, 0};
    for (int n = 0; n < kLayerKeys[k].values; n++) {
      std::string number;
      if (!(words >> number) || readNumber(number, v[n]) != 0) {
        err = where(lineNo) + "'" + word + "' needs " +
              (kLayerKeys[k].values == 2 ? "two numbers" : "a number");
        return -1;
      }
    }
    // The first value is range-checked by the table; the second (the depth of a wobble) here.
    if (v[0] < kLayerKeys[k].min || v[0] > kLayerKeys[k].max) {
      err = where(lineNo) + "'" + word + "' must be " + std::to_string(kLayerKeys[k].min) + ".." +
            std::to_string(kLayerKeys[k].max);
      return -1;
    }
    int a = static_cast<int>(v[0]);
    int b = static_cast<int>(v[1]);
    switch (k) {
      case 0:
        layer.atMs = a;
        break;
      case 1:
        layer.lengthMs = a;
        break;
      case 2:
        layer.fromHz = a;
        break;
      case 3:
        layer.toHz = a;
        break;
      case 4:
        layer.attackMs = a;
        break;
      case 5:
        layer.releaseMs = a;
        break;
      case 6:
        layer.decayMs = a;
        break;
      case 7:
        layer.level = a;
        break;
      case 8:
        layer.duty = a;
        break;
      case 9:
        // The table allows the first number up to 2400, but a vibrato rate is capped at 100 here.
        // For example, "vibrato 200 50" fails.
        if (a > 100 || b < 0 || b > 2400) {
          err = where(lineNo) + "'vibrato' takes a rate of 0..100 Hz and a depth of 0..2400 cents";
          return -1;
        }
        layer.vibratoHz = a;
        layer.vibratoCents = b;
        break;
      case 10:
        if (b < 0 || b > 100) {
          err = where(lineNo) + "'tremolo' takes a rate of 0..100 Hz and a depth of 0..100 percent";
          return -1;
        }
        layer.tremoloHz = a;
        layer.tremoloDepth = b;
        break;
      case 11:
        layer.lowpassHz = a;
        break;
      case 12:
        layer.crushBits = a;
        break;
      // Index 13, the seed.
      default:
        layer.seed = static_cast<uint32_t>(a);
        break;
    }
  }
  // Without 'to' the pitch stays constant at fromHz.
  if (layer.toHz < 0) {
    layer.toHz = layer.fromHz;
  }
  if (layer.atMs + layer.lengthMs > kEffectMaxMs) {
    err = where(lineNo) + "the layer ends after " + std::to_string(kEffectMaxMs) + " ms";
    return -1;
  }
  // For example, ms 100 with attack 60 and release 50 is rejected.
  if (layer.attackMs + layer.releaseMs > layer.lengthMs) {
    err = where(lineNo) + "attack and release are longer than the layer";
    return -1;
  }
  return 0;
}

}  // namespace

// Rounds 1000000 / rate to the nearest whole number. For example, 22050 gives (1000000 + 11025) /
// 22050 = 45, and 256 - 45 = 211.
int vocRateByte(int rate) {
  return 256 - (1000000 + rate / 2) / rate;
}

// Rounds down, so 211 gives 1000000 / 45 = 22222.
int vocByteRate(int rateByte) {
  return 1000000 / (256 - rateByte);
}

int parseEffectRecipe(const std::string& text, EffectRecipe& recipe, std::string& err) {
  // The default 22050 goes through the byte round trip and becomes 22222, the rate that byte
  // stands for.
  recipe = {vocByteRate(vocRateByte(22050)), 100, {}};
  std::istringstream lines(text);
  std::string line;
  int lineNo = 0;
  // Layers without 'at' follow one another end to end.
  int nextStart = 0;
  while (std::getline(lines, line)) {
    lineNo++;
    // '#' starts a comment anywhere on a line.
    size_t hash = line.find('#');
    if (hash != std::string::npos) {
      line.erase(hash);
    }
    std::istringstream words(line);
    std::string word;
    if (!(words >> word)) {
      continue;
    }
    if (word == "layer") {
      EffectLayer layer;
      if (parseLayer(words, lineNo, nextStart, layer, err) != 0) {
        return -1;
      }
      // The next default start follows this layer's end, even when this layer had an explicit
      // 'at'.
      nextStart = layer.atMs + layer.lengthMs;
      recipe.layers.push_back(layer);
      continue;
    }
    if (word != "rate" && word != "gain") {
      err = where(lineNo) + "unknown statement '" + word + "' (rate, gain or layer)";
      return -1;
    }
    std::string number;
    std::string extra;
    long v = 0;
    // Exactly one number is accepted: any word after it is an error.
    if (!(words >> number) || readNumber(number, v) != 0 || (words >> extra)) {
      err = where(lineNo) + "'" + word + "' needs one number";
      return -1;
    }
    if (word == "rate") {
      if (v < 4000 || v > 44100) {
        err = where(lineNo) + "'rate' must be 4000..44100";
        return -1;
      }
      // The rate is stored as the byte's rate. For example, 44100 gives byte 233, which gives
      // 1000000 / 23 = 43478.
      recipe.rate = vocByteRate(vocRateByte(static_cast<int>(v)));
    } else {
      if (v < 1 || v > 400) {
        err = where(lineNo) + "'gain' must be 1..400";
        return -1;
      }
      recipe.gain = static_cast<int>(v);
    }
  }
  // A recipe without any layer is refused.
  if (recipe.layers.empty()) {
    err = "no layer";
    return -1;
  }
  return 0;
}

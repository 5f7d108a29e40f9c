// Fuzz target: rscbuild's effect recipes read, synthesised and wrapped as a Creative Voice file, which the
// sound kit's decoder then reads back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/voc.h"
#include "tools/rscbuild/effect_recipe.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  EffectRecipe recipe;
  std::string err;
  if (parseEffectRecipe(text, recipe, err) == 0) {
    std::vector<int8_t> samples;
    synthesiseEffect(recipe, samples);
    std::vector<uint8_t> file;
    writeVocFile(samples, recipe.rate, file);
    std::vector<int16_t> decoded;
    vocDecode(file.data(), file.size(), decoded);
  }
  return 0;
}

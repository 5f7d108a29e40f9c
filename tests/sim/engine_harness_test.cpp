// The two engines tick by tick on every sample, every bench world, the simulation files of the fuzz corpus
// and random valid configurations: the plain engine holds the rules, and the fast one must give the same
// world after every tick (see engine_harness.h).
#include "tests/sim/engine_harness.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "persist/file_names.h"
#include "persist/simulation_file.h"

namespace fs = std::filesystem;

namespace {

// Ticks of each kind of world: long runs for the few hand-made worlds, shorter ones for the many others. The
// build under the sanitizers, many times slower, runs a sample of the same (its point is the memory).
#if HARNESS_SHORT
constexpr int kFileWorldTicks = 300;
constexpr int kFuzzWorldTicks = 60;
constexpr int kFuzzInputsApart = 8;  // every eighth input of the corpus
constexpr int kRandomWorldTicks = 150;
constexpr int kRandomWorlds = 12;
#else
constexpr int kFileWorldTicks = 1000;
constexpr int kFuzzWorldTicks = 150;
constexpr int kFuzzInputsApart = 1;
constexpr int kRandomWorldTicks = 300;
constexpr int kRandomWorlds = 48;
#endif

// The program's start-up, then the command-line load of NAME.ZOA from the current folder (or the samples)
// and Begin with Random off and the given seed, as zoalab NAME --seed S does.
bool beginFile(const std::string& name, int seed, int exploding) {
  setSimulationDefaults();
  for (Species& species : speciesTable) {
    setSpeciesDefaults(species);
  }
  allocatePool();
  resetEnvironment();
  std::snprintf(simulation.name, sizeof simulation.name, "%s", name.c_str());
  if (loadSimulation(simulation) != 0) {
    return false;
  }
  resetEnvironment();
  loadSimulationSpecies();
  simulation.settings.randomOn = 0;
  simulation.settings.randomSeed = static_cast<int16_t>(seed);
  explodingDeath = exploding;
  effectsOn = 0;
  return startSimulation(0) == 0;
}

// Runs the world in the folder (the samples named in it found in SAMPLES_DIR) and fails with where the
// engines parted.
void expectEnginesAgree(const harness::World& world, const std::string& folder) {
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  setSampleDirectory(SAMPLES_DIR);
  const harness::Verdict verdict = harness::compareEngines(world);
  fs::current_path(before);
  EXPECT_TRUE(verdict.agree) << verdict.what << " (found after " << verdict.seconds << " s)";
  std::printf("%s: %d ticks compared in %.2f s%s\n", world.name.c_str(), verdict.ticksCompared,
              verdict.seconds, verdict.began ? "" : " (did not begin)");
}

std::vector<std::string> simulationNames(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".ZOA") {
      names.push_back(entry.path().stem().string());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(EngineHarness, EverySampleRunsAlikeOnBothEngines) {
  const std::vector<std::string> names = simulationNames(SAMPLES_DIR);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    for (const int seed : {1, 4242}) {
      const int exploding = seed == 1 ? 1 : 0;
      expectEnginesAgree({name + " seed " + std::to_string(seed),
                          [&] { return beginFile(name, seed, exploding); }, kFileWorldTicks, nullptr},
                         SAMPLES_DIR);
    }
  }
}

TEST(EngineHarness, EveryBenchWorldRunsAlikeOnBothEngines) {
  const std::vector<std::string> names = simulationNames(BENCH_WORLDS_DIR);
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    expectEnginesAgree({name + " seed 1", [&] { return beginFile(name, 1, 1); }, kFileWorldTicks, nullptr},
                       BENCH_WORLDS_DIR);
  }
}

// A corpus input is a simulation file, optionally followed by "\0SPC" and the species file of slot 0, and
// again for slot 1, written under the names the simulation gives them (as the fuzz target takes it).
std::vector<std::string> splitInput(const std::string& bytes) {
  const std::string marker("\0SPC", 4);
  std::vector<std::string> parts;
  size_t from = 0;
  for (size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, from)) {
    parts.push_back(bytes.substr(from, at - from));
    from = at + marker.size();
  }
  parts.push_back(bytes.substr(from));
  return parts;
}

void writeFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// The species file name of a slot when it is a plain one, else "".
std::string speciesFileName(const char* slot) {
  char field[kNameSize] = {};
  if (slot[0] != 0) {
    std::strncpy(field, slot + 1, kNameSize - 1);
  }
  const std::string name = field;
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
  return plain ? name + ".SPC" : "";
}

TEST(EngineHarness, TheFuzzCorpusSimulationsRunAlikeOnBothEngines) {
  char folderName[] = "/tmp/zoa-harness-XXXXXX";
  ASSERT_NE(mkdtemp(folderName), nullptr);
  const std::string folder = folderName;
  std::vector<fs::path> all;
  for (const auto& entry : fs::directory_iterator(FUZZ_SIMULATIONS_DIR)) {
    all.push_back(entry.path());
  }
  std::sort(all.begin(), all.end());
  std::vector<fs::path> inputs;
  for (size_t i = 0; i < all.size(); i += kFuzzInputsApart) {
    inputs.push_back(all[i]);
  }
  ASSERT_FALSE(inputs.empty());
  int began = 0;
  for (const fs::path& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::vector<std::string> parts = splitInput(bytes);
    fs::remove_all(folder);
    fs::create_directory(folder);
    writeFile(folder + "/FUZZ.ZOA", parts[0]);
    // The species files go in once the simulation file is read: their names come from it.
    const auto begin = [&] {
      setSimulationDefaults();
      for (Species& species : speciesTable) {
        setSpeciesDefaults(species);
      }
      allocatePool();
      resetEnvironment();
      std::snprintf(simulation.name, sizeof simulation.name, "FUZZ");
      if (loadSimulation(simulation) != 0) {
        return false;
      }
      for (int slot = 0; slot < kActiveSlots && slot + 1 < static_cast<int>(parts.size()); slot++) {
        const std::string name = speciesFileName(simulation.speciesSlots[slot]);
        if (!name.empty()) {
          writeFile(folder + "/" + name, parts[static_cast<size_t>(slot) + 1]);
        }
      }
      resetEnvironment();
      loadSimulationSpecies();
      explodingDeath = 1;
      effectsOn = 0;
      return startSimulation(0x80000u) == 0;
    };
    const fs::path before = fs::current_path();
    fs::current_path(folder);
    setSampleDirectory(nullptr);
    const harness::Verdict verdict = harness::compareEngines(
        {"fuzz corpus " + input.filename().string(), begin, kFuzzWorldTicks, nullptr});
    fs::current_path(before);
    EXPECT_TRUE(verdict.agree) << verdict.what << " (found after " << verdict.seconds << " s)";
    began += verdict.began;
  }
  fs::remove_all(folder);
  std::printf("%d of %zu corpus simulations began and ran alike\n", began, inputs.size());
  // The corpus must hold worlds that run, or the comparison means nothing.
  EXPECT_GT(began, static_cast<int>(inputs.size()) / 2);
}

// A valid configuration from a seed: every setting and species gene anywhere in the range the program's
// panels and editor allow, both slots or one of them active.
void randomConfiguration(uint32_t seed) {
  std::mt19937 generator(seed);
  const auto pick = [&generator](int low, int high) {
    return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(generator));
  };
  setSimulationDefaults();
  WorldSettings& s = simulation.settings;
  s.plantFoodEnergy = pick(0, 9999);
  s.plantSproutRate = pick(0, 100);
  s.plantMaxPop = pick(0, 100);
  s.plantLifeSpan = pick(1, 9999);
  s.plantPattern = pick(0, 2);
  s.maxTotalPop = pick(1, 500);
  s.animalFoodEnergy = pick(0, 9999);
  s.initialEnergy = pick(1, 9999);
  s.spawnCost = pick(0, 9999);
  s.randomOn = 0;
  s.randomSeed = pick(0, 9999);
  // Most runs start crowded, some sparse.
  const int active = pick(0, 3) == 0 ? 1 : 2;
  s.initialPop = pick(0, s.maxTotalPop / active);
  if (active == 1) {
    simulation.speciesSlots[pick(0, 1)][0] = 'N';
  }
  for (int slot = 0; slot < kSpeciesSlots; slot++) {
    Species& species = speciesTable[slot];
    setSpeciesDefaults(species);
    for (int16_t& gene : species.actionGenes) {
      gene = pick(0, 15);
    }
    species.metabolism = pick(1, 100);
    species.spawnThreshold = pick(1, 250);
    species.geneMutationRate = pick(0, 100);
    species.metabolismMutationRate = pick(0, 100);
    species.thresholdMutationRate = pick(0, 100);
  }
  explodingDeath = pick(0, 1);
  effectsOn = 0;
}

TEST(EngineHarness, RandomValidConfigurationsRunAlikeOnBothEngines) {
  int crowded = 0;
  for (uint32_t seed = 1; seed <= kRandomWorlds; seed++) {
    const auto begin = [seed] {
      randomConfiguration(seed);
      allocatePool();
      resetEnvironment();
      return startSimulation(0) == 0;
    };
    const harness::Verdict verdict =
        harness::compareEngines({"random configuration " + std::to_string(seed), begin, kRandomWorldTicks,
                                 [&crowded](int t) { crowded += t == 100 && environment.population > 300; }});
    EXPECT_TRUE(verdict.agree) << verdict.what << " (found after " << verdict.seconds << " s)";
  }
  // Some of them must get crowded for the comparison to reach full census lists.
  EXPECT_GT(crowded, 0);
}

}  // namespace

// The sample simulations: each is loaded as the command-line start loads it, run with its seed for as long
// as its lab notes say, and must do what the notes promise; each file is exactly what the program writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "persist/file_names.h"
#include "persist/simulation_file.h"
#include "persist/species_file.h"
#include "sim/run.h"
#include "sim/services.h"
#include "sim/world.h"

namespace {

std::vector<std::string> messages;
int hunts = 0;

void recordMessage(const char* text) {
  messages.emplace_back(text);
}
void countEffect(int effect) {
  if (effect == eatMeatEffect) {
    hunts++;
  }
}

// Start-up, then the load of NAME as `zoatrix NAME` does it, then Begin. Returns -1 when anything failed.
int beginSample(const char* name) {
  messages.clear();
  hunts = 0;
  EngineServices services = {};
  services.showMessage = recordMessage;
  services.playEffect = countEffect;
  setEngineServices(services);
  setSampleDirectory(ZOA_SAMPLES_DIR);
  setSimulationDefaults();
  allocatePool();
  resetEnvironment();
  loadSimulationSpecies();
  autoStop = 0;
  explodingDeath = 1;
  effectsOn = 1;  // the effects are counted: an EATMEAT is a hunt
  std::snprintf(simulation.name, kNameSize, "%s", name);
  if (loadSimulation(simulation) != 0) {
    return -1;
  }
  resetEnvironment();
  loadSimulationSpecies();
  return startSimulation(0);
}

void runTo(uint32_t tick) {
  while (environment.time < tick) {
    advanceTick();
  }
}

// The tick after which one of the two species has no animals left, or 0 when both live until `limit`.
uint32_t runUntilOneDiesOut(uint32_t limit) {
  while (environment.time < limit) {
    advanceTick();
    if (environment.speciesCount[0] == 0 || environment.speciesCount[1] == 0) {
      return environment.time;
    }
  }
  return 0;
}

template <typename F>
void forEachAnimal(F f) {
  for (auto& row : environment.cells) {
    for (WorldObject* cell : row) {
      for (WorldObject* o = cell; o != nullptr; o = o->next) {
        if (o->speciesIndex < kPlantIndex) {
          f(*o);
        }
      }
    }
  }
}

double meanMetabolism(int slot) {
  long sum = 0;
  int n = 0;
  forEachAnimal([&](const WorldObject& a) {
    if (a.speciesIndex == slot) {
      sum += a.metabolism;
      n++;
    }
  });
  return n == 0 ? 0.0 : static_cast<double>(sum) / n;
}

std::string geneKey(const WorldObject& a) {
  return std::string(reinterpret_cast<const char*>(a.genes), kGeneCount);
}

int distinctGeneSets(int slot) {
  std::vector<std::string> seen;
  forEachAnimal([&](const WorldObject& a) {
    if (a.speciesIndex != slot) {
      return;
    }
    std::string key = geneKey(a);
    for (const std::string& s : seen) {
      if (s == key) {
        return;
      }
    }
    seen.push_back(key);
  });
  return static_cast<int>(seen.size());
}

// Animals of the slot whose genes, metabolism and threshold are still those of its species record.
int unchangedAnimals(int slot) {
  const Species& sp = speciesTable[slot];
  int n = 0;
  forEachAnimal([&](const WorldObject& a) {
    if (a.speciesIndex != slot || a.metabolism != sp.metabolism || a.spawnThreshold != sp.spawnThreshold) {
      return;
    }
    for (int k = 0; k < kGeneCount; k++) {
      if (a.genes[k] != sp.actionGenes[k]) {
        return;
      }
    }
    n++;
  });
  return n;
}

// --- What each sample's notes promise ---------------------------------------------------------------

// DEMO: the nibblers multiply first, the hunters lead near time 800, the last nibbler is caught a little
// after 2100 (so the demonstration stops by itself within 1500..6000 ticks).
void checkDemo() {
  runTo(500);
  EXPECT_GT(environment.speciesCount[1], 2 * 15) << "the nibblers multiply first";
  EXPECT_GT(environment.speciesCount[1], environment.speciesCount[0]);
  uint32_t lead = 0;
  while (lead == 0 && environment.time < 1500) {
    advanceTick();
    if (environment.speciesCount[0] > environment.speciesCount[1]) {
      lead = environment.time;
    }
  }
  EXPECT_GE(lead, 700u) << "the packs take the lead near time 800";
  EXPECT_LE(lead, 900u);
  runTo(1000);
  EXPECT_GT(environment.speciesCount[0], environment.speciesCount[1]);
  uint32_t end = runUntilOneDiesOut(6000);
  EXPECT_GE(end, 2100u);
  EXPECT_LE(end, 2300u);
  EXPECT_EQ(environment.speciesCount[1], 0) << "the nibblers are the ones that die out";
  EXPECT_GT(environment.speciesCount[0], 0);
  EXPECT_GT(hunts, 100);
}

// GRAZING: about 130 at 1000, about 250 at 4000, metabolism from 80 to below 40.
void checkGrazing() {
  runTo(1000);
  int early = environment.population;
  double earlyMetabolism = meanMetabolism(0);
  EXPECT_GE(early, 100);
  EXPECT_LE(early, 160);
  runTo(4000);
  EXPECT_GE(environment.population, 220);
  EXPECT_GT(environment.population, early + 80);
  EXPECT_GT(earlyMetabolism, 65.0);
  EXPECT_LT(meanMetabolism(0), 40.0);
}

// TWINS: the clones stay exact copies and are gone before 3000; the mutants keep growing.
void checkTwins() {
  runTo(1000);
  EXPECT_EQ(unchangedAnimals(1), environment.speciesCount[1]) << "clones never change";
  EXPECT_LT(unchangedAnimals(0), environment.speciesCount[0]) << "mutants vary";
  uint32_t end = runUntilOneDiesOut(3000);
  EXPECT_GT(end, 0u);
  EXPECT_EQ(environment.speciesCount[1], 0);
  int mutants = environment.speciesCount[0];
  runTo(4000);
  EXPECT_GT(environment.speciesCount[0], mutants);
  EXPECT_LT(meanMetabolism(0), 70.0) << "thriftier metabolisms";
}

// CRITMASS: below 200 by 1000, around 200 from 2000 on; a start of 10 grows to the same level.
void checkCriticalMass() {
  runTo(1000);
  EXPECT_LT(environment.population, 200);
  for (uint32_t t = 2000; t <= 4000; t += 250) {
    runTo(t);
    EXPECT_GE(environment.population, 170) << "time " << t;
    EXPECT_LE(environment.population, 235) << "time " << t;
  }
  simulation.settings.initialPop = 10;
  ASSERT_EQ(startSimulation(0), 0);
  for (uint32_t t = 2000; t <= 4000; t += 500) {
    runTo(t);
    EXPECT_GE(environment.population, 170) << "from 10, time " << t;
    EXPECT_LE(environment.population, 235) << "from 10, time " << t;
  }
}

// PATTERNS: more than half the settlers on the two patches at 1000; hunts; both alive at 3000.
void checkPatterns() {
  runTo(1000);
  int settlers = 0;
  int onPatches = 0;
  forEachAnimal([&](const WorldObject& a) {
    if (a.speciesIndex != 1) {
      return;
    }
    settlers++;
    // The sprouting squares (x 53..83 or 189..219, y 65..95) and the action radius around them.
    if (a.y >= 57 && a.y <= 103 && ((a.x >= 45 && a.x <= 91) || (a.x >= 181 && a.x <= 227))) {
      onPatches++;
    }
  });
  EXPECT_GT(2 * onPatches, settlers);
  EXPECT_GT(hunts, 50);
  EXPECT_EQ(runUntilOneDiesOut(3000), 0u);
  EXPECT_GT(environment.speciesCount[0], 0);
  EXPECT_GT(environment.speciesCount[1], 0);
}

// VARIETY: one gene set at the start; over 150 at 1000, fewer than ten animals with the starting genes.
void checkVariety() {
  EXPECT_EQ(distinctGeneSets(0), 1);
  runTo(1000);
  EXPECT_GT(distinctGeneSets(0), 150);
  EXPECT_LT(unchangedAnimals(0), 10);
}

// META: the evolved VETERAN beats its ancestor; ROOKIE dies out a little after time 2300.
void checkMeta() {
  uint32_t end = runUntilOneDiesOut(6000);
  EXPECT_GE(end, 2300u);
  EXPECT_LE(end, 2500u);
  EXPECT_EQ(environment.speciesCount[1], 0) << "ROOKIE dies out";
  EXPECT_GT(environment.speciesCount[0], 100);
}

struct SampleCase {
  const char* name;
  int seed;
  void (*check)();
};

// Names the case in test listings.
void PrintTo(const SampleCase& c, std::ostream* os) {
  *os << c.name << " seed " << c.seed;
}

const SampleCase kSamples[] = {
    {"DEMO", 327, checkDemo},       {"GRAZING", 1, checkGrazing},
    {"TWINS", 2, checkTwins},       {"CRITMASS", 1, checkCriticalMass},
    {"PATTERNS", 1, checkPatterns}, {"VARIETY", 1, checkVariety},
    {"META", 1, checkMeta},
};

class SampleTest : public ::testing::TestWithParam<SampleCase> {
 protected:
  void TearDown() override {
    releasePool();
    setSampleDirectory(nullptr);
    resetEngineServices();
  }
};

TEST_P(SampleTest, DoesWhatItsNotesSay) {
  const SampleCase& c = GetParam();
  ASSERT_EQ(beginSample(c.name), 0);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(simulation.settings.randomOn, 0);
  EXPECT_EQ(simulation.settings.randomSeed, c.seed);
  EXPECT_NE(simulation.labNotes[0][0], 0);
  c.check();
}

// Loads the sample and saves it into a scratch directory: the saved files equal the shipped ones byte for
// byte (46 and 8 CR LF lines, notes within 59 characters, upper-case names).
TEST_P(SampleTest, IsWhatTheProgramWrites) {
  const SampleCase& c = GetParam();
  ASSERT_EQ(beginSample(c.name), 0);
  char scratch[] = "/tmp/zoa_samples_XXXXXX";
  ASSERT_NE(mkdtemp(scratch), nullptr);
  char here[1024];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(scratch), 0);
  saveSimulationSpecies();
  EXPECT_EQ(saveSimulation(simulation), 0);
  ASSERT_EQ(chdir(here), 0);
  auto slurp = [](const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
      char buffer[4096];
      size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        text.append(buffer, n);
      }
      std::fclose(f);
    }
    return text;
  };
  std::vector<std::string> files = {std::string(c.name) + ".ZOA"};
  for (int slot = 0; slot < kActiveSlots; slot++) {
    if (speciesTable[slot].speciesName[0] != 0) {
      files.push_back(std::string(speciesTable[slot].speciesName) + ".SPC");
    }
  }
  for (const std::string& f : files) {
    std::string shipped = slurp(std::string(ZOA_SAMPLES_DIR) + "/" + f);
    EXPECT_FALSE(shipped.empty()) << f;
    EXPECT_EQ(slurp(std::string(scratch) + "/" + f), shipped) << f;
    std::remove((std::string(scratch) + "/" + f).c_str());
  }
  rmdir(scratch);
  EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleTest, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace

// Tests of zoalab's experiments: the statistics against values worked out by hand, the option parser, the
// band rule, and the runs file read back (and refused when damaged).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/zoalab/bands_plot.h"
#include "tools/zoalab/experiment_files.h"
#include "tools/zoalab/experiment_options.h"
#include "tools/zoalab/experiment_stats.h"

namespace {

// Worked example for 5/10: p = 0.5, z^2 = 3.8416 and d = 1.38416, so the centre is 0.69208 /
// 1.38416 = 0.5 and the half width is 1.96 x sqrt(0.025 + 0.009604) / 1.38416, about 0.2634,
// giving 0.2366 to 0.7634. For 0/10 the centre and the half width are both about 0.1388, so the
// low end lands on 0.
TEST(ExperimentStats, WilsonIntervalsMatchTheHandWorkedTable) {
  // p = k/n, d = 1 + z^2/n, centre (p + z^2/2n)/d, half width z sqrt(p(1-p)/n + z^2/4n^2)/d, z = 1.96.
  struct Case {
    int k, n;
    // Bounds are rounded to four places, and the 0.00005 tolerance below is half of that last
    // place, so only the rounding may differ.
    double low, high;
  } cases[] = {{0, 10, 0.0, 0.2775},   {5, 10, 0.2366, 0.7634},   {10, 10, 0.7225, 1.0},
               {1, 4, 0.0456, 0.6994}, {39, 200, 0.1461, 0.2554}, {0, 1, 0.0, 0.7935}};
  for (const Case& c : cases) {
    ShareInterval ci = wilsonInterval(c.k, c.n);
    EXPECT_NEAR(ci.low, c.low, 0.00005) << c.k << "/" << c.n;
    EXPECT_NEAR(ci.high, c.high, 0.00005) << c.k << "/" << c.n;
  }
}

// The rank counts from 1. 50 % of 5 is 2.5, rounded up to 3, and 90 % of 7 is 6.3, rounded up to
// 7; the 0 % case shows the rank never drops below 1, and 100 % gives n itself.
TEST(ExperimentStats, QuantileRankIsTheCeilingOfQTimesN) {
  struct Case {
    int percent, n, rank;
  } cases[] = {{50, 4, 2}, {50, 5, 3}, {25, 4, 1}, {75, 4, 3},  {25, 200, 50},
               {10, 7, 1}, {90, 7, 7}, {0, 5, 1},  {100, 5, 5}, {50, 1, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(quantileRank(c.percent, c.n), c.rank) << c.percent << " % of " << c.n;
  }
}

// Each run adds one value: its extinction tick if the species died out, or a lower bound if its
// run stopped first, so n is the number of events plus the number censored. For {100, 200} with 50
// censored, n = 3: rank 1 is the censored run (above 50) or 100, rank 2 lies in [100, 200], and
// rank 3 is at least 200.
TEST(ExperimentStats, CensoredQuantilesGiveTheRangeEveryLaterExtinctionAllows) {
  struct Case {
    std::vector<int64_t> events;
    std::vector<int64_t> censored;
    int percent;
    const char* text;
  } cases[] = {
      {{40, 10, 30, 20}, {}, 25, "10"},
      {{40, 10, 30, 20}, {}, 50, "20"},
      {{40, 10, 30, 20}, {}, 75, "30"},
      // Died out at 100 and 200; alive at 50 when its run stopped: the second of three lies in [100, 200].
      {{100, 200}, {50}, 50, ">=100 <=200"},
      {{100, 200}, {50}, 25, ">50 <=100"},
      {{100, 200}, {50}, 75, ">=200"},
      // A run censored after every extinction does not move the lower quantiles.
      {{100, 200}, {500}, 50, "200"},
      {{300}, {500, 500}, 50, ">500"},
      {{}, {500, 500, 500}, 25, ">500"},
      // A run censored at the tick of an extinction dies out after it.
      {{100}, {100}, 50, "100"},
      {{100}, {100}, 75, ">100"},
  };
  for (const Case& c : cases) {
    // The expected values are the formatted text, so each case checks the quantile and its wording
    // together: a plain number when it is exact, and '>', '>=' or '<=' bounds when it is not.
    EXPECT_EQ(formatCensoredQuantile(censoredQuantile(c.events, c.censored, c.percent)), c.text)
        << c.percent << " %, " << c.events.size() << " events, " << c.censored.size() << " censored";
  }
}

// Puts the program name in front as argv[0]. The parser's message goes into a 400-byte buffer that
// starts empty and is copied out whether or not parsing failed.
int parse(std::vector<const char*> args, ExperimentOptions* options, std::string* error) {
  args.insert(args.begin(), "zoalab");
  char text[400] = "";
  int result = parseExperimentOptions(static_cast<int>(args.size()), args.data(), options, text, sizeof text);
  *error = text;
  return result;
}

// One object is reused by every parse in this file. The last check of the next test expects
// '--every 1' after an earlier parse gave '--every 5', so it relies on each parse setting the
// setup afresh.
ExperimentOptions options;

TEST(ExperimentOptions, ReadsAnExperimentAndAMerge) {
  std::string error;
  // A lower-case name and an inclusive seed range. The checks expect the setup name upper-cased
  // while simulationName keeps the name as typed, the range split into seeds 3 and 14, and '2/3'
  // read as shard index 2 of count 3.
  ASSERT_EQ(parse({"demo",           "--seeds", "3-14",        "--until-extinct",
                   "--ticks",        "500",     "--every",     "5",
                   "--jobs",         "3",       "--shard",     "2/3",
                   "--runs",         "r.csv",   "--summary",   "s.txt",
                   "--plot-bands",   "b.svg",   "--genotypes", "g.csv",
                   "--no-explosions"},
                  &options, &error),
            0)
      << error;
  EXPECT_STREQ(options.setup.name, "DEMO");
  EXPECT_STREQ(options.simulationName, "demo");
  EXPECT_EQ(options.setup.firstSeed, 3);
  EXPECT_EQ(options.setup.lastSeed, 14);
  EXPECT_EQ(options.setup.ticks, 500u);
  EXPECT_EQ(options.setup.every, 5u);
  EXPECT_EQ(options.setup.untilExtinct, 1);
  EXPECT_EQ(options.setup.noExplosions, 1);
  EXPECT_EQ(options.jobs, 3);
  EXPECT_EQ(options.shardIndex, 2);
  EXPECT_EQ(options.shardCount, 3);
  EXPECT_STREQ(options.genotypesPath, "g.csv");

  // merge takes its runs files as positional arguments, kept in order in inputs.
  ASSERT_EQ(parse({"merge", "a.csv", "b.csv", "--summary", "s.txt"}, &options, &error), 0) << error;
  EXPECT_EQ(options.merge, 1);
  ASSERT_EQ(options.inputs.size(), 2u);
  EXPECT_STREQ(options.inputs[1], "b.csv");

  char line[400];
  parse({"DEMO", "--seeds", "0-9", "--ticks", "7", "--runs", "r.csv"}, &options, &error);
  // The rebuilt line names the upper-cased simulation, the seeds, the ticks and every (its default
  // of 1 is shown). It leaves out output options such as --runs.
  formatExperimentLine(options.setup, line, sizeof line);
  EXPECT_STREQ(line, "zoalab DEMO --seeds 0-9 --ticks 7 --every 1");
}

TEST(ExperimentOptions, RefusesWrongCommandLines) {
  struct Case {
    std::vector<const char*> args;
    const char* message;
  } cases[] = {
      {{"DEMO", "--seeds", "9-3", "--runs", "r.csv"}, "bad value for --seeds: '9-3'"},
      {{"DEMO", "--seeds", "0-32768", "--runs", "r.csv"}, "bad value for --seeds"},
      {{"DEMO", "--seeds", "5", "--runs", "r.csv"}, "bad value for --seeds"},
      {{"DEMO", "--seeds", "-5", "--runs", "r.csv"}, "bad value for --seeds"},
      {{"DEMO", "--seeds", "1-2", "--shard", "3/2", "--runs", "r.csv"}, "bad value for --shard: '3/2'"},
      {{"DEMO", "--seeds", "1-2", "--shard", "0/2", "--runs", "r.csv"}, "bad value for --shard"},
      {{"DEMO", "--seeds", "1-2", "--jobs", "0", "--runs", "r.csv"}, "bad value for --jobs"},
      {{"DEMO", "--seeds", "1-2"}, "needs --runs"},
      {{"DEMO", "--seeds", "1-2", "--runs", "r.csv", "--seed", "4"}, "--seed is for a single run"},
      {{"DEMO", "--seeds", "1-2", "--runs", "r.csv", "--every", "0"}, "bad value for --every"},
      {{"--seeds", "1-2", "--runs", "r.csv"}, "no simulation name"},
      {{"merge", "--summary", "s.txt"}, "needs the runs files"},
      {{"merge", "a.csv"}, "needs --runs, --summary or --plot-bands"},
      {{"merge", "a.csv", "--summary", "s.txt", "--jobs", "2"}, "not for zoalab merge"},
  };
  for (const Case& c : cases) {
    std::string error;
    // Each wrong line must fail with -1 and a message that contains the case's text. Since '2/3'
    // was accepted above, the refused '0/2' and '3/2' show that a shard index runs from 1 up to
    // the count.
    EXPECT_EQ(parse(c.args, &options, &error), -1) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Builds a run whose peaks are both 20. A species with a final count above zero gets metabolism
// 4567 and one gene set; a dead one gets -1 and none. An extinction tick of -1 means the species
// did not die out.
RunRecord record(int seed, uint32_t ticks, int64_t extinct0, int64_t extinct1, int final0, int final1) {
  RunRecord r = {};
  r.seed = seed;
  r.ticks = ticks;
  r.extinct[0] = extinct0;
  r.extinct[1] = extinct1;
  r.finalCount[0] = final0;
  r.finalCount[1] = final1;
  r.peak[0] = r.peak[1] = 20;
  for (int s = 0; s < 2; s++) {
    r.metabolism[s] = r.finalCount[s] > 0 ? 4567 : -1;
    r.geneSets[s] = r.finalCount[s] > 0 ? 1 : 0;
  }
  return r;
}

TEST(ExperimentBands, ADeadSpeciesCountsZeroAndAPercentileIsDrawnOnlyWhereTheUnknownCannotMoveIt) {
  // Three runs sampled every tick: the first runs to 3; the second stops at 1 with species 0 dead; the
  // third stops at 1 with species 1 dead, so its species 0 and plants are unknown afterwards.
  std::vector<RunRecord> records = {record(1, 3, -1, -1, 7, 8), record(2, 1, 1, -1, 0, 9),
                                    record(3, 1, -1, 1, 9, 0)};
  // One vector per run. In each sample the pair holds the two species counts and the last number
  // is what series 2 reads. Runs 2 and 3 have only two samples, so index 2 lies past their ends.
  std::vector<std::vector<PopSample>> samples = {{{{5, 5}, 1}, {{6, 6}, 2}, {{6, 7}, 3}, {{7, 8}, 4}},
                                                 {{{5, 5}, 1}, {{0, 9}, 2}},
                                                 {{{5, 5}, 1}, {{9, 0}, 2}}};
  struct Case {
    int series;
    size_t j;
    int known;
    int p10, exact10, median, exactMedian, p90, exact90;
  } cases[] = {
      {0, 1, 3, 0, 1, 6, 1, 9, 1},  // every run still going: 0, 6, 9
      // Known 0 (dead) and 6, one unknown: the lowest is 0 whatever it is, the median 0 or 6, the top open.
      {0, 2, 2, 0, 1, 6, 0, 0, 0},
      {1, 3, 2, 0, 1, 8, 0, 0, 0},  // known 0 (dead) and 8
      {2, 2, 1, 3, 0, 0, 0, 0, 0},  // plants: only the first run's 3 is known
  };
  // At j = 1 the runs give 0, 6 and 9, and with n = 3 the 10 %, 50 % and 90 % ranks 1, 2 and 3
  // pick 0, 6 and 9. At j = 2 for series 0 the unknown value could sit anywhere, so only rank 1
  // stays 0 whatever it is.
  for (const Case& c : cases) {
    BandPoint b = bandAt(records, samples, c.series, c.j);
    SCOPED_TRACE(testing::Message() << "series " << c.series << " at " << c.j);
    EXPECT_EQ(b.known, c.known);
    EXPECT_EQ(b.exact10, c.exact10);
    EXPECT_EQ(b.exactMedian, c.exactMedian);
    EXPECT_EQ(b.exact90, c.exact90);
    // A value is compared only where its exact flag is set; elsewhere the percentile is not drawn
    // and its number is left unchecked.
    if (c.exact10) {
      EXPECT_EQ(b.p10, c.p10);
    }
    if (c.exactMedian) {
      EXPECT_EQ(b.median, c.median);
    }
    if (c.exact90) {
      EXPECT_EQ(b.p90, c.p90);
    }
  }
}

std::string scratch(const char* name) {
  return testing::TempDir() + name;
}

void writeText(const std::string& path, const std::string& text) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

TEST(ExperimentFiles, ARunsFileReadsBackAndADamagedOneIsRefusedWithItsLine) {
  ExperimentSetup setup = {};
  std::snprintf(setup.name, sizeof setup.name, "DEMO");
  setup.firstSeed = 4;
  setup.lastSeed = 6;
  setup.ticks = 50;
  setup.untilExtinct = 1;
  setup.every = 1;
  std::snprintf(setup.speciesName[0], kSpeciesNameText, "HUNTERS");
  std::vector<RunRecord> records = {record(4, 50, -1, -1, 7, 8), record(5, 30, 30, -1, 0, 9),
                                    record(6, 12, -1, 12, 3, 0)};
  std::string head = scratch("head.csv");
  std::FILE* f = std::fopen(head.c_str(), "w");
  ASSERT_NE(f, nullptr);
  // Shard 2 of 3 is written into the head and must come back as shardIndex and shardCount.
  writeFileHead(f, setup, 2, 3, kRunsColumns);
  std::fclose(f);
  std::string text;
  {
    std::FILE* in = std::fopen(head.c_str(), "rb");
    // The head is read back in one read of up to 1024 bytes and then reused as the start of every
    // file written below.
    char buffer[1024];
    size_t n = std::fread(buffer, 1, sizeof buffer, in);
    std::fclose(in);
    text.assign(buffer, n);
  }
  std::string rows;
  for (const RunRecord& r : records) {
    appendRunRow(&rows, r);
  }
  // Row fields are: seed, ticks, how the run ended ('limit', or 'died' with the species index),
  // the two extinction ticks (empty for -1), the final counts, the peaks, the metabolisms (4567
  // shown as 45.67, and -1 left empty) and the gene sets.
  EXPECT_EQ(rows,
            "4,50,limit,,,7,8,20,20,45.67,45.67,1,1\n"
            "5,30,died0,30,,0,9,20,20,,45.67,0,1\n"
            "6,12,died1,,12,3,0,20,20,45.67,,1,0\n");
  std::string path = scratch("runs.csv");
  writeText(path, text + rows);
  ExperimentData data;
  std::string error;
  ASSERT_EQ(readRunsFile(path.c_str(), &data, &error), 0) << error;
  EXPECT_TRUE(sameSetup(data.setup, setup));
  EXPECT_EQ(data.shardIndex, 2);
  EXPECT_EQ(data.shardCount, 3);
  ASSERT_EQ(data.records.size(), 3u);
  std::string again;
  for (const RunRecord& r : data.records) {
    appendRunRow(&again, r);
  }
  // Writing the rows that were read must give the same text, so no field is lost or reformatted on
  // the way through.
  EXPECT_EQ(again, rows);

  struct Damage {
    const char* text;
    const char* message;
  } damages[] = {
      {"4,50,limit,,,7,8,20,20,45.67,45.67,1\n", "line 6: damaged row"},
      {"4,50,died0,,,7,8,20,20,45.67,45.67,1,1\n", "line 6: damaged row"},  // end disagrees
      {"4,40,limit,,,7,8,20,20,45.67,45.67,1,1\n", "line 6: damaged row"},  // stopped early, no death
      {"4,50,limit,,,7,8,20,20,45.6,45.67,1,1\n", "line 6: damaged row"},   // metabolism
      {"9,50,limit,,,7,8,20,20,45.67,45.67,1,1\n", "line 6: damaged row"},  // seed out of range
      {"5,30,died0,31,,0,9,20,20,,45.67,0,1\n", "line 6: damaged row"},     // dies after it stopped
      {"5,30,died0,30,,0,9,20,20,,45.67,0,1\n4,50,limit,,,7,8,20,20,45.67,45.67,1,1\n", "line 7: the seeds"},
  };
  for (const Damage& d : damages) {
    writeText(path, text + d.text);
    EXPECT_EQ(readRunsFile(path.c_str(), &data, &error), -1) << d.text;
    EXPECT_NE(error.find(d.message), std::string::npos) << error;
  }
  // A file without the experiment head is refused at its first line. A head cut in half and a
  // missing file are refused as well.
  writeText(path, "seed,ticks\n1,2\n");
  EXPECT_EQ(readRunsFile(path.c_str(), &data, &error), -1);
  EXPECT_NE(error.find("line 1: not an experiment file"), std::string::npos) << error;
  writeText(path, text.substr(0, text.size() / 2));
  EXPECT_EQ(readRunsFile(path.c_str(), &data, &error), -1);
  EXPECT_EQ(readRunsFile(scratch("none.csv").c_str(), &data, &error), -1);
  EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

}  // namespace

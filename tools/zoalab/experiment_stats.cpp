// Statistics of an experiment over seeds: Wilson intervals, quantiles (also of censored extinction ticks)
// and the summary text.
#include "tools/zoalab/experiment_stats.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>

namespace {

// Squared in wilsonInterval (about 3.8415); a 95 % two-sided interval leaves 2.5 % beyond it in
// each tail.
constexpr double kZ = 1.959963984540054;  // the 97.5th percentile of the normal distribution

// One run's extinction tick (censored 0) or its stop tick while still alive (censored 1). Sorting
// by value and then by the flag puts an extinction at 100 before a run censored at 100, so each
// rank in the merged list is the smallest extinction tick that rank can have.
struct Item {
  int64_t value;
  int censored;  // a censored run at c dies out after c, so it sorts after an extinction at c
  bool operator<(const Item& other) const {
    return value != other.value ? value < other.value : censored < other.censored;
  }
};

double percentOf(int part, int whole) {
  return whole > 0 ? 100.0 * part / whole : 0.0;
}

void writeShare(std::FILE* out, const char* label, int part, int whole) {
  ShareInterval ci = wilsonInterval(part, whole);
  std::fprintf(out, "  %-9s %5d of %5d runs  %5.1f %%   95 %% interval %5.1f %% to %5.1f %%\n", label, part,
               whole, percentOf(part, whole), 100.0 * ci.low, 100.0 * ci.high);
}

const char* nameOr(const char* name) {
  return name[0] != 0 ? name : "(unnamed)";
}

// Reports slot s over the runs in which its peak was positive: the survival share, the winning
// share and the quartiles of its extinction tick.
void writeSpecies(std::FILE* out, const ExperimentSetup& setup, const std::vector<RunRecord>& records,
                  int s) {
  int other = 1 - s;
  int present = 0;
  int survived = 0;
  int contests = 0;
  int won = 0;
  std::vector<int64_t> events;
  std::vector<int64_t> censored;
  for (const RunRecord& r : records) {
    if (r.peak[s] == 0) {
      continue;
    }
    present++;
    if (r.extinct[s] < 0) {
      survived++;
      // The stop tick is the last tick the species is known to be alive, so the run counts as
      // censored there.
      censored.push_back(r.ticks);
    } else {
      events.push_back(r.extinct[s]);
    }
    // Some cases: s dying at 500 after the other slot died at 400 is a win. Both dying at 400 is a
    // draw and not a win. The other slot never dying out is no win.
    if (r.peak[other] > 0) {
      contests++;
      // Winning is outliving the other species: alive at the tick it died out.
      won += r.extinct[other] >= 0 && (r.extinct[s] < 0 || r.extinct[s] > r.extinct[other]) ? 1 : 0;
    }
  }
  std::fprintf(out, "species %d %s: present at the start of %d of %zu runs\n", s,
               nameOr(setup.speciesName[s]), present, records.size());
  // The shares and quartiles are skipped here, so wilsonInterval never gets n 0 and
  // censoredQuantile always gets at least one tick.
  if (present == 0) {
    std::fprintf(out, "\n");
    return;
  }
  writeShare(out, "survived", survived, present);
  if (contests > 0) {
    writeShare(out, "won", won, contests);
  } else {
    std::fprintf(out, "  won       (no run began with both species)\n");
  }
  std::fprintf(out, "  extinction tick: died out in %zu runs, %zu censored (alive when their run stopped)\n",
               events.size(), censored.size());
  std::fprintf(out, "    25 %%: %s   median: %s   75 %%: %s\n\n",
               formatCensoredQuantile(censoredQuantile(events, censored, 25)).c_str(),
               formatCensoredQuantile(censoredQuantile(events, censored, 50)).c_str(),
               formatCensoredQuantile(censoredQuantile(events, censored, 75)).c_str());
}

}  // namespace

// The centre is (p + z²/2n) / (1 + z²/n), and the half-width is z·sqrt(p(1-p)/n + z²/4n²) over the
// same divisor. For 3 of 10 the divisor is 1.384, the centre 0.356 and the half-width 0.248, so
// the interval runs from 0.108 to 0.603.
ShareInterval wilsonInterval(int successes, int n) {
  double p = static_cast<double>(successes) / n;
  double z2 = kZ * kZ;
  double denominator = 1 + z2 / n;
  double centre = (p + z2 / (2.0 * n)) / denominator;
  double half = kZ * std::sqrt(p * (1 - p) / n + z2 / (4.0 * n * n)) / denominator;
  ShareInterval ci = {centre - half, centre + half};
  // At 0 and n the interval touches the end exactly; rounding must not push it past.
  ci.low = successes == 0 ? 0.0 : std::max(0.0, ci.low);
  // For 0 of 10, centre and half-width are both about 0.139, so low lands at zero give or take
  // rounding. high comes out near 0.278.
  ci.high = successes == n ? 1.0 : std::min(1.0, ci.high);
  return ci;
}

// This is the integer ceiling through the added 99, computed in 64 bits. 50 % of 5 gives (250 +
// 99) / 100 = 3, 25 % of 3 gives 1, and 0 % gives 0, which is raised to 1.
int quantileRank(int percent, int n) {
  int rank = static_cast<int>((static_cast<int64_t>(percent) * n + 99) / 100);
  return rank < 1 ? 1 : rank;
}

// Both vectors are taken by value, so sorting them leaves the caller's lists unchanged. For
// example, take events 100 and 300, one run censored at 200, at 50 %: rank 2 of 3 in the merged
// order 100, 200 censored, 300. That gives an open low of 200 and a high of 300, the second event,
// printed as >200 <=300.
CensoredQuantile censoredQuantile(std::vector<int64_t> events, std::vector<int64_t> censored, int percent) {
  std::vector<Item> items;
  for (int64_t e : events) {
    items.push_back(Item{e, 0});
  }
  for (int64_t c : censored) {
    items.push_back(Item{c, 1});
  }
  std::sort(items.begin(), items.end());
  std::sort(events.begin(), events.end());
  int rank = quantileRank(percent, static_cast<int>(items.size()));
  // Lowest possible: every censored run dies out right after its tick. Highest: none of them ever does.
  const Item& lowest = items[static_cast<size_t>(rank - 1)];
  CensoredQuantile q;
  q.low = lowest.value;
  q.lowOpen = lowest.censored;
  // With fewer events than the rank, the censored runs could all live forever, so there is no
  // upper bound. At 75 % in the example above, rank 3 exceeds the two events, which gives >=300.
  q.high = rank <= static_cast<int>(events.size()) ? events[static_cast<size_t>(rank - 1)] : -1;
  return q;
}

std::string formatCensoredQuantile(const CensoredQuantile& q) {
  char text[80];
  // A single number is printed only when low is reached and high equals it.
  if (!q.lowOpen && q.high == q.low) {
    std::snprintf(text, sizeof text, "%" PRId64, q.low);
  } else if (q.high < 0) {
    std::snprintf(text, sizeof text, "%s%" PRId64, q.lowOpen ? ">" : ">=", q.low);
  } else {
    std::snprintf(text, sizeof text, "%s%" PRId64 " <=%" PRId64, q.lowOpen ? ">" : ">=", q.low, q.high);
  }
  return text;
}

void writeSummary(std::FILE* out, const ExperimentSetup& setup, const std::vector<RunRecord>& records) {
  std::fprintf(out, "zoalab experiment: %s, seeds %d-%d (%zu runs), at most %u ticks a run%s%s\n", setup.name,
               setup.firstSeed, setup.lastSeed, records.size(), setup.ticks,
               setup.untilExtinct ? ", stopped when a species died out" : "",
               setup.noExplosions ? ", Exploding Death off" : "");
  // Indexed by two bits, 1 when species 0 died out and 2 when species 1 did. For example, extinct
  // {-1, 300} counts in ends[2].
  int ends[4] = {};
  for (const RunRecord& r : records) {
    ends[(r.extinct[0] >= 0 ? 1 : 0) + (r.extinct[1] >= 0 ? 2 : 0)]++;
  }
  std::fprintf(out,
               "\nhow the runs ended\n"
               "  tick limit, no species died out   %5d\n"
               "  species 0 died out, 1 lived       %5d\n"
               "  species 1 died out, 0 lived       %5d\n"
               "  both died out                     %5d\n\n",
               ends[0], ends[1], ends[2], ends[3]);
  for (int s = 0; s < kExperimentSpecies; s++) {
    writeSpecies(out, setup, records, s);
  }
  std::fprintf(
      out,
      "rules\n"
      "  Only runs in which a species was present at the start count for it. It survived when it was\n"
      "  still alive when its run stopped; it won when it was alive at the tick the other species\n"
      "  died out (both dying out in one tick is a draw; runs without both species at the start do\n"
      "  not count). Intervals are 95 %% Wilson score intervals.\n"
      "  A quantile q of n runs is the ceil(q n)-th smallest extinction tick. A run in which the\n"
      "  species was still alive when it stopped at tick c is censored: it is only known to die out\n"
      "  after c, or never. A quantile that every such later extinction leaves the same is given as\n"
      "  a number; otherwise as the range it must lie in: '>c' (after c), '>=t' (at least t) and\n"
      "  '<=u' (at most u).\n");
}

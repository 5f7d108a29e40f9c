// Statistics of an experiment over seeds: Wilson intervals, quantiles (also of censored extinction ticks)
// and the summary text.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/zoalab/experiment_types.h"

// The 95 % Wilson score interval of a share of successes in n trials (n > 0), as fractions 0..1.
struct ShareInterval {
  double low;
  double high;
};
ShareInterval wilsonInterval(int successes, int n);

// Rank (1-based) of the percent-quantile among n sorted values: ceil(percent * n / 100), at least 1. The
// quantile is that value, the inverse of the empirical distribution function (no interpolation).
int quantileRank(int percent, int n);

// A quantile of extinction ticks where some runs are censored (the species was still alive at tick c when
// its run stopped, so it dies out at some tick after c, or never). The quantile lies between low and high:
// exact when low == high and neither end is open.
struct CensoredQuantile {
  int64_t low;
  int lowOpen;   // 1: the quantile is above low, 0: at least low
  int64_t high;  // -1: no upper bound
};
CensoredQuantile censoredQuantile(std::vector<int64_t> events, std::vector<int64_t> censored, int percent);

// "1234", ">=100 <=200", ">50 <=200", ">=200" or ">50".
std::string formatCensoredQuantile(const CensoredQuantile& q);

// Writes the summary of an experiment's records (ascending seeds) to out.
void writeSummary(std::FILE* out, const ExperimentSetup& setup, const std::vector<RunRecord>& records);

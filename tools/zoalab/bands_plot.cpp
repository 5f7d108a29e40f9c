// The band plot of an experiment: median and 10th-90th percentile band of each population over time.
#include "tools/zoalab/bands_plot.h"

#include <algorithm>
#include <cstdio>

#include "persist/output_file.h"
#include "tools/zoalab/experiment_stats.h"
#include "tools/zoalab/svg_plot.h"

namespace {

constexpr size_t kMaxPoints = 600;  // points a line at most; longer runs are drawn at every n-th sample

int valueOf(const PopSample& s, int series) {
  return series < 2 ? s.species[series] : s.plants;
}

// The sample indexes drawn: all of them, or every stride-th and the last.
std::vector<size_t> drawnIndexes(size_t count) {
  std::vector<size_t> indexes;
  size_t stride = (count + kMaxPoints - 1) / kMaxPoints;
  stride = stride > 0 ? stride : 1;
  for (size_t j = 0; j < count; j += stride) {
    indexes.push_back(j);
  }
  if (count > 0 && indexes.back() != count - 1) {
    indexes.push_back(count - 1);
  }
  return indexes;
}

// How far a line is drawn: up to the first sample time at which it is not exact.
size_t exactLength(const std::vector<BandPoint>& band, int BandPoint::*exact, int BandPoint::*other) {
  size_t n = 0;
  while (n < band.size() && band[n].*exact && band[n].*other) {
    n++;
  }
  return n;
}

// One percentile over all runs, known the ascending known values and the number of unknown ones: the
// rank-th value whatever the unknown ones are, if it is the same for all of them.
int percentileOf(const std::vector<int>& known, int unknown, int percent, int* exact) {
  int rank = quantileRank(percent, static_cast<int>(known.size()) + unknown);
  // Unknown ones all above: the rank-th known value. All at 0: unknown more zeros below it.
  if (rank > static_cast<int>(known.size())) {
    *exact = 0;
    return 0;
  }
  int high = known[static_cast<size_t>(rank - 1)];
  int low = rank - 1 - unknown >= 0 ? known[static_cast<size_t>(rank - 1 - unknown)] : 0;
  *exact = low == high;
  return high;
}

void writeBand(std::FILE* out, const std::vector<BandPoint>& band, size_t n,
               const std::vector<size_t>& indexes, uint64_t every, uint64_t span, int top,
               const char* colour) {
  if (n == 0) {
    return;
  }
  std::fprintf(out,
               "  <polygon fill=\"%s\" fill-opacity=\"0.25\" stroke=\"%s\" stroke-opacity=\"0.7\" "
               "stroke-width=\"1\" stroke-linejoin=\"round\" points=\"",
               colour, colour);
  for (size_t i = 0; i < n; i++) {
    std::fprintf(out, "%.1f,%.1f ", xOf(indexes[i] * every, 0, span), yOf(band[i].p90, top));
  }
  for (size_t i = n; i-- > 0;) {
    std::fprintf(out, "%.1f,%.1f ", xOf(indexes[i] * every, 0, span), yOf(band[i].p10, top));
  }
  std::fprintf(out, "\"/>\n");
}

void writeMedian(std::FILE* out, const std::vector<BandPoint>& band, size_t n,
                 const std::vector<size_t>& indexes, uint64_t every, uint64_t span, int top,
                 const char* colour) {
  if (n == 0) {
    return;
  }
  std::fprintf(
      out, "  <polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"",
      colour);
  for (size_t i = 0; i < n; i++) {
    std::fprintf(out, "%.1f,%.1f ", xOf(indexes[i] * every, 0, span), yOf(band[i].median, top));
  }
  std::fprintf(out, "\"/>\n");
}

}  // namespace

BandPoint bandAt(const std::vector<RunRecord>& records, const std::vector<std::vector<PopSample>>& samples,
                 int series, size_t j) {
  std::vector<int> values;
  for (size_t r = 0; r < records.size(); r++) {
    if (j < samples[r].size()) {
      values.push_back(valueOf(samples[r][j], series));
    } else if (series < 2 && (records[r].extinct[series] >= 0 || records[r].peak[series] == 0)) {
      values.push_back(0);
    }
  }
  std::sort(values.begin(), values.end());
  int unknown = static_cast<int>(records.size() - values.size());
  BandPoint point = {};
  point.known = static_cast<int>(values.size());
  if (!records.empty()) {
    point.p10 = percentileOf(values, unknown, 10, &point.exact10);
    point.median = percentileOf(values, unknown, 50, &point.exactMedian);
    point.p90 = percentileOf(values, unknown, 90, &point.exact90);
  }
  return point;
}

int writeBandsPlot(const char* path, const ExperimentSetup& setup, const std::vector<RunRecord>& records,
                   const std::vector<std::vector<PopSample>>& samples) {
  size_t count = 0;
  for (const std::vector<PopSample>& s : samples) {
    count = std::max(count, s.size());
  }
  std::vector<size_t> indexes = drawnIndexes(count);
  std::vector<BandPoint> bands[3];
  size_t bandLength[3];
  size_t medianLength[3];
  size_t drawn = 0;
  for (int series = 0; series < 3; series++) {
    for (size_t j : indexes) {
      bands[series].push_back(bandAt(records, samples, series, j));
    }
    bandLength[series] = exactLength(bands[series], &BandPoint::exact10, &BandPoint::exact90);
    medianLength[series] = exactLength(bands[series], &BandPoint::exactMedian, &BandPoint::exactMedian);
    drawn = std::max(drawn, std::max(bandLength[series], medianLength[series]));
  }
  // The axes cover what is drawn.
  int greatest = 0;
  for (int series = 0; series < 3; series++) {
    for (size_t i = 0; i < bandLength[series]; i++) {
      greatest = std::max(greatest, bands[series][i].p90);
    }
    for (size_t i = 0; i < medianLength[series]; i++) {
      greatest = std::max(greatest, bands[series][i].median);
    }
  }
  uint64_t last = drawn > 1 ? indexes[drawn - 1] * static_cast<uint64_t>(setup.every) : 1;
  // Written beside the file and renamed over it when complete: a failure keeps an older plot whole.
  OutputFile output;
  std::FILE* out = openOutput(&output, path);
  if (out == nullptr) {
    return -1;
  }
  char title[96];
  std::snprintf(title, sizeof title, "zoatrix simulation %s over %zu seeds", setup.name, records.size());
  int top = writePlotFrame(out, title, 0, last, greatest);
  // The bands first, then the medians over all of them.
  for (int series = 0; series < 3; series++) {
    writeBand(out, bands[series], bandLength[series], indexes, setup.every, last, top, kPlotColour[series]);
  }
  for (int series = 0; series < 3; series++) {
    writeMedian(out, bands[series], medianLength[series], indexes, setup.every, last, top,
                kPlotColour[series]);
  }

  // Legend: a band with its median line for each series, then how the bands were made.
  for (int series = 0; series < 3; series++) {
    char name[48];
    if (series < 2) {
      std::snprintf(name, sizeof name, "species %d %s", series, setup.speciesName[series]);
    } else {
      std::snprintf(name, sizeof name, "plants");
    }
    int y = kPlotTop + 10 + series * 24;
    std::fprintf(out,
                 "  <rect x=\"%d\" y=\"%d\" width=\"24\" height=\"12\" fill=\"%s\" fill-opacity=\"0.25\"/>\n",
                 kPlotRight + 16, y - 6, kPlotColour[series]);
    std::fprintf(out, "  <line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                 kPlotRight + 16, y, kPlotRight + 40, y, kPlotColour[series]);
    std::fprintf(out, "  <text x=\"%d\" y=\"%d\" fill=\"#FFFFFF\">", kPlotRight + 48, y + 4);
    writeXmlText(out, name);
    std::fprintf(out, "</text>\n");
  }
  char range[64];
  std::snprintf(range, sizeof range, "%zu runs, seeds %d-%d", records.size(), setup.firstSeed,
                setup.lastSeed);
  const char* notes[] = {"line: median; band: 10th to",
                         "90th percentile over the runs",
                         range,
                         "",
                         "a species that died out",
                         "counts 0; the others are",
                         "unknown once a run stopped:",
                         "a line ends where they",
                         "could change it"};
  size_t noteCount = setup.untilExtinct ? sizeof notes / sizeof notes[0] : 3;
  int y = kPlotTop + 10 + 3 * 24 + 12;
  for (size_t k = 0; k < noteCount; k++) {
    const char* note = notes[k];
    std::fprintf(out, "  <text x=\"%d\" y=\"%d\" fill=\"#AAAAAA\" font-size=\"11\">", kPlotRight + 16, y);
    writeXmlText(out, note);
    std::fprintf(out, "</text>\n");
    y += 15;
  }
  std::fprintf(out, "</svg>\n");
  return finishOutput(&output);
}

// The population plot of zoalab: both species and the plants over time as a plain SVG 1.1 picture.
#include "tools/zoalab/svg_plot.h"

#include <cstdio>

#include "persist/output_file.h"

namespace {

constexpr int kWidth = 860;
constexpr int kHeight = 520;
constexpr int kLeft = kPlotLeft;  // plot area
constexpr int kRight = kPlotRight;
constexpr int kTop = kPlotTop;
constexpr int kBottom = kPlotBottom;
// With fewer than 1500 samples each sample is its own bucket. From 1500 on, 750 buckets each give
// their least and greatest value, so a line never has more than 1500 points.
constexpr size_t kMaxBuckets = 750;  // two points (least, greatest) per bucket

const char* const* const kSeriesColour = kPlotColour;

// Series 0 and 1 are the two species; any other number selects the plants.
int seriesValue(const PlotSample& s, int series) {
  return series == 0 ? s.species0 : series == 1 ? s.species1 : s.plants;
}

// A step of 1, 2 or 5 times a power of ten that cuts range into at most about eight parts.
uint64_t niceStep(uint64_t range) {
  // Tries 1, 2 and 5 times 1, 10, 100 and so on until range divided by the step is at most 8. For
  // example, range 37 gives 37/5 = 7, so 5. Range 1000 gives 1000/200 = 5, so 200. Range 0 gives
  // 1.
  uint64_t step = 1;
  while (true) {
    const uint64_t factors[] = {1, 2, 5};
    for (uint64_t factor : factors) {
      if (range / (step * factor) <= 8) {
        return step * factor;
      }
    }
    step *= 10;
  }
}

void writeSeries(std::FILE* out, int series, const PlotSample* samples, size_t count, uint64_t first,
                 uint64_t span, int top) {
  std::fprintf(
      out, "  <polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" stroke-linejoin=\"round\" points=\"",
      kSeriesColour[series]);
  // count 1000 gives 1000 buckets of one sample each. count 3000 gives 750 buckets of four samples
  // each.
  size_t buckets = count < kMaxBuckets * 2 ? count : kMaxBuckets;
  for (size_t b = 0; b < buckets; b++) {
    // Integer division spreads the samples over the buckets without gaps or overlap. Because
    // buckets never exceeds count, every stretch holds at least one sample.
    size_t from = b * count / buckets;
    size_t to = (b + 1) * count / buckets;
    if (to - from == 1) {
      const PlotSample& s = samples[from];
      std::fprintf(out, "%.1f,%.1f ", xOf(s.time, first, span), yOf(seriesValue(s, series), top));
      continue;
    }
    // The least and the greatest value of the stretch, in the order they occur.
    size_t low = from;
    size_t high = from;
    for (size_t i = from; i < to; i++) {
      if (seriesValue(samples[i], series) < seriesValue(samples[low], series)) {
        low = i;
      }
      if (seriesValue(samples[i], series) > seriesValue(samples[high], series)) {
        high = i;
      }
    }
    // The earlier of the two indices is written first, so the polyline never runs backwards in
    // time. A flat stretch has low equal to high and writes the same point twice.
    size_t a = low < high ? low : high;
    size_t c = low < high ? high : low;
    std::fprintf(out, "%.1f,%.1f ", xOf(samples[a].time, first, span),
                 yOf(seriesValue(samples[a], series), top));
    std::fprintf(out, "%.1f,%.1f ", xOf(samples[c].time, first, span),
                 yOf(seriesValue(samples[c], series), top));
  }
  std::fprintf(out, "\"/>\n");
}

}  // namespace

const char* const kPlotColour[3] = {"#AA0000", "#55FFFF", "#00AA00"};

// time = first maps to kLeft (80) and time = first + span maps to kRight (660). Every caller
// passes a span of at least 1.
double xOf(uint64_t time, uint64_t first, uint64_t span) {
  return kLeft + static_cast<double>(time - first) * (kRight - kLeft) / static_cast<double>(span);
}

// SVG y grows downwards, so value 0 lands on kBottom (450) and value top lands on kTop (56).
double yOf(int value, int top) {
  return kBottom - static_cast<double>(value) * (kBottom - kTop) / top;
}

void writeXmlText(std::FILE* out, const char* text) {
  for (const char* p = text; *p != 0; p++) {
    unsigned char c = static_cast<unsigned char>(*p);
    switch (c) {
      case '&':
        std::fputs("&amp;", out);
        break;
      case '<':
        std::fputs("&lt;", out);
        break;
      case '>':
        std::fputs("&gt;", out);
        break;
      case '"':
        std::fputs("&quot;", out);
        break;
      case '\'':
        std::fputs("&apos;", out);
        break;
      default:
        // Only printable ASCII goes into the picture; anything else would not be valid XML text.
        std::fputc(c >= 0x20 && c < 0x7F ? c : '?', out);
    }
  }
}

int writePlotFrame(std::FILE* out, const char* title, uint64_t first, uint64_t last, int greatest) {
  // When all samples share one time, span is still 1, so xOf never divides by zero.
  uint64_t span = last > first ? last - first : 1;
  uint64_t yStep = niceStep(greatest > 0 ? static_cast<uint64_t>(greatest) : 1);
  // Rounds greatest up to a whole step. greatest 37 gives yStep 5 and top 40. greatest 0 gives top
  // 0, which the next line raises to one step.
  int top = static_cast<int>((static_cast<uint64_t>(greatest) + yStep - 1) / yStep * yStep);
  top = top > 0 ? top : static_cast<int>(yStep);
  uint64_t xStep = niceStep(span);

  std::fprintf(out,
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"%d\" height=\"%d\" "
               "viewBox=\"0 0 %d %d\" font-family=\"sans-serif\" font-size=\"13\">\n",
               kWidth, kHeight, kWidth, kHeight);
  std::fprintf(out, "  <rect x=\"0\" y=\"0\" width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n", kWidth,
               kHeight);
  std::fprintf(out, "  <text x=\"%d\" y=\"30\" fill=\"#FFFFFF\" font-size=\"18\" text-anchor=\"middle\">",
               (kLeft + kRight) / 2);
  writeXmlText(out, title);
  std::fprintf(out, "</text>\n");

  // Grid, ticks and numbers.
  for (uint64_t v = 0; v <= static_cast<uint64_t>(top); v += yStep) {
    double y = yOf(static_cast<int>(v), top);
    std::fprintf(out, "  <line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#333333\"/>\n", kLeft, y,
                 kRight, y);
    std::fprintf(out, "  <line x1=\"%d\" y1=\"%.1f\" x2=\"%d\" y2=\"%.1f\" stroke=\"#AAAAAA\"/>\n", kLeft - 5,
                 y, kLeft, y);
    std::fprintf(out, "  <text x=\"%d\" y=\"%.1f\" fill=\"#AAAAAA\" text-anchor=\"end\">%llu</text>\n",
                 kLeft - 8, y + 4, static_cast<unsigned long long>(v));
  }
  // The first tick is the first multiple of xStep at or after first. For first 3 and last 1000,
  // span 997 gives step 200, and the ticks are 200, 400 and so on up to 1000.
  for (uint64_t t = (first + xStep - 1) / xStep * xStep; t <= last; t += xStep) {
    double x = xOf(t, first, span);
    std::fprintf(out, "  <line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#333333\"/>\n", x, kTop,
                 x, kBottom);
    std::fprintf(out, "  <line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#AAAAAA\"/>\n", x,
                 kBottom, x, kBottom + 5);
    std::fprintf(out, "  <text x=\"%.1f\" y=\"%d\" fill=\"#AAAAAA\" text-anchor=\"middle\">%llu</text>\n", x,
                 kBottom + 20, static_cast<unsigned long long>(t));
    // Stops when the next tick would wrap around the 64-bit range, since a wrapped t would restart
    // the loop from a small time.
    if (t + xStep < t) {
      break;
    }
  }
  std::fprintf(out,
               "  <rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#AAAAAA\"/>\n",
               kLeft, kTop, kRight - kLeft, kBottom - kTop);
  std::fprintf(out, "  <text x=\"%d\" y=\"%d\" fill=\"#FFFFFF\" text-anchor=\"middle\">time (ticks)</text>\n",
               (kLeft + kRight) / 2, kBottom + 45);
  std::fprintf(
      out,
      "  <text x=\"20\" y=\"%d\" fill=\"#FFFFFF\" text-anchor=\"middle\" transform=\"rotate(-90 20 %d)\">"
      "population (animals, plants)</text>\n",
      (kTop + kBottom) / 2, (kTop + kBottom) / 2);

  // writeSeries scales by this same top, so the lines stay in register with the grid numbers.
  return top;
}

int writePopulationPlot(const char* path, const PlotLabels& labels, const PlotSample* samples, size_t count) {
  // Written beside the file and renamed over it when complete: a failure keeps an older plot whole.
  OutputFile output;
  std::FILE* out = openOutput(&output, path);
  if (out == nullptr) {
    return -1;
  }
  // With no samples the frame covers times 0..1 and values 0..1, and no polyline is written.
  uint64_t first = count > 0 ? samples[0].time : 0;
  uint64_t last = count > 0 ? samples[count - 1].time : 1;
  uint64_t span = last > first ? last - first : 1;
  int greatest = 0;
  // One greatest value over all three series gives them a shared vertical scale.
  for (size_t i = 0; i < count; i++) {
    for (int series = 0; series < 3; series++) {
      greatest = seriesValue(samples[i], series) > greatest ? seriesValue(samples[i], series) : greatest;
    }
  }
  int top = writePlotFrame(out, labels.title, first, last, greatest);

  for (int series = 0; series < 3; series++) {
    if (count > 0) {
      writeSeries(out, series, samples, count, first, span, top);
    }
  }

  // Legend.
  const char* names[3] = {labels.species0, labels.species1, "plants"};
  for (int series = 0; series < 3; series++) {
    // The legend rows sit 24 pixels apart, beside the plot area's right edge, starting 10 below
    // its top.
    int y = kTop + 10 + series * 24;
    std::fprintf(out, "  <line x1=\"%d\" y1=\"%d\" x2=\"%d\" y2=\"%d\" stroke=\"%s\" stroke-width=\"3\"/>\n",
                 kRight + 16, y, kRight + 40, y, kSeriesColour[series]);
    std::fprintf(out, "  <text x=\"%d\" y=\"%d\" fill=\"#FFFFFF\">", kRight + 48, y + 4);
    writeXmlText(out, names[series]);
    std::fprintf(out, "</text>\n");
  }
  std::fprintf(out, "</svg>\n");
  return finishOutput(&output);
}

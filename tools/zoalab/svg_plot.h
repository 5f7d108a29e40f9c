// The population plot of zoalab: both species and the plants over time as a plain SVG 1.1 picture.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct PlotSample {
  uint32_t time;
  int species0;
  int species1;
  int plants;
};

struct PlotLabels {
  const char* title;     // e.g. "zoatrix simulation DEMO"
  const char* species0;  // legend text of slot 0
  const char* species1;  // legend text of slot 1
};

// Writes the plot of count samples (ascending time) to path: three lines in the species' default colours on
// the black of the environment, axes with ticks and numbers, axis labels, a legend and the title. Very long
// runs are drawn with at most about 1500 points a line (the least and greatest value of each stretch of
// time). Returns 0, or -1 when the file cannot be written.
int writePopulationPlot(const char* path, const PlotLabels& labels, const PlotSample* samples, size_t count);

// The frame every zoalab plot shares: the XML head, the black background, the title, the grid with ticks
// and numbers for times first..last and values 0..greatest (rounded up to a step), and the axis labels.
// Returns the value at the top of the plot area; the caller adds its lines, legend and "</svg>".
int writePlotFrame(std::FILE* out, const char* title, uint64_t first, uint64_t last, int greatest);

// The plot area's x of time (first..first+span) and y of value (0..top).
double xOf(uint64_t time, uint64_t first, uint64_t span);
double yOf(int value, int top);

// The plot area and the legend's left edge.
constexpr int kPlotLeft = 80;
constexpr int kPlotRight = 660;
constexpr int kPlotTop = 56;
constexpr int kPlotBottom = 450;

// Default colours of slot 0, slot 1 and the plants, from the 16-colour palette.
extern const char* const kPlotColour[3];

// Writes text with the five XML special characters escaped.
void writeXmlText(std::FILE* out, const char* text);

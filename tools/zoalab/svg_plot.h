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

// Writes text with the five XML special characters escaped.
void writeXmlText(std::FILE* out, const char* text);

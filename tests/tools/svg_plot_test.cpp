// Tests of zoalab's SVG plot: a well-formed picture with the three series, axes, legend and escaped texts.
#include "tools/zoalab/svg_plot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Writes the plot to a fresh file from mkstemp, reads the whole file back into a string and
// deletes the file, so each call leaves no file behind.
std::string plotToString(const std::vector<PlotSample>& samples, const PlotLabels& labels) {
  // mkstemp replaces the trailing six X's in place, so the template must be a writable array and
  // not a string literal.
  char path[] = "/tmp/zoaplot-XXXXXX";
  int fd = mkstemp(path);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(writePopulationPlot(path, labels, samples.data(), samples.size()), 0);
  std::string text;
  FILE* f = std::fopen(path, "rb");
  char chunk[4096];
  // Reads in 4096-byte pieces until fread returns 0, at the end of the file.
  for (size_t n = std::fread(chunk, 1, sizeof chunk, f); n > 0; n = std::fread(chunk, 1, sizeof chunk, f)) {
    text.append(chunk, n);
  }
  std::fclose(f);
  std::remove(path);
  return text;
}

// Counts matches that may overlap, because each search restarts one character after the last hit:
// "aa" occurs 3 times in "aaaa".
size_t countOf(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    n++;
  }
  return n;
}

// Species 0 cycles through 0..299, species 1 falls from 500 to 0 and plants stay at 100, so 500 is
// the greatest count and 1000 the last time.
TEST(SvgPlot, DrawsThreeSeriesWithAxesLegendAndEscapedTexts) {
  std::vector<PlotSample> samples;
  for (uint32_t t = 0; t <= 1000; t++) {
    samples.push_back(PlotSample{t, static_cast<int>(t % 300), 500 - static_cast<int>(t / 2), 100});
  }
  PlotLabels labels = {"zoatrix simulation A&B<1>", "species 0 R&D", "species 1 'Q\"'"};
  std::string svg = plotToString(samples, labels);
  // rfind with start 0 can only match at position 0, so this checks that the text begins with the
  // XML declaration.
  EXPECT_EQ(svg.rfind("<?xml version=\"1.0\"", 0), 0u);
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\""), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  EXPECT_EQ(countOf(svg, "<polyline"), 3u);
  EXPECT_EQ(countOf(svg, "<script"), 0u);
  for (const char* colour : {"#AA0000", "#55FFFF", "#00AA00"}) {
    EXPECT_GE(countOf(svg, colour), 2u) << colour;  // the line and its legend entry
  }
  // Each special character must be escaped: & as &amp;, < as &lt;, > as &gt;, ' as &apos; and " as
  // &quot;.
  EXPECT_NE(svg.find("zoatrix simulation A&amp;B&lt;1&gt;"), std::string::npos);
  EXPECT_NE(svg.find("species 0 R&amp;D"), std::string::npos);
  EXPECT_NE(svg.find("species 1 &apos;Q&quot;&apos;"), std::string::npos);
  EXPECT_NE(svg.find("time (ticks)"), std::string::npos);
  EXPECT_NE(svg.find(">1000</text>"), std::string::npos);  // last time tick
  EXPECT_NE(svg.find(">500</text>"), std::string::npos);   // greatest count tick
  EXPECT_NE(svg.find(">plants</text>"), std::string::npos);
}

TEST(SvgPlot, LongRunsAndSingleSamplesStaySmallAndValid) {
  std::vector<PlotSample> samples;
  // A million samples in which plants read 99 only on every thousandth tick and 1 otherwise, so
  // thinning the points could easily lose the peaks.
  for (uint32_t t = 0; t < 1000000; t++) {
    samples.push_back(PlotSample{t, static_cast<int>(t % 7), 0, static_cast<int>(t % 1000 == 0 ? 99 : 1)});
  }
  PlotLabels labels = {"long", "a", "b"};
  std::string svg = plotToString(samples, labels);
  // Under 200000 bytes for a million samples means the polylines cannot hold one point per sample.
  EXPECT_LT(svg.size(), 200000u);
  EXPECT_NE(svg.find(">100</text>"), std::string::npos);
  EXPECT_NE(svg.find(",59.9 "), std::string::npos);  // the rare peaks of 99 plants survive the thinning
  // One all-zero sample gives a zero time span and a zero greatest count; the output must still
  // close and must print no nan or inf.
  std::vector<PlotSample> one = {PlotSample{0, 0, 0, 0}};
  std::string small = plotToString(one, labels);
  EXPECT_NE(small.find("</svg>"), std::string::npos);
  EXPECT_EQ(small.find("nan"), std::string::npos);
  EXPECT_EQ(small.find("inf"), std::string::npos);
}

}  // namespace

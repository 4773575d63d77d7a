#pragma once
// Line charts as inline SVG: axes with rounded tick values, one polyline per series, a legend.
// Every polyline carries its data values (data-values="x,y ...") beside its drawing
// coordinates, so a reader of the page can take the numbers back out.

#include <string>
#include <utility>
#include <vector>

namespace torva::formats {

struct ChartSeries {
  std::string name;
  std::vector<std::pair<double, double>> points;   // (x, y) in data units
};

struct ChartSpec {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  bool yDownward = false;   // depths: zero at the top, increasing downward
  bool markers = false;     // a dot on every point
  std::vector<ChartSeries> series;
};

std::string svgChart(const ChartSpec& chart);

// Text for HTML and SVG: &, <, >, " and ' escaped; control characters dropped.
std::string escapeHtml(const std::string& text);

// Tick values of an axis from lo to hi: a step of 1, 2 or 5 times a power of ten, about
// `target` steps; the axis is widened to whole steps.
struct AxisTicks {
  double lo = 0;
  double hi = 1;
  double step = 1;
  int decimals = 0;
};
AxisTicks axisTicks(double lo, double hi, int target = 5);

}  // namespace torva::formats

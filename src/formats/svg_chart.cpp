#include "formats/svg_chart.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "formats/csv_export.hpp"

namespace torva::formats {
namespace {

// Ten colours that stay apart on screen and on paper.
constexpr const char* kPalette[10] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                                      "#8c564b", "#e377c2", "#17becf", "#7f7f7f", "#bcbd22"};

constexpr double kWidth = 550;
constexpr double kLeft = 72;      // room for the y tick values and label
constexpr double kTop = 40;       // title
constexpr double kPlotWidth = 312;
constexpr double kPlotHeight = 300;
constexpr double kLegendX = kLeft + kPlotWidth + 18;
constexpr double kLegendRow = 15;
constexpr std::size_t kLegendRows = 24;   // a longer legend ends with a count of the rest

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string s(buf);
  if (s == "-0" || s.rfind("-0.", 0) == 0) {
    // A tick at zero prints without a sign.
    bool allZero = s.find_first_not_of("-0.") == std::string::npos;
    if (allZero) s.erase(0, 1);
  }
  return s;
}

std::string px(double v) { return fixed(v, 1); }

}  // namespace

std::string escapeHtml(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') out += c;
    }
  }
  return out;
}

AxisTicks axisTicks(double lo, double hi, int target) {
  AxisTicks t;
  if (!std::isfinite(lo) || !std::isfinite(hi)) return t;
  if (hi < lo) std::swap(lo, hi);
  if (hi - lo < 1e-12 * std::max(1.0, std::fabs(hi))) {
    // A flat series: an axis of one unit around it.
    lo = lo - 0.5 * std::max(std::fabs(lo), 1.0);
    hi = hi + 0.5 * std::max(std::fabs(hi), 1.0);
    if (lo > 0 && lo < hi / 2) lo = 0;
  }
  const double raw = (hi - lo) / std::max(target, 1);
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  const double fraction = raw / power;
  const double nice = fraction < 1.5 ? 1 : fraction < 3 ? 2 : fraction < 7 ? 5 : 10;
  t.step = nice * power;
  t.lo = std::floor(lo / t.step + 1e-9) * t.step;
  t.hi = std::ceil(hi / t.step - 1e-9) * t.step;
  if (t.hi <= t.lo) t.hi = t.lo + t.step;
  t.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(t.step) + 1e-9)));
  return t;
}

std::string svgChart(const ChartSpec& chart) {
  // Data extents, always including zero: capacities, loads and depths start there.
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  for (const ChartSeries& s : chart.series) {
    for (const auto& [x, y] : s.points) {
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      xmin = std::min(xmin, x);
      xmax = std::max(xmax, x);
      ymin = std::min(ymin, y);
      ymax = std::max(ymax, y);
    }
  }
  const AxisTicks xt = axisTicks(xmin, xmax);
  const AxisTicks yt = axisTicks(ymin, ymax);
  auto sx = [&](double x) { return kLeft + (x - xt.lo) / (xt.hi - xt.lo) * kPlotWidth; };
  auto sy = [&](double y) {
    const double f = (y - yt.lo) / (yt.hi - yt.lo);
    return chart.yDownward ? kTop + f * kPlotHeight : kTop + (1 - f) * kPlotHeight;
  };

  const std::size_t legendEntries = std::min(chart.series.size(), kLegendRows);
  const double legendHeight = legendEntries * kLegendRow;
  const double height = std::max(kTop + kPlotHeight + 50, kTop + legendHeight + 20);

  std::string o;
  o += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" + px(kWidth) +
       "\" height=\"" + px(height) + "\" viewBox=\"0 0 " + px(kWidth) + " " + px(height) +
       "\" role=\"img\" aria-label=\"" + escapeHtml(chart.title) + "\">\n";
  o += "<title>" + escapeHtml(chart.title) + "</title>\n";
  o += "<text class=\"chart-title\" x=\"" + px(kLeft) + "\" y=\"22\">" + escapeHtml(chart.title) +
       "</text>\n";
  o += "<rect x=\"" + px(kLeft) + "\" y=\"" + px(kTop) + "\" width=\"" + px(kPlotWidth) +
       "\" height=\"" + px(kPlotHeight) + "\" fill=\"#fff\" stroke=\"#444\"/>\n";

  // Grid lines and tick values.
  const int xSteps = static_cast<int>(std::lround((xt.hi - xt.lo) / xt.step));
  for (int i = 0; i <= xSteps; ++i) {
    const double v = xt.lo + i * xt.step;
    const double x = sx(v);
    o += "<line class=\"grid\" x1=\"" + px(x) + "\" y1=\"" + px(kTop) + "\" x2=\"" + px(x) +
         "\" y2=\"" + px(kTop + kPlotHeight) + "\"/>\n";
    o += "<text class=\"tick\" x=\"" + px(x) + "\" y=\"" + px(kTop + kPlotHeight + 14) +
         "\" text-anchor=\"middle\">" + fixed(v, xt.decimals) + "</text>\n";
  }
  const int ySteps = static_cast<int>(std::lround((yt.hi - yt.lo) / yt.step));
  for (int i = 0; i <= ySteps; ++i) {
    const double v = yt.lo + i * yt.step;
    const double y = sy(v);
    o += "<line class=\"grid\" x1=\"" + px(kLeft) + "\" y1=\"" + px(y) + "\" x2=\"" +
         px(kLeft + kPlotWidth) + "\" y2=\"" + px(y) + "\"/>\n";
    o += "<text class=\"tick\" x=\"" + px(kLeft - 5) + "\" y=\"" + px(y + 4) +
         "\" text-anchor=\"end\">" + fixed(v, yt.decimals) + "</text>\n";
  }
  o += "<text class=\"axis-label x-label\" x=\"" + px(kLeft + kPlotWidth / 2) + "\" y=\"" +
       px(kTop + kPlotHeight + 34) + "\" text-anchor=\"middle\">" + escapeHtml(chart.xLabel) +
       "</text>\n";
  const double yMid = kTop + kPlotHeight / 2;
  o += "<text class=\"axis-label y-label\" x=\"16\" y=\"" + px(yMid) +
       "\" text-anchor=\"middle\" transform=\"rotate(-90 16 " + px(yMid) + ")\">" +
       escapeHtml(chart.yLabel) + "</text>\n";

  // The series, then the legend.
  for (std::size_t k = 0; k < chart.series.size(); ++k) {
    const ChartSeries& s = chart.series[k];
    const char* colour = kPalette[k % 10];
    std::string points, values;
    for (const auto& [x, y] : s.points) {
      if (!std::isfinite(x) || !std::isfinite(y)) continue;
      if (!points.empty()) {
        points += ' ';
        values += ' ';
      }
      points += px(sx(x)) + "," + px(sy(y));
      values += csvNumber(x) + "," + csvNumber(y);
    }
    o += "<polyline class=\"series\" data-name=\"" + escapeHtml(s.name) + "\" data-values=\"" +
         values + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"1.8\" points=\"" +
         points + "\"/>\n";
    if (chart.markers) {
      for (const auto& [x, y] : s.points) {
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        o += "<circle cx=\"" + px(sx(x)) + "\" cy=\"" + px(sy(y)) + "\" r=\"2.2\" fill=\"" +
             colour + "\"/>\n";
      }
    }
    if (k + 1 >= kLegendRows && chart.series.size() > kLegendRows) {
      if (k + 1 == kLegendRows) {
        const double ly = kTop + 6 + k * kLegendRow;
        o += "<text class=\"legend\" x=\"" + px(kLegendX) + "\" y=\"" + px(ly + 4) + "\">and " +
             std::to_string(chart.series.size() - k) + " more</text>\n";
      }
      continue;
    }
    const double ly = kTop + 6 + k * kLegendRow;
    o += "<line x1=\"" + px(kLegendX) + "\" y1=\"" + px(ly) + "\" x2=\"" + px(kLegendX + 18) +
         "\" y2=\"" + px(ly) + "\" stroke=\"" + colour + "\" stroke-width=\"2.5\"/>\n";
    o += "<text class=\"legend\" x=\"" + px(kLegendX + 23) + "\" y=\"" + px(ly + 4) + "\">" +
         escapeHtml(s.name) + "</text>\n";
  }
  o += "</svg>\n";
  return o;
}

}  // namespace torva::formats

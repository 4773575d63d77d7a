// SPDX-License-Identifier: Apache-2.0
#include "formats/html_report.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "formats/chart_layout.hpp"
#include "formats/ground_column.hpp"
#include "formats/html_design.hpp"
#include "formats/html_input.hpp"
#include "formats/page_style.hpp"
#include "formats/page_units.hpp"
#include "formats/summary.hpp"
#include "formats/summary_table.hpp"
#include "formats/svg_chart.hpp"

namespace torva::formats {
namespace {

// Curves to a load-transfer chart at most: more and neither the lines nor the legend read apart.
constexpr std::size_t kCurvesPerChart = 8;
// The plot height of the settlement and load-transfer charts, lower than wide: two of them and
// their legends to a row take about a third of a printed page.
constexpr double kLowPlot = 230;

// What the capacities are called: "factored" once LRFD factors other than 1 apply.
std::string capacityWord(const AnalysisResults& r) {
  return r.factors.factored() ? "Factored capacity" : "Ultimate capacity";
}

std::string methodLabel(const MethodCurves& m) { return m.shortName; }

// The depth axis shared by the soil column and every chart against depth: down to the pile tip,
// or to the deepest capacity point when that is deeper.
AxisTicks depthAxis(const AnalysisResults& r) {
  double deepest = r.pileTipDepth;
  for (const MethodCurves& m : r.methods)
    for (const CapacityPoint& p : m.points) deepest = std::max(deepest, p.verticalDepth);
  return axisTicks(0, deepest > 0 ? deepest * 1.04 : 1);
}

std::string depthLabel(const AnalysisResults& r) {
  return (r.battered ? "Vertical depth of the pile tip" : "Pile penetration") + unitText(r.units.length);
}

std::vector<const MethodCurves*> printedMethods(const AnalysisResults& r) {
  std::vector<const MethodCurves*> out;
  for (const MethodCurves& m : r.methods)
    if (m.printed) out.push_back(&m);
  return out;
}

ChartSpec capacitySpec(const AnalysisResults& r, const AxisTicks& depth) {
  ChartSpec c;
  c.title = capacityWord(r) + " against penetration";
  c.xLabel = capacityWord(r) + unitText(r.units.force);
  c.yLabel = depthLabel(r);
  c.yDownward = true;
  c.yAxis = depth;
  c.plotHeight = 340;
  for (const MethodCurves* m : printedMethods(r)) {
    ChartSeries s{methodLabel(*m), {}, methodTooltip(*m), m->designMethod - 1};
    for (const CapacityPoint& p : m->points) s.points.push_back({p.totalCapacity, p.verticalDepth});
    c.series.push_back(std::move(s));
  }
  if (r.pileTipDepth > 0) c.yMarks.push_back({r.pileTipDepth, "pile tip"});
  addDesignMarks(r, c);
  return c;
}

// Where the line of the CPT profile breaks: before point k when the sounding has a gap there or
// a further push starts.
std::vector<bool> gapBefore(const std::vector<ConePoint>& profile) {
  std::vector<double> depths;
  std::vector<bool> gap;
  for (const ConePoint& p : profile) {
    depths.push_back(p.depth);
    gap.push_back(p.pushStart);
  }
  for (const std::size_t k : profileGaps(depths)) gap[k] = true;
  return gap;
}

// Cone resistance against depth, from the CPT profile (or the soil rows' values when the CPT
// methods ran on those): MPa in SI, ksf in English.
bool coneSpec(const AnalysisResults& r, const AxisTicks& depth, ChartSpec& c) {
  if (!r.cptMethodsComputed) return false;
  const bool si = r.units.unitSystem == 2;
  const double scale = si ? 0.001 : 1.0;
  ChartSeries s{"qc", {}, "Cone resistance qc", 9};   // a style no method uses
  const std::vector<bool> gap = gapBefore(r.cptProfile);
  constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();
  if (!r.cptProfile.empty()) {
    // A classic CPT data file does not say which resistance it holds.
    s.name = r.cptImportAccount.empty() ? "CPT data file" : "qc";
    for (std::size_t k = 0; k < r.cptProfile.size(); ++k) {
      const ConePoint& p = r.cptProfile[k];
      if (p.depth > depth.hi) continue;
      if (gap[k]) s.points.push_back({kBreak, kBreak});
      s.points.push_back({p.coneResistance * scale, p.depth});
    }
  } else {
    s.name = "qc of the soil rows";
    for (const SoilRowValues& row : r.soilRows)
      if (row.depth <= depth.hi) s.points.push_back({row.coneResistance * scale, row.depth});
  }
  if (s.points.empty()) return false;
  ChartSeries qt{"qt", {}, "Cone resistance corrected for the pore pressure, qt = qc + u2 (1 - a)", 10};
  for (std::size_t k = 0; k < r.cptProfile.size(); ++k) {
    const ConePoint& p = r.cptProfile[k];
    if (p.depth > depth.hi || !std::isfinite(p.totalResistance)) continue;
    if (gap[k] && !qt.points.empty()) qt.points.push_back({kBreak, kBreak});
    qt.points.push_back({p.totalResistance * scale, p.depth});
  }
  c.title = "Cone resistance";
  c.xLabel = std::string(qt.points.empty() ? "qc (" : "qc, qt (") + (si ? "MPa" : r.units.stress) + ")";
  // Both drawn: the one the methods read is named.
  if (!qt.points.empty()) (r.cptResistance == "qt" ? qt : s).name += " (used)";
  c.yLabel = "Depth below ground" + unitText(r.units.length);
  c.yDownward = true;
  c.yAxis = depth;
  c.plotWidth = 170;
  c.plotHeight = 340;
  c.series.push_back(std::move(s));
  if (!qt.points.empty()) c.series.push_back(std::move(qt));
  if (r.pileTipDepth > 0) c.yMarks.push_back({r.pileTipDepth, "tip"});
  return true;
}

// The further channels of an imported CPT against depth: sleeve friction and pore pressure u2
// (kPa / ksf), or the friction ratio fs / qc (%). False when the profile has none of them.
bool channelSpec(const AnalysisResults& r, const AxisTicks& depth, bool ratio, ChartSpec& c) {
  if (!r.cptMethodsComputed) return false;
  ChartSeries fs{"fs", {}, "Sleeve friction fs", 0};
  ChartSeries u2{"u2", {}, "Pore pressure behind the cone u2", 1};
  ChartSeries rf{"Rf", {}, "Friction ratio Rf = fs / qc", 2};
  const std::vector<bool> gap = gapBefore(r.cptProfile);
  constexpr double kBreak = std::numeric_limits<double>::quiet_NaN();
  for (std::size_t k = 0; k < r.cptProfile.size(); ++k) {
    const ConePoint& p = r.cptProfile[k];
    if (p.depth > depth.hi) continue;
    if (gap[k])
      for (ChartSeries* c : {&fs, &u2, &rf})
        if (!c->points.empty()) c->points.push_back({kBreak, kBreak});
    if (std::isfinite(p.sleeveFriction)) {
      fs.points.push_back({p.sleeveFriction, p.depth});
      if (p.coneResistance > 0) rf.points.push_back({100 * p.sleeveFriction / p.coneResistance, p.depth});
    }
    if (std::isfinite(p.porePressure)) u2.points.push_back({p.porePressure, p.depth});
  }
  if (ratio) {
    if (rf.points.empty()) return false;
    c.title = "Friction ratio";
    c.xLabel = "Rf (%)";
    c.series.push_back(std::move(rf));
  } else {
    if (fs.points.empty() && u2.points.empty()) return false;
    c.title = "Sleeve friction, pore pressure";
    c.xLabel = std::string("fs, u2 (") + r.units.stress + ")";
    if (!fs.points.empty()) c.series.push_back(std::move(fs));
    if (!u2.points.empty()) c.series.push_back(std::move(u2));
  }
  c.yLabel = "Depth below ground" + unitText(r.units.length);
  c.yDownward = true;
  c.yAxis = depth;
  c.plotWidth = 150;
  c.plotHeight = 340;
  if (r.pileTipDepth > 0) c.yMarks.push_back({r.pileTipDepth, "tip"});
  return true;
}

std::string groundFigure(const AnalysisResults& r) {
  const AxisTicks depth = depthAxis(r);
  const ChartSpec capacity = capacitySpec(r, depth);
  std::vector<Panel> panels = {soilColumnPanel(r, depth, 40, capacity.plotHeight)};
  // A run that stopped before the capacities still shows its ground.
  if (!capacity.series.empty()) panels.push_back(chartPanel(capacity, 40));
  ChartSpec cone;
  if (coneSpec(r, depth, cone)) panels.push_back(chartPanel(cone, 40));
  for (const bool ratio : {false, true}) {
    ChartSpec channel;
    if (channelSpec(r, depth, ratio, channel)) panels.push_back(chartPanel(channel, 40));
  }
  return svgFigure("Soil profile and capacity against depth", panels, "chart figure-ground");
}

// Skin friction, tip and ultimate capacity of one method on the x scale shared by all methods.
std::string methodChart(const AnalysisResults& r, const MethodCurves& m, const AxisTicks& x,
                        const AxisTicks& depth) {
  ChartSpec c;
  c.title = methodLabel(m);
  c.titleTooltip = methodTooltip(m);
  c.xLabel = "Resistance" + unitText(r.units.force);
  c.yLabel = depthLabel(r);
  c.yDownward = true;
  c.xAxis = x;
  c.yAxis = depth;
  c.plotWidth = 220;
  c.plotHeight = 260;
  ChartSeries skin{"Skin friction", {}, "", 0};
  ChartSeries tip{r.tension ? "Self weight" : "End bearing", {}, "", 1};
  // Black and solid, as the capacity reads first: colour 42 mod 12 = 6, dash 42 mod 7 = 0.
  ChartSeries total{capacityWord(r), {}, "", kMethodPanelCapacityStyle};
  for (const CapacityPoint& p : m.points) {
    skin.points.push_back({p.skinFriction, p.verticalDepth});
    tip.points.push_back({p.tipResistance, p.verticalDepth});
    total.points.push_back({p.totalCapacity, p.verticalDepth});
  }
  if (!m.points.empty())
    c.xMarks.push_back({m.points.back().totalCapacity,
                        (r.factors.factored() ? "factored " : "Qult ") + forceText(m.points.back().totalCapacity)});
  addMethodDesignMarks(r, m, c);
  c.series = {std::move(skin), std::move(tip), std::move(total)};
  return svgChart(c);
}

std::string loadSettlementChart(const AnalysisResults& r, const PageUnits& u) {
  ChartSpec c;
  c.title = "Load versus settlement";
  c.xLabel = "Load" + unitText(u.force);
  c.yLabel = "Movement" + unitText(u.movement);
  c.yDownward = true;
  c.markers = true;
  c.plotHeight = kLowPlot;
  ChartSeries top{"Pile head", {}, "", 0};
  ChartSeries tip{"Pile tip", {}, "", 1};
  for (const LoadSettlementRow& p : r.loadSettlement) {
    top.points.push_back({p.topLoad, p.topMovement * u.movementScale});
    tip.points.push_back({p.tipLoad, p.tipMovement * u.movementScale});
  }
  c.series = {std::move(top), std::move(tip)};
  return svgChart(c);
}

std::string distributionChart(const AnalysisResults& r, const PageUnits& u) {
  ChartSpec c;
  c.title = "Load distribution along the pile";
  c.xLabel = "Load in the pile" + unitText(u.force);
  c.yLabel = "Distance from the pile head" + unitText(u.length);
  c.yDownward = true;
  c.plotHeight = kLowPlot;
  for (const LoadDistribution& d : r.distributions) {
    ChartSeries s{"tip movement " + movementText(d.tipMovement, u), {}, "", -1};
    for (const DistributionPoint& p : d.segments) s.points.push_back({p.middleLoad, p.distanceFromHead});
    c.series.push_back(std::move(s));
  }
  return svgChart(c);
}

// The initial stiffness of the side spring at each node (the slope of its first segment) against
// the distance from the pile head, on the scale of the load distribution beside it.
std::string springStiffnessChart(const AnalysisResults& r, const PageUnits& u) {
  const PileSprings& p = r.springs;
  const double perPageLength = p.length == "in" ? 12.0 : 1.0;   // spring lengths to ft / m
  const auto initial = [](const std::vector<double>& force, const std::vector<double>& displacement) {
    return displacement.size() > 1 && displacement[1] > 0 ? force[1] / displacement[1] : 0.0;
  };
  // Stiffnesses of large piles run to millions of kN/m: shown in thousands (MN/m), so that the
  // tick values of the axis stay short enough to be read apart.
  double largest = 0;
  for (const SpringNode& n : p.nodes) largest = std::max(largest, initial(n.force, n.displacement));
  const bool thousands = largest >= 10000;
  const double scale = thousands ? 1e-3 : 1.0;
  const std::string unit = !thousands ? p.force + "/" + p.length
                           : p.force == "kN" ? "MN/" + p.length
                                             : "1000 " + p.force + "/" + p.length;
  ChartSpec c;
  c.title = "Initial stiffness of the nodal springs";
  c.xLabel = "Initial spring stiffness" + unitText(unit);
  c.yLabel = "Distance from the pile head" + unitText(u.length);
  c.yDownward = true;
  c.markers = true;
  c.plotHeight = kLowPlot;
  ChartSeries side{"side spring (t-z)", {}, "", 0};
  for (const SpringNode& n : p.nodes)
    side.points.push_back({initial(n.force, n.displacement) * scale, n.distanceFromHead / perPageLength});
  c.series = {std::move(side)};
  if (initial(p.tipForce, p.tipDisplacement) > 0 && !p.nodes.empty())
    c.yMarks.push_back({p.nodes.back().distanceFromHead / perPageLength,
                        "tip spring " + fixedText(initial(p.tipForce, p.tipDisplacement) * scale, 0) + " " + unit});
  return svgChart(c);
}

// Load-transfer curves (movement, load) drawn on `x` (a close-up, the curves cut at its end, or
// the full range) and `y`, the load scale the close-up and the full range of a part share.
std::string transferChart(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                          std::vector<ChartSeries> series, const AxisTicks& x, const AxisTicks& y,
                          bool markers) {
  ChartSpec c;
  c.title = title;
  c.xLabel = xLabel;
  c.yLabel = yLabel;
  c.markers = markers;
  c.plotHeight = kLowPlot;
  c.xAxis = x;
  c.yAxis = y;
  for (ChartSeries& s : series) s.points = clippedToX(s.points, x.hi);
  c.series = std::move(series);
  return svgChart(c);
}

// A family of load-transfer curves: at most eight to a chart, split by depth, and where the
// full range of movement would squash the curves against the axis, a close-up on where they
// rise (about twice the movement of their peak) beside each full-range chart.
std::string transferCharts(const std::string& title, const std::string& xLabel, const std::string& yLabel,
                           const std::vector<ChartSeries>& series, const std::vector<std::string>& partNames,
                           const std::string& movementUnit, bool markers) {
  std::vector<Curve> curves;
  double xmax = 0;
  for (const ChartSeries& s : series) {
    curves.push_back(s.points);
    for (const auto& [x, y] : s.points)
      if (std::isfinite(x) && std::isfinite(y)) xmax = std::max(xmax, x);
  }
  const AxisTicks full = axisTicks(0, xmax);
  const double end = closeUpEnd(peakX(curves), full.hi);
  std::string o;
  const auto ranges = chartRanges(series.size(), kCurvesPerChart);
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const std::vector<ChartSeries> part(series.begin() + static_cast<std::ptrdiff_t>(ranges[k].first),
                                        series.begin() + static_cast<std::ptrdiff_t>(ranges[k].second));
    const std::string name = title + (k < partNames.size() ? partNames[k] : std::string());
    // Each chart its own load scale: the shallow layers carry a fraction of the deep ones.
    double ymin = 0, ymax = 0;
    for (const ChartSeries& s : part)
      for (const auto& [x, v] : s.points)
        if (std::isfinite(x) && std::isfinite(v)) {
          ymin = std::min(ymin, v);
          ymax = std::max(ymax, v);
        }
    const AxisTicks y = axisTicks(ymin, ymax);
    if (end > 0) {
      const AxisTicks close = axisTicks(0, end);
      o += transferChart(name + ", to " + fixedText(end, close.decimals) + " " + movementUnit, xLabel, yLabel,
                         part, close, y, markers);
      o += transferChart(name + ", full range", xLabel, yLabel, part, full, y, markers);
    } else {
      o += transferChart(name, xLabel, yLabel, part, full, y, markers);
    }
  }
  return o;
}

std::string transferCurveCharts(const PageUnits& u, const std::string& title,
                                const std::vector<TransferCurve>& given) {
  std::vector<TransferCurve> curves = given;
  std::stable_sort(curves.begin(), curves.end(),
                   [](const TransferCurve& a, const TransferCurve& b) { return a.depth < b.depth; });
  std::vector<ChartSeries> series;
  for (const TransferCurve& t : curves) {
    ChartSeries s{"no. " + std::to_string(t.number) + " at " + fixedText(t.depth, 2) + " " + u.length +
                      (t.soilKind == 1 ? " sand" : " clay"),
                  {}, "", static_cast<int>(series.size())};
    for (const TransferPoint& p : t.points) s.points.push_back({p.movement * u.movementScale, p.transfer});
    series.push_back(std::move(s));
  }
  // A chart of a part names its depths.
  std::vector<std::string> partNames;
  const auto ranges = chartRanges(curves.size(), kCurvesPerChart);
  if (ranges.size() > 1)
    for (const auto& [first, last] : ranges)
      partNames.push_back(" " + fixedText(curves[first].depth, 1) + "\u2013" + fixedText(curves[last - 1].depth, 1) +
                          " " + u.length);
  return transferCharts(title, "Pile movement" + unitText(u.movement), "Unit load transfer" + unitText(u.transfer),
                        series, partNames, u.movement, false);
}

std::string tipCurveCharts(const AnalysisResults& r, const PageUnits& u) {
  ChartSeries s{"Tip curve", {}, "", 0};
  for (const TipCurvePoint& p : r.tipCurve) s.points.push_back({p.movement * u.movementScale, p.load});
  return transferCharts("Tip load against tip movement (Q-z)", "Tip movement" + unitText(u.movement),
                        "Tip load" + unitText(u.force), {std::move(s)}, {}, u.movement, true);
}

// The soil-spring files of the run, or how to have them.
std::string springFilesNote(const HtmlOptions& options) {
  std::string o = "<p class=\"note\">Soil springs for a structural model (t-z and Q-z springs at the "
                  "pile nodes, EA of the pile; <a href=\"" + escapeHtml(options.springsDocLink) +
                  "\">docs/springs.md</a>): ";
  if (options.springFiles.empty()) return o + "write them with <code>torva run --springs DIR</code>.</p>\n";
  for (std::size_t k = 0; k < options.springFiles.size(); ++k)
    o += std::string(k ? ", " : "") + "<a href=\"" + escapeHtml(options.springFiles[k].second) + "\">" +
         escapeHtml(options.springFiles[k].first) + "</a>";
  return o + ".</p>\n";
}

void row(std::string& o, const char* name, const std::string& value) {
  o += "<tr><th>" + std::string(name) + "</th><td>" + escapeHtml(value) + "</td></tr>\n";
}

}  // namespace

std::string methodAnchor(int designMethod) {
  return designMethod >= 1 && designMethod <= 9 ? "method-" + std::to_string(designMethod) : "load-transfer";
}

std::string htmlReport(const AnalysisResults& r, const HtmlOptions& options) {
  const PageUnits u = pageUnits(r);
  const RunSummary s = summarize(r, options.settlements);
  const std::string title = r.title.empty() ? std::string("TORVA analysis") : r.title;
  std::string o;
  o += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  o += "<title>" + escapeHtml(title) + "</title>\n";
  o += "<style>" + std::string(kPageStyle) + "</style>\n</head>\n<body>\n";
  // The page is one table whose head, the print header, repeats at the top of every printed page.
  o += "<table class=\"layout\"><thead><tr><td><div class=\"print-header\"><span>" + escapeHtml(title) +
       "</span><span>Job " + escapeHtml(r.jobNumber) + "</span><span>" + escapeHtml(options.date) +
       "</span></div></td></tr></thead>\n<tbody><tr><td>\n";
  o += "<h1>" + escapeHtml(r.title) + "</h1>\n";
  if (r.completionCode != 0) {
    o += "<div class=\"stopped\"><strong>The run stopped early (completion code " +
         std::to_string(r.completionCode) + ").</strong> " +
         escapeHtml(r.stopReason.empty() ? std::string("The report says why.") : r.stopReason) +
         "</div>\n";
  }
  // The plausibility warnings: what a checker should look at before signing the numbers.
  if (!r.warnings.empty()) {
    o += "<div class=\"warnings\"><strong>" + std::to_string(r.warnings.size()) +
         (r.warnings.size() == 1 ? " warning" : " warnings") +
         ": values the run took but that are rarely meant (docs/checks.md).</strong>\n<ul>\n";
    for (const Problem& w : r.warnings) o += "<li>" + escapeHtml(w.describe()) + "</li>\n";
    o += "</ul></div>\n";
  }
  o += "<table class=\"run\">\n";
  row(o, "Designer", r.designer);
  row(o, "Job number", r.jobNumber);
  if (!options.date.empty()) row(o, "Date", options.date);
  row(o, "Units", r.units.unitSystem == 1   ? "English (ft, in, kip, ksf)"
                  : r.units.unitSystem == 2 ? "SI (m, mm, kN, kPa)"
                                            : "not read");
  row(o, "Loading", r.tension ? "tension" : "compression");
  row(o, "Run", r.completionCode == 0 ? std::string("complete")
                : "stopped early: " + (r.stopReason.empty() ? "completion code " + std::to_string(r.completionCode)
                                                            : r.stopReason));
  o += "</table>\n";

  o += summarySection(r, s, options);
  o += inputSection(r);

  const std::vector<const MethodCurves*> printed = printedMethods(r);
  o += "<h2>The ground and the capacity</h2>\n";
  if (!printed.empty() || !r.soilRows.empty()) {
    o += "<div class=\"charts wide\">\n" + groundFigure(r) + "</div>\n";
  }
  if (!printed.empty()) {
    o += "<h2>Capacity by method</h2>\n<p class=\"note lead\">Every panel has the same scales; the "
         "vertical line is the capacity at the tip" +
         std::string(r.design.applies ? ", the other what the capacity must reach, and the point on the "
                                        "capacity the required penetration"
                                      : "") +
         ".</p>\n<div class=\"charts methods\">\n";
    double xmax = 0;
    for (const MethodCurves* m : printed)
      for (const CapacityPoint& p : m->points)
        xmax = std::max({xmax, p.totalCapacity, p.skinFriction, p.tipResistance});
    if (r.design.applies)   // every panel shows its demand line
      for (const RequiredPenetration& rp : r.design.methods) xmax = std::max(xmax, rp.demand);
    double xmin = 0;
    for (const MethodCurves* m : printed)
      for (const CapacityPoint& p : m->points) xmin = std::min({xmin, p.tipResistance, p.skinFriction, p.totalCapacity});
    const AxisTicks x = axisTicks(xmin, xmax, 4);
    const AxisTicks depth = depthAxis(r);
    for (const MethodCurves* m : printed) o += methodChart(r, *m, x, depth);
    o += "</div>\n";
  } else {
    o += "<p class=\"note\">No capacity table was printed in this run.</p>\n";
  }

  o += "<h2>Load transfer and settlement</h2>\n";
  if (r.settlementPerformed) {
    // The head and tip against the tip curve, then the distribution beside the spring stiffness
    // on its scale: rows of charts of like height.
    o += "<div class=\"charts\">\n" + loadSettlementChart(r, u) + tipCurveCharts(r, u) + distributionChart(r, u);
    if (!r.springs.nodes.empty()) o += springStiffnessChart(r, u);
    if (!r.tzCurves.empty()) o += transferCurveCharts(u, "t-z curves of the soil layers", r.tzCurves);
    if (!r.verificationCurves.empty())
      o += transferCurveCharts(u, "t-z curves at the verification depths", r.verificationCurves);
    o += "</div>\n";
    o += springFilesNote(options);
  } else {
    o += "<p class=\"note\">The load-settlement analysis was not performed in this run; the "
         "report says why.</p>\n";
  }
  o += "<p class=\"note\">How each method and the t-z and Q-z curves are computed: <a href=\"" +
       escapeHtml(options.methodsLink) + "\">docs/methods.md</a> (installed as share/doc/torva/methods.md), "
       "a section for each method and section \u201c" + std::string(kLoadTransferSection) + "\u201d.</p>\n";
  o += "</td></tr></tbody></table>\n</body>\n</html>\n";
  return o;
}

std::vector<PageChart> pageCharts(const AnalysisResults& r) {
  std::vector<PageChart> out;
  if (!printedMethods(r).empty() || !r.soilRows.empty()) out.push_back({"ground", groundFigure(r)});
  if (r.settlementPerformed) {
    const PageUnits u = pageUnits(r);
    out.push_back({"loadSettlement", loadSettlementChart(r, u)});
    out.push_back({"distribution", distributionChart(r, u)});
  }
  return out;
}

}  // namespace torva::formats

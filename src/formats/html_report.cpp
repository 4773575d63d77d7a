#include "formats/html_report.hpp"

#include <algorithm>
#include <cmath>

#include "formats/ground_column.hpp"
#include "formats/page_style.hpp"
#include "formats/summary.hpp"
#include "formats/svg_chart.hpp"

namespace torva::formats {
namespace {

// Settlement values are held in in / m; the page shows in / mm.
struct Units {
  std::string length, force, stress, movement, transfer;
  double movementScale = 1;
};

Units pageUnits(const AnalysisResults& r) {
  const bool si = r.units.unitSystem == 2;
  return {r.units.length, r.units.force, r.units.stress, si ? "mm" : r.units.movement,
          r.units.transfer, si ? 1000.0 : 1.0};
}

std::string unitText(const std::string& u) { return u.empty() ? "" : " (" + u + ")"; }

std::string number(double v, int decimals) { return fixedText(v, decimals); }

// Forces to one decimal below 10000, whole above; lengths to two decimals.
std::string force(double v) { return number(v, std::fabs(v) >= 10000 ? 0 : 1); }

// What the capacities are called: "factored" once LRFD factors other than 1 apply.
std::string capacityWord(const AnalysisResults& r) {
  return r.factors.factored() ? "Factored capacity" : "Ultimate capacity";
}

std::string methodLabel(const MethodCurves& m) { return m.shortName; }
std::string methodTooltip(const MethodCurves& m) {
  return "Method " + std::to_string(m.designMethod) + ": " + m.name;
}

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
  return c;
}

// Cone resistance against depth, from the CPT profile (or the soil rows' values when the CPT
// methods ran on those): MPa in SI, ksf in English.
bool coneSpec(const AnalysisResults& r, const AxisTicks& depth, ChartSpec& c) {
  if (!r.cptMethodsComputed) return false;
  const bool si = r.units.unitSystem == 2;
  const double scale = si ? 0.001 : 1.0;
  ChartSeries s{"qc", {}, "Cone resistance qc", 9};   // a style no method uses
  if (!r.cptProfile.empty()) {
    s.name = "CPT data file";
    for (const ConePoint& p : r.cptProfile)
      if (p.depth <= depth.hi) s.points.push_back({p.coneResistance * scale, p.depth});
  } else {
    s.name = "qc of the soil rows";
    for (const SoilRowValues& row : r.soilRows)
      if (row.depth <= depth.hi) s.points.push_back({row.coneResistance * scale, row.depth});
  }
  if (s.points.empty()) return false;
  c.title = "Cone resistance";
  c.xLabel = std::string("qc (") + (si ? "MPa" : r.units.stress) + ")";
  c.yLabel = "Depth below ground" + unitText(r.units.length);
  c.yDownward = true;
  c.yAxis = depth;
  c.plotWidth = 170;
  c.plotHeight = 340;
  c.series.push_back(std::move(s));
  if (r.pileTipDepth > 0) c.yMarks.push_back({r.pileTipDepth, "tip"});
  return true;
}

std::string groundFigure(const AnalysisResults& r) {
  const AxisTicks depth = depthAxis(r);
  const ChartSpec capacity = capacitySpec(r, depth);
  std::vector<Panel> panels = {soilColumnPanel(r, depth, 40, capacity.plotHeight),
                               chartPanel(capacity, 40)};
  ChartSpec cone;
  if (coneSpec(r, depth, cone)) panels.push_back(chartPanel(cone, 40));
  return svgFigure("Soil profile and ultimate capacity against depth", panels, "chart figure-ground");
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
  ChartSeries total{capacityWord(r), {}, "", 6};
  for (const CapacityPoint& p : m.points) {
    skin.points.push_back({p.skinFriction, p.verticalDepth});
    tip.points.push_back({p.tipResistance, p.verticalDepth});
    total.points.push_back({p.totalCapacity, p.verticalDepth});
  }
  if (!m.points.empty())
    c.xMarks.push_back({m.points.back().totalCapacity,
                        (r.factors.factored() ? "factored " : "Qult ") + force(m.points.back().totalCapacity)});
  c.series = {std::move(skin), std::move(tip), std::move(total)};
  return svgChart(c);
}

std::string loadSettlementChart(const AnalysisResults& r, const Units& u) {
  ChartSpec c;
  c.title = "Load versus settlement";
  c.xLabel = "Load" + unitText(u.force);
  c.yLabel = "Movement" + unitText(u.movement);
  c.yDownward = true;
  c.markers = true;
  ChartSeries top{"Pile head", {}, "", 0};
  ChartSeries tip{"Pile tip", {}, "", 1};
  for (const LoadSettlementRow& p : r.loadSettlement) {
    top.points.push_back({p.topLoad, p.topMovement * u.movementScale});
    tip.points.push_back({p.tipLoad, p.tipMovement * u.movementScale});
  }
  c.series = {std::move(top), std::move(tip)};
  return svgChart(c);
}

std::string movementText(double v, const Units& u) {
  const double shown = v * u.movementScale;
  const double a = std::fabs(shown);
  return number(shown, a >= 10 ? 1 : a >= 1 ? 2 : a >= 0.1 ? 3 : 4) + " " + u.movement;
}

std::string distributionChart(const AnalysisResults& r, const Units& u) {
  ChartSpec c;
  c.title = "Load distribution along the pile";
  c.xLabel = "Load in the pile" + unitText(u.force);
  c.yLabel = "Distance from the pile head" + unitText(u.length);
  c.yDownward = true;
  for (const LoadDistribution& d : r.distributions) {
    ChartSeries s{"tip movement " + movementText(d.tipMovement, u), {}, "", -1};
    for (const DistributionPoint& p : d.segments) s.points.push_back({p.middleLoad, p.distanceFromHead});
    c.series.push_back(std::move(s));
  }
  return svgChart(c);
}

std::string transferChart(const Units& u, const std::string& title,
                          const std::vector<TransferCurve>& curves) {
  ChartSpec c;
  c.title = title;
  c.xLabel = "Pile movement" + unitText(u.movement);
  c.yLabel = "Unit load transfer" + unitText(u.transfer);
  c.plotWidth = 380;
  for (const TransferCurve& t : curves) {
    ChartSeries s{"no. " + std::to_string(t.number) + " at " + number(t.depth, 2) + " " + u.length +
                      (t.soilKind == 1 ? " sand" : " clay"),
                  {}, "", -1};
    for (const TransferPoint& p : t.points) s.points.push_back({p.movement * u.movementScale, p.transfer});
    c.series.push_back(std::move(s));
  }
  return svgChart(c);
}

std::string tipCurveChart(const AnalysisResults& r, const Units& u) {
  ChartSpec c;
  c.title = "Tip load against tip movement (Q-z)";
  c.xLabel = "Tip movement" + unitText(u.movement);
  c.yLabel = "Tip load" + unitText(u.force);
  c.markers = true;
  ChartSeries s{"Tip curve", {}, "", 0};
  for (const TipCurvePoint& p : r.tipCurve) s.points.push_back({p.movement * u.movementScale, p.load});
  c.series = {std::move(s)};
  return svgChart(c);
}

void row(std::string& o, const char* name, const std::string& value) {
  o += "<tr><th>" + std::string(name) + "</th><td>" + escapeHtml(value) + "</td></tr>\n";
}

std::string factorsText(const RunSummary& s) {
  const AppliedFactors& f = s.factors;
  const std::string friction = f.frictionMin == f.frictionMax
                                   ? number(f.frictionMin, 3)
                                   : number(f.frictionMin, 3) + " to " + number(f.frictionMax, 3);
  return "LRFD factors on unit friction " + friction + " along the pile, on unit bearing " +
         number(f.bearingAtTip, 3) + " at the tip";
}

std::string headLoadCell(const HeadLoadAt& h, const AnalysisResults& r, const Units& u) {
  if (h.withinCurve) return force(h.headLoad);
  const LoadSettlementRow& last = r.loadSettlement.back();
  return "<span class=\"beyond\" title=\"The computed load-settlement curve ends at " +
         movementText(last.topMovement, u) + " under " + force(last.topLoad) + " " + u.force +
         "\">beyond curve</span>";
}

void summarySection(std::string& o, const AnalysisResults& r, const RunSummary& s, const Units& u,
                    const HtmlOptions& options) {
  o += "<section class=\"summary\">\n<h2 id=\"summary\">Summary at the pile tip</h2>\n";
  o += "<p class=\"basis\">Capacities are <strong>" + std::string(capacityBasis(s)) + "</strong>";
  if (s.factored) o += ": " + escapeHtml(factorsText(s));
  o += ".</p>\n";
  if (s.methods.empty()) {
    o += "<p class=\"note\">No capacity was computed in this run.</p>\n</section>\n";
    return;
  }
  const std::string tipWord = r.tension ? "Self weight" : "End bearing";
  const std::string capacityWord = s.factored ? "Factored capacity" : "Ultimate capacity";
  o += "<table class=\"summary-table\">\n<thead><tr><th>No.</th><th>Method</th><th>Penetration<br>(" +
       escapeHtml(u.length) + ")</th><th>Skin friction<br>(" + escapeHtml(u.force) + ")</th><th>" +
       tipWord + "<br>(" + escapeHtml(u.force) + ")</th><th>" + capacityWord + "<br>(" +
       escapeHtml(u.force) + ")</th>";
  const bool headLoads = r.settlementPerformed && !options.settlements.empty();
  for (double asked : options.settlements)
    if (headLoads)
      o += "<th>Head load at<br>" + escapeHtml(fixedText(asked, asked == std::floor(asked) ? 0 : 2)) + " " +
           escapeHtml(u.movement) + " (" + escapeHtml(u.force) + ")</th>";
  o += "</tr></thead>\n<tbody>\n";
  for (std::size_t k = 0; k < s.methods.size(); ++k) {
    const MethodSummary& m = s.methods[k];
    const MethodCurves& curves = r.methods[k];
    o += std::string("<tr") + (m.loadTransferMethod ? " class=\"load-transfer\"" : "") + ">";
    o += "<td class=\"num\">" + std::to_string(m.designMethod) + "</td>";
    o += "<td class=\"method\"><span title=\"" + escapeHtml(methodTooltip(curves)) + "\">" +
         escapeHtml(m.shortName) + "</span>";
    if (m.loadTransferMethod) o += " <span class=\"badge\" title=\"The method for unit load transfers\">load transfer</span>";
    if (!m.selected) o += " <span class=\"unselected\" title=\"Computed but not selected: the report has no table of it\">(not selected)</span>";
    o += "</td>";
    o += "<td class=\"num\">" + number(m.penetration, 2) + "</td><td class=\"num\">" +
         force(m.skinFriction) + "</td><td class=\"num\">" + force(m.tipResistance) +
         (m.plugFlag == 2 ? "*" : "") + "</td><td class=\"num strong\">" +
         force(m.ultimateCapacity) + "</td>";
    if (headLoads) {
      for (std::size_t j = 0; j < options.settlements.size(); ++j)
        o += "<td class=\"num\">" + (j < m.headLoads.size() ? headLoadCell(m.headLoads[j], r, u) : std::string()) + "</td>";
    }
    o += "</tr>\n";
  }
  o += "</tbody>\n</table>\n";
  bool plugFriction = false;
  for (const MethodSummary& m : s.methods) plugFriction = plugFriction || m.plugFlag == 2;
  if (plugFriction) o += "<p class=\"note\">* the tip is controlled by the friction of the soil plug.</p>\n";
  if (!options.settlements.empty() && !r.settlementPerformed)
    o += "<p class=\"note\">No head loads at the settlements asked for: the load-settlement analysis "
         "was not performed in this run.</p>\n";
  if (headLoads)
    o += "<p class=\"note\">Head loads are read on the load-settlement curve of the pile head "
         "(from no load at no movement, linear between the computed points); a settlement beyond "
         "its last point has no value.</p>\n";
  if (r.loadTransferMethod >= 1 && r.loadTransferMethod <= 9) {
    const std::string name = r.loadTransferMethodName;
    std::string shortName;
    for (const MethodCurves& m : r.methods)
      if (m.designMethod == r.loadTransferMethod) shortName = m.shortName;
    o += "<p class=\"note\">Method for unit load transfers: <strong>" +
         escapeHtml(shortName.empty() ? name : shortName) + "</strong> (method " +
         std::to_string(r.loadTransferMethod) + "); how its skin and tip curves become t-z and Q-z curves: " +
         "<a href=\"" + escapeHtml(options.methodsLink) + "#" + methodAnchor(r.loadTransferMethod) +
         "\">docs/methods.md, " + escapeHtml(shortName) + "</a> and <a href=\"" +
         escapeHtml(options.methodsLink) + "#" + methodAnchor(0) + "\">t-z and Q-z curves</a>.</p>\n";
  }
  o += "</section>\n";
}

}  // namespace

std::string methodAnchor(int designMethod) {
  return designMethod >= 1 && designMethod <= 9 ? "method-" + std::to_string(designMethod) : "load-transfer";
}

std::string htmlReport(const AnalysisResults& r, const HtmlOptions& options) {
  const Units u = pageUnits(r);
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
  o += "<table class=\"run\">\n";
  row(o, "Designer", r.designer);
  row(o, "Job number", r.jobNumber);
  if (!options.date.empty()) row(o, "Date", options.date);
  row(o, "Units", r.units.unitSystem == 1   ? "English (ft, in, kip, ksf)"
                  : r.units.unitSystem == 2 ? "SI (m, mm, kN, kPa)"
                                            : "not read");
  row(o, "Loading", r.tension ? "tension" : "compression");
  row(o, "Completion code", std::to_string(r.completionCode));
  o += "</table>\n";

  summarySection(o, r, s, u, options);

  const std::vector<const MethodCurves*> printed = printedMethods(r);
  o += "<h2>The ground and the capacity</h2>\n";
  if (!printed.empty() || !r.soilRows.empty()) {
    o += "<div class=\"charts wide\">\n" + groundFigure(r) + "</div>\n";
  }
  if (!printed.empty()) {
    o += "<h2>Capacity by method</h2>\n<p class=\"note lead\">Every panel has the same scales; the "
         "vertical line is the capacity at the tip.</p>\n<div class=\"charts\">\n";
    double xmax = 0;
    for (const MethodCurves* m : printed)
      for (const CapacityPoint& p : m->points)
        xmax = std::max({xmax, p.totalCapacity, p.skinFriction, p.tipResistance});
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
    o += "<div class=\"charts\">\n" + loadSettlementChart(r, u) + distributionChart(r, u);
    o += tipCurveChart(r, u);
    if (!r.tzCurves.empty()) o += transferChart(u, "t-z curves of the soil layers", r.tzCurves);
    if (!r.verificationCurves.empty())
      o += transferChart(u, "t-z curves at the verification depths", r.verificationCurves);
    o += "</div>\n";
  } else {
    o += "<p class=\"note\">The load-settlement analysis was not performed in this run; the "
         "report says why.</p>\n";
  }
  o += "<p class=\"note\">How each method and the t-z and Q-z curves are computed: <a href=\"" +
       escapeHtml(options.methodsLink) + "\">docs/methods.md</a>.</p>\n";
  o += "</td></tr></tbody></table>\n</body>\n</html>\n";
  return o;
}

}  // namespace torva::formats

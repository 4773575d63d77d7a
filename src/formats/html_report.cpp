#include "formats/html_report.hpp"

#include <cstdio>

#include "formats/svg_chart.hpp"

namespace torva::formats {
namespace {

std::string unitText(const std::string& u) { return u.empty() ? "" : " (" + u + ")"; }

std::string movementText(double v, const std::string& unit) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return std::string(buf) + " " + unit;
}

const char* kStyle =
    "body{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}"
    "h1{font-size:20px;margin:0 0 4px}h2{font-size:16px;margin:28px 0 8px;border-bottom:1px solid #ccc}"
    "table.run td{padding:1px 12px 1px 0;font-size:13px}"
    ".charts{display:flex;flex-wrap:wrap;gap:12px}"
    "svg.chart{background:#fff;border:1px solid #ddd}"
    "svg .chart-title{font-size:13px;font-weight:bold}"
    "svg .tick{font-size:10px;fill:#444}"
    "svg .axis-label{font-size:12px}"
    "svg .legend{font-size:10.5px}"
    "svg .grid{stroke:#e4e4e4;stroke-width:1}"
    "p.note{font-size:13px;color:#555}";

std::string depthLabel(const AnalysisResults& r) {
  return (r.battered ? "Pile length below ground" : "Pile penetration") + unitText(r.units.length);
}

std::string capacityChart(const AnalysisResults& r) {
  ChartSpec c;
  c.title = "Ultimate capacity against penetration";
  c.xLabel = "Ultimate capacity" + unitText(r.units.force);
  c.yLabel = depthLabel(r);
  c.yDownward = true;
  for (const MethodCurves& m : r.methods) {
    if (!m.printed) continue;
    ChartSeries s{m.shortName, {}};
    for (const CapacityPoint& p : m.points) s.points.push_back({p.totalCapacity, p.penetration});
    c.series.push_back(std::move(s));
  }
  return svgChart(c);
}

std::string methodChart(const AnalysisResults& r, const MethodCurves& m) {
  ChartSpec c;
  c.title = m.name;
  c.xLabel = "Resistance" + unitText(r.units.force);
  c.yLabel = depthLabel(r);
  c.yDownward = true;
  ChartSeries skin{"Total skin friction", {}};
  ChartSeries tip{r.tension ? "Self weight" : "End bearing", {}};
  for (const CapacityPoint& p : m.points) {
    skin.points.push_back({p.skinFriction, p.penetration});
    tip.points.push_back({p.tipResistance, p.penetration});
  }
  c.series = {std::move(skin), std::move(tip)};
  return svgChart(c);
}

std::string loadSettlementChart(const AnalysisResults& r) {
  ChartSpec c;
  c.title = "Load versus settlement";
  c.xLabel = "Load" + unitText(r.units.force);
  c.yLabel = "Movement" + unitText(r.units.movement);
  c.yDownward = true;
  c.markers = true;
  ChartSeries top{"Pile head", {}};
  ChartSeries tip{"Pile tip", {}};
  for (const LoadSettlementRow& p : r.loadSettlement) {
    top.points.push_back({p.topLoad, p.topMovement});
    tip.points.push_back({p.tipLoad, p.tipMovement});
  }
  c.series = {std::move(top), std::move(tip)};
  return svgChart(c);
}

std::string distributionChart(const AnalysisResults& r) {
  ChartSpec c;
  c.title = "Load distribution along the pile";
  c.xLabel = "Load in the pile" + unitText(r.units.force);
  c.yLabel = "Distance from the pile head" + unitText(r.units.length);
  c.yDownward = true;
  for (const LoadDistribution& d : r.distributions) {
    ChartSeries s{"tip movement " + movementText(d.tipMovement, r.units.movement), {}};
    for (const DistributionPoint& p : d.segments) s.points.push_back({p.middleLoad, p.distanceFromHead});
    c.series.push_back(std::move(s));
  }
  return svgChart(c);
}

std::string transferChart(const AnalysisResults& r, const std::string& title,
                          const std::vector<TransferCurve>& curves) {
  ChartSpec c;
  c.title = title;
  c.xLabel = "Pile movement" + unitText(r.units.movement);
  c.yLabel = "Unit load transfer" + unitText(r.units.transfer);
  for (const TransferCurve& t : curves) {
    char depth[48];
    std::snprintf(depth, sizeof depth, "%.2f", t.depth);
    ChartSeries s{"no. " + std::to_string(t.number) + " at " + depth + " " + r.units.length +
                      (t.soilKind == 1 ? " (sand)" : " (clay)"),
                  {}};
    for (const TransferPoint& p : t.points) s.points.push_back({p.movement, p.transfer});
    c.series.push_back(std::move(s));
  }
  return svgChart(c);
}

std::string tipCurveChart(const AnalysisResults& r) {
  ChartSpec c;
  c.title = "Tip load against tip movement (Q-z)";
  c.xLabel = "Tip movement" + unitText(r.units.movement);
  c.yLabel = "Tip load" + unitText(r.units.force);
  c.markers = true;
  ChartSeries s{"Tip curve", {}};
  for (const TipCurvePoint& p : r.tipCurve) s.points.push_back({p.movement, p.load});
  c.series = {std::move(s)};
  return svgChart(c);
}

void row(std::string& o, const char* name, const std::string& value) {
  o += "<tr><td>" + std::string(name) + "</td><td>" + escapeHtml(value) + "</td></tr>\n";
}

}  // namespace

std::string htmlReport(const AnalysisResults& r) {
  std::string o;
  o += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
  o += "<title>" + escapeHtml(r.title.empty() ? std::string("TORVA analysis") : r.title) +
       "</title>\n";
  o += "<style>" + std::string(kStyle) + "</style>\n</head>\n<body>\n";
  o += "<h1>" + escapeHtml(r.title) + "</h1>\n<table class=\"run\">\n";
  row(o, "Designer", r.designer);
  row(o, "Job number", r.jobNumber);
  row(o, "Units", r.units.unitSystem == 1   ? "English (ft, in, kip, ksf)"
                  : r.units.unitSystem == 2 ? "SI (m, mm, kN, kPa)"
                                            : "not read");
  row(o, "Loading", r.tension ? "tension" : "compression");
  row(o, "Method for unit load transfers", r.loadTransferMethodName);
  row(o, "Completion code", std::to_string(r.completionCode));
  o += "</table>\n";

  bool anyPrinted = false;
  for (const MethodCurves& m : r.methods) anyPrinted = anyPrinted || m.printed;
  o += "<h2>Axial capacity</h2>\n";
  if (anyPrinted) {
    o += "<div class=\"charts\">\n" + capacityChart(r);
    for (const MethodCurves& m : r.methods)
      if (m.printed) o += methodChart(r, m);
    o += "</div>\n";
  } else {
    o += "<p class=\"note\">No capacity table was printed in this run.</p>\n";
  }

  o += "<h2>Load transfer and settlement</h2>\n";
  if (r.settlementPerformed) {
    o += "<div class=\"charts\">\n" + loadSettlementChart(r) + distributionChart(r);
    if (!r.tzCurves.empty()) o += transferChart(r, "t-z curves of the soil layers", r.tzCurves);
    o += tipCurveChart(r);
    if (!r.verificationCurves.empty())
      o += transferChart(r, "t-z curves at the verification depths", r.verificationCurves);
    o += "</div>\n";
  } else {
    o += "<p class=\"note\">The load-settlement analysis was not performed in this run; the "
         "report says why.</p>\n";
  }
  o += "</body>\n</html>\n";
  return o;
}

}  // namespace torva::formats

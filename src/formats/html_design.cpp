// SPDX-License-Identifier: Apache-2.0
#include "formats/html_design.hpp"

#include <algorithm>
#include <cmath>

namespace torva::formats {
namespace {

std::string loadingWord(const DesignCheck& d) { return d.tension ? "tensile" : "compressive"; }

std::string factorText(double f) { return fixedText(f, f == std::floor(f * 10) / 10 ? 1 : 2); }

// What the capacity must reach: "action × 2.5" or the factored action.
std::string demandWords(const DesignCheck& d, double factor) {
  return d.basis == DesignBasis::kFactored ? "factored action" : "action \u00d7 " + factorText(factor);
}

// A method's required penetration interpolated to a vertical depth on its own curve.
double verticalDepthAt(const MethodCurves& m, double penetration) {
  const std::vector<CapacityPoint>& p = m.points;
  for (std::size_t k = 1; k < p.size(); ++k) {
    if (penetration > p[k].penetration) continue;
    const double span = p[k].penetration - p[k - 1].penetration;
    const double t = span > 0 ? (penetration - p[k - 1].penetration) / span : 1;
    return p[k - 1].verticalDepth + t * (p[k].verticalDepth - p[k - 1].verticalDepth);
  }
  return p.empty() ? penetration : p.front().verticalDepth;
}

}  // namespace

std::string designHeading(const RunSummary& s, const PageUnits& u) {
  const DesignCheck& d = s.design;
  std::string o;
  if (d.applies && d.governingMethod) {   // a run stopped before any capacity has none
    o += "<p class=\"design-penetration\">Design penetration for a " + loadingWord(d) + " action of " +
         escapeHtml(forceText(d.action)) + " " + escapeHtml(u.force) + " (" +
         (d.basis == DesignBasis::kFactored ? "factored basis" : "working basis") + "): <strong>";
    const bool named = d.given.designMethod && d.given.designMethod == d.governingMethod;
    if (d.status == DesignStatus::kNotReached) {
      double embedded = 0;
      for (const RequiredPenetration& rp : d.methods)
        if (rp.designMethod == d.governingMethod) embedded = rp.tipPenetration;
      // Name every selected method that falls short: naming only the first would read as if
      // the others carried the action.
      std::string short_;
      int shortCount = 0;
      if (!named)
        for (const RequiredPenetration& rp : d.methods)
          if (rp.selected && rp.status == DesignStatus::kNotReached) {
            short_ += (shortCount++ ? ", " : "") + rp.shortName;
          }
      o += "not reached</strong> within the embedded length of " + escapeHtml(fixedText(embedded, 2)) + " " +
           escapeHtml(u.length) + ": ";
      if (named)
        o += escapeHtml(d.governingName) + ", the method named for the design, falls short";
      else if (shortCount > 1)
        o += escapeHtml(short_) + " fall short";
      else
        o += escapeHtml(d.governingName) + " falls short";
    } else {
      o += escapeHtml(fixedText(d.designPenetration, 2)) + " " + escapeHtml(u.length) + "</strong>, by " +
           escapeHtml(d.governingName) +
           (named ? ", the method named for the design" : ", the deepest of the selected methods");
    }
    o += ".</p>\n";
  }
  for (const std::string& note : d.notes) o += "<p class=\"note\">Design: " + escapeHtml(note) + ".</p>\n";
  return o;
}

std::string designHeaderCells(const RunSummary& s, const PageUnits& u) {
  if (!s.design.applies) return "";
  const bool working = s.design.basis == DesignBasis::kWorking;
  return std::string(working ? "<th>Safety<br>factor</th>" : "") + "<th>Required<br>penetration (" +
         escapeHtml(u.length) + ")</th><th>Utilisation<br>at the tip</th>";
}

std::string designCells(const RunSummary& s, const MethodSummary& m) {
  if (!s.design.applies) return "";
  std::string o;
  if (s.design.basis == DesignBasis::kWorking) o += "<td class=\"num\">" + (m.design ? factorText(m.design->factor) : "") + "</td>";
  if (!m.design) return o + "<td></td><td></td>";
  const RequiredPenetration& d = *m.design;
  const std::string reason = d.reason.empty() ? "" : " title=\"" + escapeHtml(d.reason) + "\"";
  if (d.status == DesignStatus::kNotReached)
    o += "<td class=\"num not-reached\"" + reason + ">not reached</td>";
  else
    o += "<td class=\"num strong\"" + reason + ">" + fixedText(d.penetration, 2) +
         (d.status == DesignStatus::kReachedAfterDrop ? "\u2020" : "") + "</td>";
  o += std::string("<td class=\"num") + (d.utilisation > 1 ? " over" : "") + "\">" +
       (std::isfinite(d.utilisation) ? fixedText(d.utilisation, 2) : std::string("\u2014")) + "</td>";
  return o;
}

std::string designNotes(const RunSummary& s) {
  if (!s.design.applies) return "";
  std::string o = "<p class=\"note\">Required penetration: the shallowest penetration from which the " +
                  std::string(s.factored ? "factored" : "ultimate") + " capacity" +
                  (s.design.basis == DesignBasis::kWorking ? " divided by the safety factor" : "") +
                  " stays at or above the action down to the tip, linear between the computed points; "
                  "utilisation: action \u00d7 factor / capacity at the tip.</p>\n";
  for (const MethodSummary& m : s.methods) {
    if (!m.design || m.design->reason.empty()) continue;
    o += std::string("<p class=\"note\">") + (m.design->status == DesignStatus::kReachedAfterDrop ? "\u2020 " : "") +
         escapeHtml(m.shortName) + ": " + escapeHtml(m.design->reason) + ".</p>\n";
  }
  return o;
}

void addDesignMarks(const AnalysisResults& r, ChartSpec& capacity) {
  const DesignCheck& d = r.design;
  if (!d.applies) return;
  std::vector<double> factors;
  for (const RequiredPenetration& rp : d.methods) {
    const MethodCurves* curves = nullptr;
    for (const MethodCurves& m : r.methods)
      if (m.designMethod == rp.designMethod && m.printed) curves = &m;
    if (!curves) continue;
    if (std::find(factors.begin(), factors.end(), rp.factor) == factors.end()) {
      factors.push_back(rp.factor);
      // With its unit: the line stands for a load, read against the axis by a checker.
      capacity.xMarks.push_back(
          {rp.demand, demandWords(d, rp.factor) + " = " + forceText(rp.demand) + " " + r.units.force});
    }
    if (rp.status == DesignStatus::kNotReached) continue;
    capacity.pointMarks.push_back({rp.demand, verticalDepthAt(*curves, rp.penetration),
                                   rp.shortName + ": required penetration " + fixedText(rp.penetration, 2) + " " +
                                       r.units.length,
                                   rp.designMethod - 1});
  }
}

void addMethodDesignMarks(const AnalysisResults& r, const MethodCurves& m, ChartSpec& panel) {
  const DesignCheck& d = r.design;
  if (!d.applies) return;
  for (const RequiredPenetration& rp : d.methods) {
    if (rp.designMethod != m.designMethod) continue;
    panel.xMarks.push_back({rp.demand, demandWords(d, rp.factor) + " = " + forceText(rp.demand)});
    if (rp.status != DesignStatus::kNotReached)
      panel.pointMarks.push_back({rp.demand, verticalDepthAt(m, rp.penetration),
                                  "required penetration " + fixedText(rp.penetration, 2) + " " + r.units.length,
                                  kMethodPanelCapacityStyle});
  }
}

}  // namespace torva::formats

// SPDX-License-Identifier: Apache-2.0
// The checks an engineer would make of the values a run accepts, beside the values a run refuses
// (validateInput): one list for `torva check`, Python's check() and every input form.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>

#include "input/field_words.hpp"
#include "input/input_checks.hpp"
#include "input/input_fields.hpp"
#include "input/plausibility.hpp"
#include "model/context.hpp"
#include "model/design_methods.hpp"
#include "model/single.hpp"
#include "torva/input.hpp"

namespace torva {
namespace {

std::string num(double v) { return checkedValueText(v); }
// A value the checks computed, to 6 significant digits as the plausibility warnings give theirs.
std::string rounded(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// Each field is named by its dotted name and found on its line.
class ValueChecks {
 public:
  ValueChecks(const AnalysisInput& in, std::vector<Problem>& out) : in_(in), words_(in.source, num), out_(out) {}

  void run() {
    pile();
    soil();
    methods();
    grid();
    tables();
  }

 private:
  void problem(const std::string& path, const std::string& message, Severity severity = Severity::Error) {
    const std::string label = words_.label(path);
    // The two rows of a layer give one problem: the key and line are the layer's.
    if (words_.own() && std::any_of(out_.begin(), out_.end(), [&](const Problem& p) {
          return p.field == label && p.message == message;
        }))
      return;
    out_.push_back({in_.source.file, in_.source.lineOf(path), label, path, message, severity});
  }
  void note(const std::string& path, const std::string& message) { problem(path, message, Severity::Note); }
  bool english() const { return in_.unitSystem == kEnglish; }
  std::string len() const { return english() ? " ft" : " m"; }

  void pile() {
    const PileInput& p = in_.pile;
    if (p.pileType < 1 || p.pileType > 7)
      problem("pile.pileType", "expected a pile type from 1 to 7, found " + std::to_string(p.pileType));
    if (p.endCondition != 0 && p.endCondition != 1)
      problem("pile.endCondition", "expected 0 (open-ended) or 1 (closed-ended), found " +
                                       std::to_string(p.endCondition));
    if (p.perimeter > 1e-10 && !(p.tipArea > 0))
      problem("pile.tipArea",
              "expected a positive tip area for a noncircular section, found " + words_.value("pile.tipArea", p.tipArea, ""));
    if (p.zeroFrictionLength < 0)
      problem("pile.zeroFrictionLength", "expected a length of 0 or more, found " + num(p.zeroFrictionLength) + len());
    if (p.plugCondition < 0 || p.plugCondition > 2)
      problem("pile.plugCondition", "expected 0 (computed), 1 (plugged) or 2 (unplugged), found " +
                                        std::to_string(p.plugCondition));
  }

  void soil() {
    for (std::size_t i = 0; i < in_.soil.size(); ++i) {
      const SoilRow& s = in_.soil[i];
      const std::string row = "soil[" + std::to_string(i) + "].";
      // A negative weight is refused by the run; a zero one is almost certainly a slip.
      if (s.effectiveUnitWeight == 0)
        problem(row + "effectiveUnitWeight",
                "expected a positive unit weight, found " + words_.value(row + "effectiveUnitWeight", s.effectiveUnitWeight, ""));
      if (i == 0 && s.depth != 0)
        note(row + "depth", std::string("expected the first ") + (words_.own() ? "layer" : "row") + " at the ground surface (0" +
                                len() + "), found " + num(s.depth) + len());
    }
  }

  void methods() {
    const MethodInput& m = in_.methods;
    const int t = m.loadTransferMethod;
    const bool any = std::find(m.methodOn.begin(), m.methodOn.end(), 1) != m.methodOn.end();
    const bool own = words_.own();
    if (!any)
      note("methods.methodOn[0]", std::string("expected at least one method") + (own ? "" : " switched on (1)") +
                                      ", found none: the report will hold no capacity table");
    const std::optional<DesignMethod> method = designMethodNumbered(t);
    const std::string transfer = "methods.loadTransferMethod";
    if (!method) {
      problem(transfer, "expected a design method from 1 to 9, found " + std::to_string(t));
    } else if (designMethodInfo(*method).computedWhen == ComputedWhen::kCptMethodsEnabled && m.cptMethods != 1) {
      const std::string cpt = "methods.cptMethods";
      problem(transfer, "expected a method that is computed, found " + words_.code(transfer, t) +
                            ", a CPT-based method while " +
                            (own ? "cptMethods = " + words_.code(cpt, m.cptMethods) + " (set cptMethods = " +
                                       words_.code(cpt, 1) + " or choose " + methodsWithoutCpt() + ")"
                                 : "cptMethods is " + std::to_string(m.cptMethods) +
                                       " (set cptMethods to 1 or choose a method from 1 to 5)"));
    } else if (*method == DesignMethod::kGeneral && !userLoadTransfers()) {
      problem(transfer, "expected a method that is computed, found " + (own ? words_.code(transfer, t) : "5 (General)") +
                            " but no " + (own ? "layer" : "soil row") + " gives a user unit skin friction or end bearing");
    }
    if (m.criticalDepthMethod == 2 && !(m.criticalDepth > 0))
      problem("methods.criticalDepth", "expected a positive critical depth with criticalDepthMethod" +
                                           (own ? " = " + words_.code("methods.criticalDepthMethod", 2) : " 2") +
                                           ", found " + num(m.criticalDepth) + len());
  }

  // "FHWA, USACE, ... or General": the methods computed without the CPT-based methods.
  static std::string methodsWithoutCpt() {
    std::vector<std::string_view> names;
    for (const DesignMethod m : kMethodsByNumber)
      if (designMethodInfo(m).computedWhen != ComputedWhen::kCptMethodsEnabled) names.push_back(designMethodInfo(m).shortName);
    std::string s;
    for (std::size_t k = 0; k < names.size(); ++k)
      s += (k == 0 ? "\"" : k + 1 == names.size() ? " or \"" : ", \"") + std::string(names[k]) + "\"";
    return s;
  }

  bool userLoadTransfers() const {
    return std::any_of(in_.soil.begin(), in_.soil.end(), [](const SoilRow& s) {
      return std::fabs(s.userUnitFriction) > 1e-10 || std::fabs(s.userUnitBearing) > 1e-10;
    });
  }

  // The checks the run makes before it computes: the soil below the tip and the grid sizes.
  void grid() {
    const PileInput& p = in_.pile;
    const double dl = p.lengthIncrement;
    const double embedded = p.totalLength - p.stickupLength;
    const double beta = kPiBatter * p.batterAngle / 180;
    // A noncircular section counts with its equivalent diameter, as the run takes it.
    const double outside = p.perimeter > 1e-10 ? p.perimeter / kPiEquivalent : p.outsideDiameter;
    const double required = embedded * std::cos(beta) + 2 * outside / (english() ? 12 : 1000);
    const double bottom = in_.bottomDepth;
    // The run's own stop, said as the run does it; the depth it computed is rounded as the
    // warnings round theirs.
    if (required > bottom) {
      const std::string where = bottomPath();
      problem(where, "expected the soil profile to reach two pile diameters below the tip, " +
                         rounded(words_.inKeyUnit(where, required)) + words_.unit(where, len()) + ", found " +
                         words_.value(where, bottom, len()) + ": a run stops there, before any result (completion code 1)");
    }
    // A deepest row above that depth, with the profile reaching it, is plausibility rule W020.
    if (!(dl > 0)) return;
    const double segments = std::floor(bottom / dl + 1e-6);
    const std::string soilBottom = words_.label(bottomPath()) + " " + num(bottom) + len();
    if (segments > kMaxSegments)
      problem("pile.lengthIncrement", "expected at most 500 segments down to " + soilBottom + ", found " +
                                          num(segments) + " with an increment of " + num(dl) + len());
    else if (segments < 1)
      problem("pile.lengthIncrement", "expected an increment not longer than " + soilBottom + ", found " + num(dl) + len());
    const double points = std::floor(embedded / dl + 1e-6) + 1;
    if (embedded > 0 && points > kMaxPoints)
      problem("pile.lengthIncrement", "expected at most 500 penetration points along the embedded length " +
                                          num(embedded) + len() + ", found " + num(points));
    else if (embedded > 0 && points < 2)
      note("pile.lengthIncrement", "expected an increment shorter than the embedded length " + num(embedded) + len() +
                                       ", found " + num(dl) + len() + " (no load-settlement analysis)");
  }

  // The field that gave the bottom of the soil profile: bottomDepth, or in a file without it
  // the deepest soil row it was taken from (the last layer's bottom), while the file's line
  // still gives that row.
  std::string bottomPath() const {
    const InputSource& source = in_.source;
    if (source.lineOf("bottomDepth") != 0 || in_.soil.empty() || in_.soil.back().depth != in_.bottomDepth)
      return "bottomDepth";
    const std::string deepest = "soil[" + std::to_string(in_.soil.size() - 1) + "].depth";
    return source.lineOf(deepest) != 0 ? deepest : "bottomDepth";
  }

  void tables() {
    const double deepest = in_.soil.empty() ? 0 : in_.soil.back().depth;
    for (std::size_t k = 0; k < in_.verificationDepths.size(); ++k) {
      const double z = in_.verificationDepths[k];
      if (z < 0 || z > deepest + 1e-6)
        note("verificationDepths[" + std::to_string(k) + "]", "expected a depth from 0 to the deepest soil row " +
                                                                  num(deepest) + len() + ", found " + num(z) + len() +
                                                                  " (the curve is not printed)");
    }
    const std::vector<AreaRow>& a = in_.areaTable;
    if (in_.pile.areaMode >= 2 && a.size() < 2)
      note("areaTable", "expected at least 2 area rows with areaMode" +
                            (words_.own() ? " = " + words_.code("pile.areaMode", in_.pile.areaMode)
                                          : " " + std::to_string(in_.pile.areaMode)) +
                            ", found " + std::to_string(a.size()) + " (the stiffness table needs two rows)");
    for (std::size_t k = 1; k < a.size(); ++k) {
      if (a[k].distance <= a[k - 1].distance)
        problem("areaTable[" + std::to_string(k) + "].distance",
                "expected a distance below area row " + std::to_string(k) + " (" + num(a[k - 1].distance) + len() +
                    "), found " + num(a[k].distance) + len());
    }
  }

  const AnalysisInput& in_;
  const FieldWords words_;
  std::vector<Problem>& out_;
};

void addReaderWarnings(const InputSource& source, std::vector<Problem>& out) {
  for (const InputSource::Warning& w : source.warnings)
    out.push_back({source.file, w.line, w.field, "", w.message, Severity::Warning});
}

}  // namespace

std::string checkedValueText(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::vector<Problem> checkInputValues(const AnalysisInput& input) {
  std::vector<Problem> out;
  addReaderWarnings(input.source, out);
  const std::size_t first = out.size();
  for (Problem& p : validateInput(input, CptData{})) out.push_back(std::move(p));
  ValueChecks(input, out).run();
  std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                   [](const Problem& a, const Problem& b) { return a.line < b.line; });
  return out;
}

std::vector<Problem> checkCptValues(const CptData& cpt) {
  std::vector<Problem> out;
  addReaderWarnings(cpt.source, out);
  for (Problem& p : validateCptProfile(cpt)) out.push_back(std::move(p));
  return out;
}

void addPlausibility(std::vector<Problem>& problems, const AnalysisInput& input, const CptData& cpt,
                     const std::vector<std::string>& accepted) {
  // A run judges every value it accepts, whatever an engineer's check finds of them: a diameter
  // in mm is then named beside the soil profile it makes too short.
  if (!validateInput(input, cpt).empty()) return;
  std::vector<Problem> warnings = plausibilityOfInput(input, cpt, accepted);
  problems.insert(problems.end(), warnings.begin(), warnings.end());
}

std::vector<Problem> checkInput(const AnalysisInput& input, const CptData& cpt,
                                const std::vector<std::string>& accepted) {
  std::vector<Problem> out = checkInputValues(input);
  std::vector<Problem> cptProblems = checkCptValues(cpt);
  out.insert(out.end(), cptProblems.begin(), cptProblems.end());
  addPlausibility(out, input, cpt, accepted);
  return out;
}

}  // namespace torva

// SPDX-License-Identifier: Apache-2.0
// The values of an input against the physical data model: what a run refuses before the input
// echo uses them, and what `torva check` lists in the same words.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

#include "input/field_words.hpp"
#include "input/input_fields.hpp"
#include "input/input_rules.hpp"
#include "model/context.hpp"
#include "input/input_checks.hpp"
#include "model/single.hpp"
#include "torva/input.hpp"

namespace torva {
namespace {

std::string num(double v) { return checkedValueText(v); }

class Problems {
 public:
  Problems(const InputSource& source, std::vector<Problem>& out) : words(source, num), source_(source), out_(out) {}

  void add(const std::string& path, const std::string& message) {
    if (message.empty()) return;
    const std::string label = words.label(path);
    // The two rows of a layer give one problem: the key and line are the layer's.
    if (words.own() && std::any_of(out_.begin(), out_.end(), [&](const Problem& p) {
          return p.field == label && p.message == message;
        }))
      return;
    out_.push_back({source_.file, source_.lineOf(path), label, path, message});
  }

  const FieldWords words;   // the names and units of the file the values came from

 private:
  const InputSource& source_;
  std::vector<Problem>& out_;
};

// What the reader of a file would have refused: reachable only by values built in code.
void readerRules(const AnalysisInput& in, Problems& p) {
  p.add("unitSystem", unitSystemProblem(in.unitSystem));
  p.add("output.printInterval", printIntervalProblem(in.output.printInterval));
  p.add("soil", soilRowCountProblem(static_cast<long long>(in.soil.size())));
  forEachField(in, [&](std::string_view prefix, std::string_view name, const FieldRef& v) {
    const auto path = [&] { return std::string(prefix) + std::string(name); };
    if (const auto* text = std::get_if<const std::string*>(&v)) {
      if (const std::string problem = titleProblem(**text); !problem.empty()) p.add(path(), problem);
    } else if (const auto* real = std::get_if<const double*>(&v); real && !std::isfinite(**real)) {
      p.add(path(), "expected a finite number, found " + numberText(**real));
    }
  });
  if (std::isfinite(in.pile.lengthIncrement))
    p.add("pile.lengthIncrement", lengthIncrementProblem(in.pile.lengthIncrement));
  p.add("verificationDepths",
        countLimitProblem(static_cast<long long>(in.verificationDepths.size()), kMaxVerificationDepths));
  p.add("areaTable", countLimitProblem(static_cast<long long>(in.areaTable.size()), kMaxAreaRows));
}

// Values outside the physical data model.
void physicalRules(const AnalysisInput& in, Problems& p) {
  const bool english = in.unitSystem == kEnglish;
  const std::string len = english ? " ft" : " m";
  const std::string small = english ? " in" : " mm";
  const PileInput& pile = in.pile;
  const FieldWords& w = p.words;

  // The section: a circular one needs a wall; the enhanced end fits inside the pile.
  const bool circular = !(pile.perimeter > 1e-10);
  const double outside = circular ? pile.outsideDiameter : pile.perimeter / kPiEquivalent;
  if (circular) {
    const std::string d = "pile.outsideDiameter";
    const InputSource::Key* inside = w.key("pile.insideDiameter");
    if (!(pile.outsideDiameter > 0))
      p.add(d, "expected a positive diameter, found " + w.value(d, pile.outsideDiameter, small));
    else if (inside && inside->name == "pile.wallThickness" &&
             (pile.insideDiameter < 0 || pile.insideDiameter >= pile.outsideDiameter))
      // The inside diameter follows from the wall thickness the file gives.
      p.add("pile.insideDiameter", "expected a wall thickness above 0 and at most half the outside diameter (" +
                                       w.value(d, pile.outsideDiameter / 2, small) + "), found " +
                                       w.value(d, (pile.outsideDiameter - pile.insideDiameter) / 2, small));
    else if (pile.insideDiameter < 0 || pile.insideDiameter >= pile.outsideDiameter)
      p.add("pile.insideDiameter", "expected a diameter from 0 to below the outside diameter " +
                                       w.value(d, pile.outsideDiameter, small) + ", found " +
                                       w.value(d, pile.insideDiameter, small));
  }
  if (!(pile.elasticModulus > 0))
    p.add("pile.elasticModulus",
          "expected a positive modulus of elasticity, found " + w.value("pile.elasticModulus", pile.elasticModulus, ""));
  if (!(pile.totalLength > 0))
    p.add("pile.totalLength", "expected a positive pile length, found " + num(pile.totalLength) + len);
  if (pile.stickupLength < 0)
    p.add("pile.stickupLength", "expected a stick-up of 0 or more, found " + num(pile.stickupLength) + len);
  else if (pile.totalLength > 0 && pile.stickupLength >= pile.totalLength)
    p.add("pile.stickupLength", std::string("expected a stick-up shorter than the ") + (w.own() ? "pile.length " : "pile length ") +
                                    num(pile.totalLength) + len + ", found " + num(pile.stickupLength) + len);
  // Without an enhanced end its diameter is that of the section, whatever the file gives, and
  // the check of insideDiameter above covers it: a second line would name a value not in the file.
  const double enhanced = pile.enhancedEndInsideDiameter;
  if (pile.enhancedEndLength >= 1e-5 && (enhanced < 0 || enhanced > outside))
    p.add("pile.enhancedEndInsideDiameter", "expected a diameter from 0 to the outside diameter " +
                                                w.value("pile.outsideDiameter", outside, small) + ", found " +
                                                w.value("pile.enhancedEndInsideDiameter", enhanced, small));
  if (!(std::fabs(pile.batterAngle) < 90))
    p.add("pile.batterAngle", "expected a batter angle between -90 and 90 degrees, found " + num(pile.batterAngle));

  for (std::size_t i = 0; i < in.soil.size(); ++i) {
    const SoilRow& s = in.soil[i];
    const std::string row = "soil[" + std::to_string(i) + "].";
    if (i > 0 && s.depth < in.soil[i - 1].depth) {
      const std::string above = "soil[" + std::to_string(i - 1) + "].depth";
      p.add(row + "depth", "expected a depth not above " + (w.key(above) ? w.label(above) : "soil row " + std::to_string(i)) +
                               " (" + num(in.soil[i - 1].depth) + len + "), found " + num(s.depth) + len);
    }
    if (s.soilType != 1.0 && s.soilType != 2.0 && s.soilType != 3.0)
      p.add(row + "soilType", "expected 1 (sand), 2 (clay) or 3 (silt), found " + num(s.soilType));
    if (s.effectiveUnitWeight < 0)
      p.add(row + "effectiveUnitWeight",
            "expected a unit weight of 0 or more, found " + w.value(row + "effectiveUnitWeight", s.effectiveUnitWeight, ""));
  }

  // The area table is used with areaMode 2 or more.
  if (pile.areaMode >= 2) {
    for (std::size_t k = 0; k < in.areaTable.size(); ++k) {
      if (!(in.areaTable[k].area > 0))
        p.add("areaTable[" + std::to_string(k) + "].area", "expected a positive area, found " + num(in.areaTable[k].area));
    }
  }
}

void cptRules(const CptData& cpt, Problems& p) {
  for (std::size_t k = 0; k < cpt.points.size(); ++k) {
    const CptPoint& point = cpt.points[k];
    // The field's name is made only for a problem: a profile has thousands of points.
    const auto path = [k](const char* field) { return "points[" + std::to_string(k) + "]." + field; };
    if (!std::isfinite(point.depth)) p.add(path("depth"), "expected a finite number, found " + numberText(point.depth));
    if (!std::isfinite(point.coneResistance))
      p.add(path("coneResistance"), "expected a finite number, found " + numberText(point.coneResistance));
    if (k > 0 && point.depth < cpt.points[k - 1].depth)
      p.add(path("depth"), "expected a depth not above CPT point " + std::to_string(k) + " (" +
                               num(cpt.points[k - 1].depth) + "), found " + num(point.depth));
    if (point.coneResistance < 0)
      p.add(path("coneResistance"), "expected a cone resistance of 0 or more, found " +
                                        p.words.value(path("coneResistance"), point.coneResistance, ""));
  }
}

}  // namespace

int InputSource::lineOf(std::string_view field) const {
  constexpr std::string_view kPoints = "points[";
  if (field.substr(0, kPoints.size()) == kPoints) {
    std::size_t k = 0;
    const char* first = field.data() + kPoints.size();
    const auto [end, ec] = std::from_chars(first, field.data() + field.size(), k);
    const std::string_view member(end, static_cast<std::size_t>(field.data() + field.size() - end));
    if (ec == std::errc() && k < pointLines.size()) {
      if (member == "].depth") return pointLines[k][0];
      if (member == "].coneResistance") return pointLines[k][1];
    }
  }
  const auto it = lines.find(field);
  return it == lines.end() ? 0 : it->second;
}

std::string Problem::describe() const {
  const char* kind = severity == Severity::Error ? "" : severity == Severity::Warning ? "warning: " : "note: ";
  std::string s = InputError::describe(file, line, field, kind + message);
  if (!rule.empty()) s += " [" + rule + "]";
  return s;
}

std::vector<Problem> validateInput(const AnalysisInput& input, const CptData& cpt) {
  std::vector<Problem> out;
  Problems inputProblems(input.source, out);
  readerRules(input, inputProblems);
  if (out.empty()) physicalRules(input, inputProblems);
  std::vector<Problem> cptProblems = validateCptProfile(cpt);
  out.insert(out.end(), cptProblems.begin(), cptProblems.end());
  return out;
}

std::vector<Problem> validateCptProfile(const CptData& cpt) {
  std::vector<Problem> out;
  Problems problems(cpt.source, out);
  problems.add("points", countLimitProblem(static_cast<long long>(cpt.points.size()), kMaxCptPoints));
  if (out.empty()) cptRules(cpt, problems);
  return out;
}

}  // namespace torva

// SPDX-License-Identifier: Apache-2.0
#include "input/plausibility.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

#include "input/field_words.hpp"
#include "input/input_fields.hpp"
#include "model/context.hpp"
#include "model/design_methods.hpp"
#include "model/single.hpp"

namespace torva {
namespace {

// docs/checks.md gives each rule's limits and the reason for them.
constexpr std::array<PlausibilityRule, 20> kRules{{
    {"W001", "pile outside diameter outside the sizes of driven piles"},
    {"W002", "pipe wall thinner than 1/150 or thicker than 1/4 of the diameter"},
    {"W003", "pile length below 1 m or above 200 m"},
    {"W004", "modulus of elasticity outside that of pile materials"},
    {"W005", "open-ended steel pipe without a bore: computed closed-ended"},
    {"W010", "effective unit weight outside that of soils"},
    {"W011", "friction angle of a sand row below 15 or above 50 degrees"},
    {"W012", "undrained shear strength of a clay row below 1 kPa or above 1000 kPa"},
    {"W013", "cone resistance above 150 MPa"},
    {"W014", "SPT blow count of a sand row above 100"},
    {"W020", "soil profile stops above the depth the tip rules read"},
    {"W021", "CPT starts more than 1 m below the ground while a CPT-based method runs"},
    {"W022", "CPT ends above the tip plus 1.5 diameters while a CPT-based method runs"},
    {"W023", "CPT with a gap of more than 1 m between points while a CPT-based method runs"},
    {"W030", "LRFD factor of 0: the capacity from the row is 0"},
    {"W031", "a selected method whose inputs are all zero"},
    {"W040", "the load-transfer method was not computed: no load-settlement analysis"},
    {"W041", "the engine's report warns: h/R should be greater than 8"},
    {"W042", "the engine's report warns: plasticity index missing or shear strength ratio undefined"},
    {"W043", "the engine's report warns: no convergence of the load-settlement solution"},
}};

std::string num(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

bool within(double v, double low, double high) { return v >= low && v <= high; }

class Warnings {
 public:
  Warnings(const AnalysisInput& in, std::span<const std::string> accepted, std::vector<Problem>& out)
      : words(in.source, num), in_(in), accepted_(accepted), out_(out) {}

  bool on(std::string_view id) const {
    return std::find(accepted_.begin(), accepted_.end(), id) == accepted_.end();
  }
  void add(std::string_view id, const std::string& path, const std::string& message, const InputSource* source = nullptr) {
    if (!on(id)) return;
    const InputSource& s = source ? *source : in_.source;
    const FieldWords named(s, num);
    const std::string label = path.empty() ? "" : named.label(path);
    // The two rows of a layer give one warning: the key and line are the layer's.
    if (named.own() && std::any_of(out_.begin(), out_.end(), [&](const Problem& p) {
          return p.rule == id && p.field == label && p.message == message;
        }))
      return;
    out_.push_back({s.file, path.empty() ? 0 : s.lineOf(path), label, path, message, Severity::Warning, std::string(id)});
  }

  // Whether the key of `path` is in another unit than its field (m for mm, ksf for psf): the
  // likely slips of a file in the field's unit are then not those of a file in the key's.
  bool shifted(const std::string& path) const {
    const InputSource::Key* k = words.key(path);
    return k && k->shift != 0;
  }
  // The slip of a number written in the field's unit where the key's is read, when that number
  // is plausible: ": did you mean 2000 mm = 2 m?". `v` and the limits are in the field's unit.
  std::string habit(const std::string& path, double v, double low, double high, std::string_view classicUnit) const {
    const double written = words.inKeyUnit(path, v);
    if (!within(written, low, high)) return ": check that the value is in" + words.unit(path, classicUnit);
    return ": did you mean " + num(written) + std::string(classicUnit) + " = " + words.value(path, written, classicUnit) + "?";
  }

  const FieldWords words;   // the names and units of the file the values came from

  bool english() const { return in_.unitSystem == kEnglish; }
  std::string len() const { return english() ? " ft" : " m"; }
  std::string small() const { return english() ? " in" : " mm"; }
  // What the soil is given by: the classic soil rows, or the layers of the file's own words.
  std::string row() const { return words.own() ? "layer" : "row"; }
  double metres(double v) const { return english() ? v * 0.3048 : v; }   // a length to m

 private:
  const AnalysisInput& in_;
  std::span<const std::string> accepted_;
  std::vector<Problem>& out_;
};

void pileRules(const AnalysisInput& in, Warnings& w) {
  const PileInput& p = in.pile;
  const bool english = w.english();
  const std::string small = w.small();
  const FieldWords& words = w.words;
  if (!(p.perimeter > 1e-10) && p.outsideDiameter > 0) {
    const double d = p.outsideDiameter;
    const double low = english ? 4 : 100, high = english ? 400 : 10000;
    const std::string od = "pile.outsideDiameter";
    std::string cause;
    if (w.shifted(od) && !within(d, low, high))
      cause = w.habit(od, d, low, high, small);
    else if (d < low && english && within(d * 12, low, high))
      cause = ": did you mean " + num(d) + " ft = " + num(d * 12) + " in?";
    else if (d < low && !english && within(d * 1000, low, high))
      cause = ": did you mean " + num(d) + " m = " + num(d * 1000) + " mm?";
    else if (d < low && !english && within(d * 10, low, high))
      cause = ": did you mean " + num(d) + " cm = " + num(d * 10) + " mm?";
    else if (d > high && english && within(d / 25.4, low, high))
      cause = ": did you mean " + num(d) + " mm = " + num(d / 25.4) + " in?";
    else if (!within(d, low, high))
      cause = ": check the unit system and that the diameter is in" + small;
    if (!cause.empty())
      w.add("W001", od, "outside diameter " + words.value(od, d, small) + (d < low ? " is below " : " is above ") +
                            words.value(od, d < low ? low : high, small) + ", the " +
                                                (d < low ? "smallest" : "largest") + " driven pile" + cause);
    const double t = (d - p.insideDiameter) / 2;
    if (p.insideDiameter > 0 && p.insideDiameter < d && (t < d / 150 || t > d / 4)) {
      // A file that gives the wall itself has no inside diameter to mistake for it.
      const InputSource::Key* inside = words.key("pile.insideDiameter");
      const bool wall = inside && inside->name == "pile.wallThickness";
      const std::string why = wall       ? ""
                              : t > d / 4 ? "; is the wall thickness " + words.value(od, p.insideDiameter, small) +
                                               " typed as the inside diameter? That would make it " +
                                               words.value(od, d - 2 * p.insideDiameter, small)
                                         : "; the inside diameter is the outside diameter less twice the wall";
      w.add("W002", "pile.insideDiameter", "wall thickness " + words.value(od, t, small) + " is " +
                                               (t < d / 150 ? "below 1/150" : "above 1/4") + " of the diameter (" +
                                               words.value(od, t < d / 150 ? d / 150 : d / 4, small) + ")" + why);
    }
  }
  // The tip rules take a pipe for open only when it has a bore: an open end with an inside
  // diameter of 0 is computed as a closed end, while the report says open-ended.
  if (p.pileType == 1 && p.endCondition == 0 && !(p.perimeter > 1e-10) && p.insideDiameter >= 0 &&
      p.insideDiameter < 1e-10)
    w.add("W005", "pile.insideDiameter", "inside diameter " + words.value("pile.insideDiameter", p.insideDiameter, small) +
                                             " of an open-ended steel pipe: without a bore its tip is computed closed-ended "
                                             "(no soil plug) while the report says open-ended; give the inside diameter, "
                                             "or endCondition 1 for a closed end");
  const double length = p.totalLength;
  const double low = english ? 3.3 : 1, high = english ? 656 : 200;
  if (length > 0 && !within(length, low, high)) {
    std::string cause = ": check the unit system and that the length is in" + w.len();
    if (length > high && english && within(length / 12, low, high))
      cause = ": did you mean " + num(length) + " in = " + num(length / 12) + " ft?";
    else if (length > high && !english && within(length / 1000, low, high))
      cause = ": did you mean " + num(length) + " mm = " + num(length / 1000) + " m?";
    else if (length > high && !english && within(length / 3.28084, low, high))
      cause = ": did you mean " + num(length) + " ft = " + num(length / 3.28084) + " m?";
    w.add("W003", "pile.totalLength", "pile length " + num(length) + w.len() + (length < low ? " is below " : " is above ") +
                                          num(length < low ? low : high) + w.len() + cause);
  }
  const double e = p.elasticModulus;
  const double eLow = english ? 1.0e5 : 1.0e6, eHigh = english ? 5.0e7 : 3.5e8;
  const std::string em = "pile.elasticModulus";
  const std::string eUnit = english ? " psi" : " kPa";
  if (e > 0 && !within(e, eLow, eHigh)) {
    std::string cause = ": check the unit system and that the modulus is in" + eUnit;
    if (w.shifted(em))
      cause = w.habit(em, e, eLow, eHigh, eUnit);
    else if (!english && e < eLow && within(e * 1000, eLow, eHigh))
      cause = ": it reads as MPa; did you mean " + num(e) + " MPa = " + num(e * 1000) + " kPa?";
    else if (!english && e < eLow && within(e * 1e6, eLow, eHigh))
      cause = ": it reads as GPa; did you mean " + num(e) + " GPa = " + num(e * 1e6) + " kPa?";
    else if (!english && e > eHigh && within(e / 1000, eLow, eHigh))
      cause = ": it reads as Pa; did you mean " + num(e) + " Pa = " + num(e / 1000) + " kPa?";
    else if (english && e < eLow && within(e * 1000, eLow, eHigh))
      cause = ": it reads as ksi; did you mean " + num(e) + " ksi = " + num(e * 1000) + " psi?";
    else if (english && e > eHigh && within(e / 6.894757, eLow, eHigh))
      cause = ": it reads as kPa; did you mean " + num(e) + " kPa = " + num(e / 6.894757) + " psi?";
    w.add("W004", em, "modulus of elasticity " + words.value(em, e, eUnit) + " is outside " +
                          num(words.inKeyUnit(em, eLow)) + " to " + words.value(em, eHigh, eUnit) + " (timber to steel)" +
                          cause);
  }
}

void soilRules(const AnalysisInput& in, Warnings& w) {
  const bool english = w.english();
  const FieldWords& words = w.words;
  for (std::size_t i = 0; i < in.soil.size(); ++i) {
    const SoilRow& s = in.soil[i];
    const std::string row = "soil[" + std::to_string(i) + "].";
    const double g = s.effectiveUnitWeight;
    const double gLow = english ? 20 : 3, gHigh = english ? 160 : 25;
    if (g > 0 && !within(g, gLow, gHigh)) {
      std::string cause = ": check the unit system and that the weight is in" + std::string(english ? " pcf" : " kN/m3");
      if (!english && g > gHigh && within(g * 0.157087, gLow, gHigh))
        cause = ": it reads as pcf; did you mean " + num(g) + " pcf = " + num(g * 0.157087) + " kN/m3?";
      else if (!english && g < gLow && within(g * 9.80665, gLow, gHigh))
        cause = ": it reads as a density; " + num(g) + " t/m3 weighs " + num(g * 9.80665) + " kN/m3";
      else if (english && g < gLow && within(g / 0.157087, gLow, gHigh))
        cause = ": it reads as kN/m3; did you mean " + num(g) + " kN/m3 = " + num(g / 0.157087) + " pcf?";
      w.add("W010", row + "effectiveUnitWeight",
            "effective unit weight " + num(g) + (english ? " pcf" : " kN/m3") + " is outside " + num(gLow) + " to " +
                num(gHigh) + (english ? " pcf" : " kN/m3") + cause);
    }
    // 0 with a blow count (a sand row carries it in the remolded-strength column) asks for the
    // angle estimated from the SPT N: not a slip.
    if (s.soilType == 1.0 && !within(s.frictionAngle, 15, 50) &&
        !(s.frictionAngle == 0 && s.remoldedShearStrength > 0)) {
      const double phi = s.frictionAngle;
      std::string cause = phi == 0 ? ": no friction angle given for a sand " + w.row() : ": a value of another column?";
      if (phi > 0 && phi < 1) cause = ": did you mean " + num(phi) + " radians = " + num(phi * 180 / kPiBatter) + " degrees?";
      w.add("W011", row + "frictionAngle",
            "friction angle " + num(phi) + " degrees of a sand " + w.row() + " is outside 15 to 50 degrees" + cause);
    }
    const double su = s.undrainedShearStrength;
    const double suLow = english ? 20 : 1, suHigh = english ? 20000 : 1000;
    const std::string suPath = row + "undrainedShearStrength";
    if (s.soilType == 2.0 && !within(su, suLow, suHigh)) {
      const std::string unit = english ? " psf" : " kPa";
      std::string cause = su == 0 ? ": no strength given for a clay " + w.row() : ": check that the strength is in" + unit;
      if (su > 0 && w.shifted(suPath))
        cause = w.habit(suPath, su, suLow, suHigh, unit);
      else if (!english && su > 0 && su < suLow && within(su * 1000, suLow, suHigh))
        cause = ": it reads as MPa; did you mean " + num(su) + " MPa = " + num(su * 1000) + " kPa?";
      else if (!english && su > suHigh && within(su * 0.04788, suLow, suHigh))
        cause = ": it reads as psf; did you mean " + num(su) + " psf = " + num(su * 0.04788) + " kPa?";
      else if (english && su > 0 && su < suLow && within(su * 1000, suLow, suHigh))
        cause = ": it reads as ksf; did you mean " + num(su) + " ksf = " + num(su * 1000) + " psf?";
      w.add("W012", suPath, "undrained shear strength " + words.value(suPath, su, unit) + " of a clay " + w.row() + " is outside " +
                                num(words.inKeyUnit(suPath, suLow)) + " to " + words.value(suPath, suHigh, unit) + cause);
    }
    const double qcHigh = english ? 3.1328e6 : 150000;   // 150 MPa
    const std::string qcPath = row + "coneResistance";
    const std::string qcUnit = english ? " psf" : " kPa";
    if (s.coneResistance > qcHigh)
      w.add("W013", qcPath, "cone resistance " + words.value(qcPath, s.coneResistance, qcUnit) +
                                " is above 150 MPa, more than any soil gives: check that it is in" +
                                words.unit(qcPath, qcUnit));
    // A sand row carries its blow count in the remolded-strength column.
    if (s.soilType == 1.0 && s.remoldedShearStrength > 100)
      w.add("W014", row + "remoldedShearStrength", "SPT blow count N " + num(s.remoldedShearStrength) +
                                                       " of a sand " + w.row() + " is above 100, the refusal of the test: "
                                                       "a sum of blows, or a value of another column?");
    if (s.lrfdFrictionFactor == 0)
      w.add("W030", row + "lrfdFrictionFactor", "LRFD friction factor 0 makes the skin friction of this row 0: "
                                                "did you mean 1 (unfactored)?");
    if (s.lrfdBearingFactor == 0)
      w.add("W030", row + "lrfdBearingFactor", "LRFD bearing factor 0 makes the end bearing in this row 0: "
                                               "did you mean 1 (unfactored)?");
  }
}

bool switchedOn(const MethodInput& m, DesignMethod method) {
  return m.methodOn[static_cast<std::size_t>(number(method) - 1)] == 1;
}

bool cptMethodRuns(const MethodInput& m) {
  if (m.cptMethods != 1) return false;
  return std::any_of(kDesignMethods.begin(), kDesignMethods.end(), [&](const DesignMethodInfo& info) {
    return info.computedWhen == ComputedWhen::kCptMethodsEnabled && switchedOn(m, info.method);
  });
}

// The depth of the pile tip below the ground, and the pile diameter, both in ft / m.
double tipDepth(const AnalysisInput& in) {
  const double beta = kPiBatter * in.pile.batterAngle / 180;
  return (in.pile.totalLength - in.pile.stickupLength) * std::cos(beta);
}
double diameter(const AnalysisInput& in) {
  const double d = in.pile.perimeter > 1e-10 ? in.pile.perimeter / kPiEquivalent : in.pile.outsideDiameter;
  return d / (in.unitSystem == kEnglish ? 12 : 1000);
}

void profileRules(const AnalysisInput& in, const CptData& cpt, Warnings& w) {
  const std::string len = w.len();
  const double tip = tipDepth(in);
  const double d = diameter(in);
  // A profile short of the tip plus two diameters stops the run (an error of the checks): what
  // the run would carry down to the tip is then not said.
  const bool stops = tip + 2 * d > in.bottomDepth;
  if (!in.soil.empty() && tip + 2 * d > in.soil.back().depth + 1e-9 && !stops)
    w.add("W020", "soil[" + std::to_string(in.soil.size() - 1) + "].depth",
          "the deepest soil row at " + num(in.soil.back().depth) + len + " stops above " + num(tip + 2 * d) + len +
              ", the tip at " + num(tip) + len + " plus the two diameters the tip rules read: its values are carried down");
  if (!cptMethodRuns(in.methods) || cpt.points.empty()) return;
  const double metre = w.english() ? 1 / 0.3048 : 1;
  const CptPoint& first = cpt.points.front();
  const CptPoint& last = cpt.points.back();
  if (first.depth > metre)
    w.add("W021", "", "the CPT starts at " + num(first.depth) + len + ", more than " + num(metre) + len +
                          " below the ground: a CPT-based method carries its first value up", &cpt.source);
  if (last.depth < tip + 1.5 * d - 1e-9 && !stops)
    w.add("W022", "", "the CPT ends at " + num(last.depth) + len + ", above " + num(tip + 1.5 * d) + len +
                          ", the tip at " + num(tip) + len + " plus the 1.5 diameters a CPT-based method reads: "
                          "its last value is carried down", &cpt.source);
  for (std::size_t k = 1; k < cpt.points.size(); ++k) {
    const double gap = cpt.points[k].depth - cpt.points[k - 1].depth;
    if (gap > metre + 1e-9) {
      w.add("W023", "", "the CPT has a gap of " + num(gap) + len + " from " + num(cpt.points[k - 1].depth) + " to " +
                            num(cpt.points[k].depth) + len + ", more than " + num(metre) + len +
                            ": the cone resistance is interpolated across it", &cpt.source);
      break;
    }
  }
}

void methodRules(const AnalysisInput& in, const CptData& cpt, Warnings& w) {
  const MethodInput& m = in.methods;
  const bool rowCones = std::any_of(in.soil.begin(), in.soil.end(), [](const SoilRow& s) { return s.coneResistance != 0; });
  const bool cones = std::any_of(cpt.points.begin(), cpt.points.end(), [](const CptPoint& p) { return p.coneResistance != 0; });
  const bool user = std::any_of(in.soil.begin(), in.soil.end(),
                                [](const SoilRow& s) { return s.userUnitFriction != 0 || s.userUnitBearing != 0; });
  for (DesignMethod method : kMethodsByNumber) {
    if (!switchedOn(m, method)) continue;
    const DesignMethodInfo& info = designMethodInfo(method);
    const std::string path = "methods.methodOn[" + std::to_string(number(method) - 1) + "]";
    const std::string name(info.shortName);
    if (info.computedWhen == ComputedWhen::kCptMethodsEnabled) {
      const std::string cpt = "methods.cptMethods";
      if (m.cptMethods != 1 && w.words.own())
        w.add("W031", path, name + " is selected but cptMethods = " + w.words.code(cpt, m.cptMethods) +
                                ": it is not computed (set cptMethods = " + w.words.code(cpt, 1) + ")");
      else if (m.cptMethods != 1)
        w.add("W031", path, name + " is selected but cptMethods is " + std::to_string(m.cptMethods) +
                                ": it is not computed (set cptMethods to 1)");
      else if (!cones && !rowCones)
        w.add("W031", path, name + " is selected but no CPT point and no soil row gives a cone resistance: its capacity is 0");
    } else if (info.computedWhen == ComputedWhen::kUserLoadTransfers && !user) {
      w.add("W031", path, "the " + name + " method is selected but no soil row gives a user unit skin "
                                          "friction or end bearing: its capacity is 0");
    }
  }
}

// The engine's words, once each, with the rule that lists them.
struct NoticeRule {
  std::string_view start;
  std::string_view id;
};
constexpr std::array<NoticeRule, 5> kNoticeRules{{
    {"LOAD-SETTLEMENT ANALYSIS NOT PERFORMED: THE METHOD FOR UNIT LOAD TRANSFERS", "W040"},
    {"WARNING - h/R", "W041"},
    {"ERROR - NO DATA FOUND FOR PLASTIC INDEX", "W042"},
    {"WARNING - SHEAR STRENGTH RATIO UNDEFINED", "W042"},
    {"WARNING - NO CONVERGENCE", "W043"},
}};

std::string depthList(const std::vector<double>& depths, const std::string& len) {
  if (depths.empty()) return "";
  const auto [low, high] = std::minmax_element(depths.begin(), depths.end());
  if (depths.size() == 1) return " at " + num(*low) + len;
  return " at " + std::to_string(depths.size()) + " depths from " + num(*low) + " to " + num(*high) + len;
}

}  // namespace

std::span<const PlausibilityRule> plausibilityRules() { return kRules; }

bool isPlausibilityRule(std::string_view id) {
  return std::any_of(kRules.begin(), kRules.end(), [&](const PlausibilityRule& r) { return r.id == id; });
}

std::vector<Problem> plausibilityOfInput(const AnalysisInput& input, const CptData& cpt,
                                         std::span<const std::string> accepted) {
  std::vector<Problem> out;
  Warnings w(input, accepted, out);
  pileRules(input, w);
  soilRules(input, w);
  profileRules(input, cpt, w);
  methodRules(input, cpt, w);
  const double qcHigh = w.english() ? 3.1328e6 : 150000;
  const auto high = std::find_if(cpt.points.begin(), cpt.points.end(),
                                 [&](const CptPoint& p) { return p.coneResistance > qcHigh; });
  if (high != cpt.points.end()) {
    // The point at its line, in the unit its file gives it (ksf in analysis.toml of schema 2).
    const FieldWords points(cpt.source, num);
    const std::string point = "points[" + std::to_string(high - cpt.points.begin()) + "].";
    const std::string qc = point + "coneResistance", unit = w.english() ? " psf" : " kPa";
    w.add("W013", qc, "the CPT's cone resistance " + points.value(qc, high->coneResistance, unit) + " at " +
                          points.value(point + "depth", high->depth, w.len()) + " is above 150 MPa, more than any soil "
                          "gives: check that the CPT is in" + points.unit(qc, unit), &cpt.source);
  }
  std::stable_sort(out.begin(), out.end(), [](const Problem& a, const Problem& b) { return a.rule < b.rule; });
  return out;
}

std::vector<Problem> plausibilityOfRun(const EngineNotices& notices, const AnalysisInput& input,
                                       std::span<const std::string> accepted) {
  std::vector<Problem> out;
  Warnings w(input, accepted, out);
  for (const EngineNotice& n : notices.list()) {
    for (const NoticeRule& r : kNoticeRules) {
      if (n.text.compare(0, r.start.size(), r.start) != 0) continue;
      w.add(r.id, "", "the report says \"" + n.text + "\"" + depthList(n.depths, w.len()));
      break;
    }
  }
  return out;
}

}  // namespace torva

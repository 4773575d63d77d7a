// SPDX-License-Identifier: Apache-2.0
// analysis.toml of schema 2 written from structured values: the codes by their words, the soil
// rows as layers (a top row and a bottom row of one type, sharing the depth of the next layer's
// top, become one [[layer]]; any other row a layer of its own without a bottom), every number in
// the unit of schema 2 by moving the decimal point of its shortest digits, so that reading it
// back moves the point home and gives the same double.

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "formats/decimal_text.hpp"
#include "formats/toml_schema2.hpp"
#include "formats/toml_writing.hpp"
#include "model/context.hpp"
#include "model/design_methods.hpp"

namespace torva::formats {
namespace {

using namespace toml_writing;

std::string quoted(std::string_view word) {
  std::string s(1, '"');
  s += word;
  s += '"';
  return s;
}

bool same(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

class Schema2Writer {
 public:
  Schema2Writer(const TomlAnalysis& a) : a_(a), in_(a.input), file_(a.input.source.file), w_(file_, a.input.unitSystem) {}

  [[noreturn]] void refuse(const std::string& field, const std::string& message) const {
    throw InputError{file_, 0, field, message};
  }

  // `v`, held in the classic unit, in the unit of schema 2.
  std::string number(double v, FieldUnit unit, const std::string& field) const {
    if (!std::isfinite(v)) refuse(field, "expected a finite number, found " + numberText(v));
    return decimalText(shifted(decimalOf(v), -classicShift(unit, in_.unitSystem)));
  }
  std::string_view unitOf(FieldUnit unit) const { return schema2UnitWord(unit, in_.unitSystem); }

  std::string word(CodeWords words, int code, const std::string& field, const std::string& what) const {
    const std::string_view w = wordOfCode(words, code);
    if (w.empty()) refuse(field, "expected " + what + " that schema 2 names (" + wordList(words) + "), found " + std::to_string(code));
    return quoted(w);
  }

  std::string take() {
    top();
    pile();
    analysis();
    cpt();
    layers();
    areaTable();
    check();
    writeDesign(w_, a_.design, in_.unitSystem == kEnglish ? "kip" : "kN");
    return w_.take();
  }

 private:
  void top() {
    const bool english = in_.unitSystem == kEnglish;
    if (!english && in_.unitSystem != kSI)
      refuse("unitSystem", "expected 1 (English) or 2 (SI), found " + std::to_string(in_.unitSystem));
    w_.line("# TORVA analysis: axial capacity and settlement of a driven pile.");
    w_.line("# docs/input.md describes every key with its unit and meaning.");
    w_.line();
    w_.entry("schema", "2");
    w_.entry("units", english ? "\"english\"" : "\"si\"",
             english ? "ft, in (pile section), ksf, ksi, pcf" : "m, kPa, kN/m3");
    w_.entry("bottomDepth", number(in_.bottomDepth, FieldUnit::kLength, "bottomDepth"), unitOf(FieldUnit::kLength));
    if (!in_.verificationDepths.empty())
      w_.entry("verificationDepths", realList(w_, in_.verificationDepths, "verificationDepths", 8), unitOf(FieldUnit::kLength));
    w_.table("[project]");
    w_.fields<InputTitles>(in_.titles, titleKeys(), "project.");
    // A name not given (values built in code) is left to its default, the name of the file.
    w_.table("[files]");
    for (const FieldSpec<RunFiles>& f : fileKeys()) {
      const std::string& name = a_.files.*std::get<std::string RunFiles::*>(f.member);
      if (f.name == "versionText" || !name.empty()) w_.entry(f.name, w_.text(name, "files." + std::string(f.name)));
    }
    if (in_.output.printInterval != 1) {
      w_.table("[output]");
      w_.fields<OutputControl>(in_.output, outputKeys(), "output.");
    }
  }

  void pile() {
    const PileInput& p = in_.pile;
    refuseWhatSchema2Refuses(p);
    w_.table("[pile]");
    w_.entry("type", word(kPileTypeWords, p.pileType, "pile.pileType", "a pile type"));
    w_.entry("tip", word(kTipWords, p.endCondition, "pile.endCondition", "an end condition"));
    for (const PileNumberKey& k : kPileNumberKeys) {
      const FieldSpec<PileInput>& f = fieldOf(field_tables::kPile, k.member);
      const double v = p.*k.member;
      const std::string field = "pile." + std::string(f.name);
      if (k.member == &PileInput::insideDiameter) {
        inside();
        continue;
      }
      if (!k.required && same(v, f.fallback)) continue;
      w_.entry(k.name, number(v, f.unit, field), unitOf(f.unit));
    }
    if (p.plugCondition != 0) w_.entry("plug", word(kPlugWords, p.plugCondition, "pile.plugCondition", "a plug condition"));
    if (p.areaMode != 0) w_.entry("areaMode", word(kAreaModeWords, p.areaMode, "pile.areaMode", "an area mode"));
  }

  // The piles whose words schema 2 holds to: an open pipe has a bore (one of inside diameter 0
  // runs closed-ended); an H-pile has none, and is given by its perimeter and tip area together
  // or by its outside diameter alone.
  void refuseWhatSchema2Refuses(const PileInput& p) const {
    if (p.pileType == 1 && p.endCondition == 0 && p.insideDiameter == 0)
      refuse("pile.insideDiameter", "expected an inside diameter above 0 for an open-ended pipe (endCondition 0), found 0: "
                                    "the run computes it closed-ended (endCondition 1)");
    if (p.pileType != 6) return;
    for (const auto& [field, v] : {std::pair{"pile.insideDiameter", p.insideDiameter},
                                   std::pair{"pile.enhancedEndInsideDiameter", p.enhancedEndInsideDiameter}})
      if (!same(v, 0.0)) refuse(field, "expected 0 for an H-pile (pileType 6), found " + numberText(v) + ": schema 2 gives an H-pile no bore");
    if (same(p.perimeter, 0.0) && same(p.tipArea, 0.0)) return;   // by its outside diameter, a solid circle
    for (const auto& [field, v] : {std::pair{"pile.perimeter", p.perimeter}, std::pair{"pile.tipArea", p.tipArea}})
      if (!(v > 0))
        refuse(field, "expected a value above 0 for an H-pile (pileType 6) given by its section, found " + numberText(v) +
                          ": schema 2 gives its perimeter and tip area together");
  }

  // A pipe by its wall thickness when that is a short decimal, else by its inside diameter.
  void inside() {
    const PileInput& p = in_.pile;
    const bool pipe = p.pileType == 1 && p.endCondition == 0;
    if (same(p.insideDiameter, 0.0) && !pipe) return;
    const std::string inside = number(p.insideDiameter, FieldUnit::kSmallLength, "pile.insideDiameter");
    const int shift = -classicShift(FieldUnit::kSmallLength, in_.unitSystem);
    const Decimal wall = half(difference(shifted(decimalOf(p.outsideDiameter), shift), shifted(decimalOf(p.insideDiameter), shift)));
    constexpr std::size_t kShortDecimal = 6;
    if (p.insideDiameter > 0 && !wall.negative && !wall.digits.empty() && significantDigits(wall) <= kShortDecimal)
      w_.entry("wallThickness", decimalText(wall), unitOf(FieldUnit::kSmallLength));
    else
      w_.entry("insideDiameter", inside, unitOf(FieldUnit::kSmallLength));
  }

  void analysis() {
    const MethodInput& m = in_.methods;
    w_.table("[analysis]");
    // A switch of any value but 1 leaves its method out, as the input data file reads it.
    std::string names;
    for (std::size_t k = 0; k < m.methodOn.size(); ++k) {
      if (m.methodOn[k] != 1) continue;
      names += std::string(names.empty() ? "" : ", ") + quoted(designMethodInfo(kMethodsByNumber[k]).shortName);
    }
    w_.entry("methods", "[" + names + "]");
    const auto transfer = designMethodNumbered(m.loadTransferMethod);
    if (!transfer)
      refuse("methods.loadTransferMethod",
             "expected a method 1 to 9 that schema 2 names, found " + std::to_string(m.loadTransferMethod));
    w_.entry("loadTransfer", quoted(designMethodInfo(*transfer).shortName));
    // loadingType: 1 is tension, any other value compression.
    w_.entry("loading", in_.load.loadingType == 1 ? "\"tension\"" : "\"compression\"");
    if (!same(in_.load.tensionReductionFactor, 1.0))
      w_.entry("tensionReductionFactor", number(in_.load.tensionReductionFactor, FieldUnit::kNone, "load.tensionReductionFactor"));
    // cptMethods: 1 runs them, above 1 echoes the CPT table only, below 1 neither.
    if (m.cptMethods != 0)
      w_.entry("cptMethods", m.cptMethods == 1 ? "\"on\"" : m.cptMethods > 1 ? "\"table only\"" : "\"off\"");
    // The switches act at 1 only.
    if (m.reducedSideFriction == 1) w_.entry("reducedSideFriction", "true");
    if (m.icpDrainedClay == 1) w_.entry("icpDrainedClay", "true");
    if (m.longPileOption == 1) w_.entry("longPileOption", "true");
    if (m.criticalDepthMethod != 0)
      w_.entry("criticalDepthMethod",
               word(kCriticalDepthWords, m.criticalDepthMethod, "methods.criticalDepthMethod", "a critical-depth method"));
    if (!same(m.criticalDepth, 0.0))
      w_.entry("criticalDepth", number(m.criticalDepth, FieldUnit::kLength, "methods.criticalDepth"), unitOf(FieldUnit::kLength));
  }

  void cpt() {
    const TomlCptSource& src = a_.cptSource;
    if (src.file.empty() && a_.cpt.points.empty() && a_.cpt.reserved == 0) return;
    w_.table("[cpt]");
    if (!src.file.empty()) {
      w_.entry("file", w_.text(src.file, "cpt.file"));
      if (src.formatGiven) w_.entry("format", w_.text(std::string(cptFormatName(src.format)), "cpt.format"));
      if (!src.import.location.empty()) w_.entry("location", w_.text(src.import.location, "cpt.location"));
      if (!src.import.test.empty()) w_.entry("test", w_.text(src.import.test, "cpt.test"));
      if (src.import.spacing != 0)
        w_.entry("spacing", number(src.import.spacing, FieldUnit::kLength, "cpt.spacing"), unitOf(FieldUnit::kLength));
      if (src.totalResistance) w_.entry("resistance", w_.text(std::string("qt"), "cpt.resistance"));
      if (src.import.seating >= 0)
        w_.entry("seating", number(src.import.seating, FieldUnit::kLength, "cpt.seating"), unitOf(FieldUnit::kLength));
      return;
    }
    w_.entry("reserved", std::to_string(a_.cpt.reserved));
    w_.entry("depth", list(a_.cpt.points, &CptPoint::depth, FieldUnit::kLength, "cpt.depth"), unitOf(FieldUnit::kLength));
    w_.entry("coneResistance", list(a_.cpt.points, &CptPoint::coneResistance, FieldUnit::kStress, "cpt.coneResistance"),
             unitOf(FieldUnit::kStress));
  }

  std::string list(const std::vector<CptPoint>& points, double CptPoint::*member, FieldUnit unit, const std::string& name) const {
    constexpr std::size_t kPerLine = 8;
    if (points.empty()) return "[]";
    std::string s = "[";
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (k % kPerLine == 0) s += points.size() > kPerLine ? "\n  " : "";
      else s += " ";
      s += number(points[k].*member, unit, name + "[" + std::to_string(k) + "]") + ",";
    }
    if (points.size() > kPerLine) s += "\n]";
    else s.back() = ']';
    return s;
  }

  // Whether a key of a layer of `type` fills `member`.
  static bool keyed(unsigned type, double SoilRow::*member) {
    for (const LayerKey& k : kLayerKeys)
      if ((k.types & type) && k.member == member) return true;
    return false;
  }

  // A column no key of the row's soil type fills holds its default. (A sand row's blow-count
  // column is not read at all: its N is in the remolded column.)
  void onlyKeysOfItsType(const SoilRow& r, std::size_t index, int type) const {
    const unsigned bit = soilTypeBit(type);
    for (const FieldSpec<SoilRow>& f : field_tables::kSoilRow) {
      const auto member = std::get<double SoilRow::*>(f.member);
      if (member == &SoilRow::depth || member == &SoilRow::soilType || keyed(bit, member)) continue;
      if (bit == kSand && member == &SoilRow::blowCount) continue;
      if (!same(r.*member, f.fallback))
        refuse("soil[" + std::to_string(index) + "]." + std::string(f.name),
               "expected " + numberText(f.fallback) + " in a " + std::string(wordOfCode(kSoilTypeWords, type)) +
                   " row (a " + std::string(wordOfCode(kSoilTypeWords, type)) + " layer has no " + std::string(f.name) +
                   "), found " + numberText(r.*member));
    }
  }

  void layers() {
    const std::vector<SoilRow>& rows = in_.soil;
    for (std::size_t i = 0; i < rows.size();) {
      const SoilRow& upper = rows[i];
      const std::string row = "soil[" + std::to_string(i) + "].";
      if (upper.soilType != 1.0 && upper.soilType != 2.0 && upper.soilType != 3.0)
        refuse(row + "soilType", "expected 1, 2 or 3 (sand, clay, silt), found " + numberText(upper.soilType));
      if (i > 0 && !(upper.depth >= rows[i - 1].depth))
        refuse(row + "depth", "expected a depth not above the row before it (" + numberText(rows[i - 1].depth) +
                                  "), found " + numberText(upper.depth));
      const int type = static_cast<int>(upper.soilType);
      const unsigned bit = soilTypeBit(type);
      onlyKeysOfItsType(upper, i, type);
      const bool paired = i + 1 < rows.size() && rows[i + 1].soilType == upper.soilType &&
                          rows[i + 1].depth > upper.depth && (i + 2 == rows.size() || rows[i + 2].depth == rows[i + 1].depth);
      const SoilRow* lower = paired ? &rows[i + 1] : nullptr;
      w_.table("[[layer]]");
      w_.entry("top", number(upper.depth, FieldUnit::kLength, row + "depth"), unitOf(FieldUnit::kLength));
      if (lower) w_.entry("bottom", number(lower->depth, FieldUnit::kLength, "soil[" + std::to_string(i + 1) + "].depth"),
                          unitOf(FieldUnit::kLength));
      w_.entry("type", quoted(wordOfCode(kSoilTypeWords, type)));
      for (const LayerKey& k : kLayerKeys) {
        if (!(k.types & bit)) continue;
        const FieldSpec<SoilRow>& f = fieldOf(field_tables::kSoilRow, k.member);
        const FieldUnit unit = layerUnit(k);
        const double a = upper.*k.member;
        const std::string field = row + std::string(f.name);
        const bool required = k.member == &SoilRow::effectiveUnitWeight;
        if (!lower || same(a, lower->*k.member)) {
          if (!required && same(a, f.fallback)) continue;
          w_.entry(k.name, number(a, unit, field), unitOf(unit));
        } else {
          const std::string below = "soil[" + std::to_string(i + 1) + "]." + std::string(f.name);
          w_.entry(k.name, "{ top = " + number(a, unit, field) + ", bottom = " + number(lower->*k.member, unit, below) + " }",
                   unitOf(unit));
        }
      }
      if (lower) onlyKeysOfItsType(*lower, i + 1, type);
      i += lower ? 2 : 1;
    }
  }

  void areaTable() {
    for (std::size_t i = 0; i < in_.areaTable.size(); ++i) {
      w_.table("[[areaTable]]");
      w_.fields<AreaRow>(in_.areaTable[i], areaKeys(), "areaTable[" + std::to_string(i) + "].");
    }
  }

  void check() {
    if (a_.acceptedWarnings.empty()) return;
    std::string ids;
    for (const std::string& id : a_.acceptedWarnings) ids += (ids.empty() ? "\"" : ", \"") + id + "\"";
    w_.table("[check]");
    w_.entry("accept", "[" + ids + "]");
  }

  const TomlAnalysis& a_;
  const AnalysisInput& in_;
  const std::string& file_;
  TomlWriter w_;
};

}  // namespace

std::string writeAnalysisToml2(const TomlAnalysis& a) { return Schema2Writer(a).take(); }

}  // namespace torva::formats

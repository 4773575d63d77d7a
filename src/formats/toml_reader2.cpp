// SPDX-License-Identifier: Apache-2.0
// Schema 2 of analysis.toml: codes by name, a pile by its wall thickness, soil as [[layer]]
// tables in the units of a soil report. Read into the same structured input as schema 1: each
// layer becomes the classic pair of soil rows (its top row and its bottom row), every value moved
// into the classic unit on its decimal digits, so the classic file written from it holds the
// digits the engineer wrote.

#include <string>
#include <vector>

#include "formats/toml_design.hpp"
#include "formats/toml_reading.hpp"
#include "formats/toml_schema2.hpp"
#include "model/context.hpp"
#include "model/design_methods.hpp"

namespace torva::formats::toml_reading {
namespace {

static_assert(hasWordKey("pile", "type") && hasWordKey("pile", "tip") && hasWordKey("pile", "plug") &&
              hasWordKey("pile", "areaMode") && hasWordKey("analysis", "loading") &&
              hasWordKey("analysis", "cptMethods") && hasWordKey("analysis", "criticalDepthMethod") &&
              hasWordKey("layer", "type"));

std::string typesText(unsigned types) {
  std::vector<std::string> names;
  for (const CodeWord& w : kSoilTypeWords)
    if (types & soilTypeBit(w.code)) names.emplace_back(w.word);
  std::string s;
  for (std::size_t k = 0; k < names.size(); ++k) s += (k == 0 ? "" : k + 1 == names.size() ? " and " : ", ") + names[k];
  return s;
}

// " (API RP 2A?)" for "API RP2A".
std::string nearMethod(std::string_view found) {
  return nearMiss(found, kMethodsByNumber, [](DesignMethod m) { return designMethodInfo(m).shortName; });
}

class Schema2Reader {
 public:
  Schema2Reader(TomlReader& r, TomlAnalysis& a) : r_(r), in_(a.input) {}

  // A word of `words` (case-blind) into `out`; the list of words in the message otherwise.
  bool word(const toml::node& n, const std::string& field, CodeWords words, int& out) {
    const auto s = n.as_string();
    const std::optional<int> code = s ? codeOfWord(words, s->get()) : std::nullopt;
    if (!code) {
      r_.problem(TomlReader::lineOf(n), field,
                 "expected " + wordList(words) + ", found " +
                     (s ? quotedText(s->get()) + nearMiss(s->get(), words, [](const CodeWord& w) { return w.word; })
                        : kindOf(n)));
      return false;
    }
    out = *code;
    return true;
  }

  // An optional word of table `t` into the classic field of `k`.
  void optionalWord(const toml::table& t, const WordKey& k, int& out) {
    const std::string field = std::string(k.table) + "." + std::string(k.key);
    const std::string classic(k.classic);
    if (const toml::node* n = t.get(k.key)) {
      note(classic, *n, field, FieldUnit::kNone, k.words);
      word(*n, field, k.words, out);
    } else {
      named(classic, field, TomlReader::lineOf(t), FieldUnit::kNone, k.words);
    }
  }

  void flag(const toml::table& t, std::string_view key, const std::string& prefix, int& out, const std::string& classic) {
    const toml::node* n = t.get(key);
    if (!n) return;
    note(classic, *n, prefix + std::string(key));
    if (const auto b = n->as_boolean()) out = b->get() ? 1 : 0;
    else r_.problem(TomlReader::lineOf(*n), prefix + std::string(key), "expected true or false, found " + kindOf(*n));
  }

  // The classic field `classic` was given by `key` at the line of `n`: the one record of which
  // key made which field, so that the later checks of the field name the key in its unit.
  void note(const std::string& classic, const toml::node& n, const std::string& key, FieldUnit unit = FieldUnit::kNone,
            CodeWords words = {}) {
    in_.source.lines[classic] = TomlReader::lineOf(n);
    named(classic, key, 0, unit, words);
  }
  // The same for a key left out (its default stands): found at `line`, its table's, if no key
  // gave the field.
  void named(const std::string& classic, const std::string& key, int line, FieldUnit unit = FieldUnit::kNone,
            CodeWords words = {}) {
    if (line > 0) in_.source.lines.try_emplace(classic, line);
    InputSource::Key& k = in_.source.keys[classic];
    k.name = key;
    k.shift = classicShift(unit, in_.unitSystem);
    k.unit = std::string(schema2UnitWord(unit, in_.unitSystem));
    k.words.clear();
    for (const CodeWord& w : words) k.words.emplace_back(w.code, std::string(w.word));
  }

  void pile(const toml::table* t) {
    if (!t) {
      r_.problem(kTopLine, "pile", "expected a table [pile], found none");
      return;
    }
    PileInput& p = in_.pile;
    p = tomlDefaults(pileKeys());
    std::vector<std::string_view> known = {"type", "tip", "plug", "areaMode", "wallThickness"};
    for (const PileNumberKey& k : kPileNumberKeys) known.push_back(k.name);
    r_.checkKeys(*t, "pile.", "[pile]", known);
    const int line = TomlReader::lineOf(*t);
    if (const toml::node* n = t->get("type")) {
      const CodeWords words = wordKey("pile", "type").words;
      note("pile.pileType", *n, "pile.type", FieldUnit::kNone, words);
      word(*n, "pile.type", words, p.pileType);
    } else {
      r_.problem(line, "pile.type", "expected " + wordList(kPileTypeWords) + ", found none");
    }
    optionalWord(*t, wordKey("pile", "tip"), p.endCondition);
    optionalWord(*t, wordKey("pile", "plug"), p.plugCondition);
    optionalWord(*t, wordKey("pile", "areaMode"), p.areaMode);
    for (const PileNumberKey& k : kPileNumberKeys) {
      const FieldSpec<PileInput>& f = fieldOf(field_tables::kPile, k.member);
      const std::string field = "pile." + std::string(k.name);
      const std::string_view unit = schema2UnitWord(f.unit, in_.unitSystem);
      if (const toml::node* n = t->get(k.name)) {
        note("pile." + std::string(f.name), *n, field, f.unit);
        r_.number(*n, field, classicShift(f.unit, in_.unitSystem), p.*k.member, unit);
      } else {
        named("pile." + std::string(f.name), field, line, f.unit);
        if (k.required) r_.problem(line, field, "expected a value (" + std::string(unit) + "), found none");
      }
    }
    // The inside diameter, or the wall thickness it follows from (on the digits: 1.5 m less twice
    // 0.05 m is 1400 mm exactly).
    const toml::node* wall = t->get("wallThickness");
    const toml::node* inside = t->get("insideDiameter");
    const toml::node* outside = t->get("outsideDiameter");
    if (wall && inside) {
      r_.problem(TomlReader::lineOf(*wall), "pile.wallThickness", "expected wallThickness or insideDiameter, found both");
    } else if (wall) {
      note("pile.insideDiameter", *wall, "pile.wallThickness", FieldUnit::kSmallLength);
      double thickness = 0;
      const FieldUnit unit = FieldUnit::kSmallLength;
      const int shift = classicShift(unit, in_.unitSystem);
      if (r_.number(*wall, "pile.wallThickness", shift, thickness, schema2UnitWord(unit, in_.unitSystem)) && outside &&
          outside->is_number()) {
        if (thickness < 0) {
          r_.problem(TomlReader::lineOf(*wall), "pile.wallThickness",
                     "expected a wall thickness not below 0, found " + numberText(thickness));
        } else {
          p.insideDiameter = toDouble(difference(shifted(r_.writtenDecimal(*outside), shift),
                                                 twice(shifted(r_.writtenDecimal(*wall), shift))));
        }
      }
    } else if (!inside && p.pileType == 1 && p.endCondition == 0) {
      r_.problem(line, "pile.wallThickness",
                 "expected the wall thickness (or insideDiameter) of an open steel pipe, found neither");
    }
    if (p.pileType == 1 && p.endCondition == 0 && !(wall && inside)) openBore(wall, inside, outside);
    if (p.pileType == 6) hPile(*t, wall, inside, line);
  }

  // An open tip needs a bore: a pipe whose inside diameter is 0 is computed closed-ended, so a
  // file that says open and gives none is refused at the key that gave the diameter.
  void openBore(const toml::node* wall, const toml::node* inside, const toml::node* outside) {
    const toml::node* given = wall ? wall : inside;
    if (!given || !given->is_number() || in_.pile.insideDiameter != 0) return;
    const std::string unit(schema2UnitWord(FieldUnit::kSmallLength, in_.unitSystem));
    const std::string closed = ": a pipe without a bore is computed closed-ended (tip = \"closed\")";
    if (wall) {
      if (!outside || !outside->is_number()) return;
      r_.problem(TomlReader::lineOf(*wall), "pile.wallThickness",
                 "expected a wall thickness below half the outside diameter (" +
                     numberText(toDouble(half(r_.writtenDecimal(*outside)))) + " " + unit + ") for an open tip, found " +
                     numberText(toDouble(r_.writtenDecimal(*wall))) + " " + unit + closed);
    } else {
      r_.problem(TomlReader::lineOf(*inside), "pile.insideDiameter",
                 "expected an inside diameter above 0 for an open tip, found 0 " + unit + closed);
    }
  }

  // An H-pile is a steel section: given by its perimeter and tip area together, or by its
  // outsideDiameter alone (a solid circle of that diameter). It has no bore: a wall or an inside
  // diameter would make the run compute it as an open pipe with a soil plug.
  void hPile(const toml::table& t, const toml::node* wall, const toml::node* inside, int line) {
    const std::string found = ", a key of steel pipe and precast concrete piles: an h-pile is given by its perimeter and "
                              "tipArea (or by outsideDiameter alone, a solid circle)";
    for (const toml::node* n : {wall, inside, t.get("enhancedEndInsideDiameter")}) {
      if (!n) continue;
      const std::string key = n == wall ? "wallThickness" : n == inside ? "insideDiameter" : "enhancedEndInsideDiameter";
      r_.problem(TomlReader::lineOf(*n), "pile." + key, "expected a key of an h-pile, found " + key + found);
    }
    const PileInput& p = in_.pile;
    const struct {
      const char* key;
      const char* other;
      double value;
      FieldUnit unit;
      const char* what;
    } section[] = {{"perimeter", "tipArea", p.perimeter, FieldUnit::kSmallLength, "the perimeter"},
                   {"tipArea", "perimeter", p.tipArea, FieldUnit::kArea, "the tip area"}};
    for (const auto& k : section) {
      const std::string field = "pile." + std::string(k.key);
      const std::string unit(schema2UnitWord(k.unit, in_.unitSystem));
      if (const toml::node* n = t.get(k.key)) {
        if (n->is_number() && !(k.value > 0))
          r_.problem(TomlReader::lineOf(*n), field, std::string("expected ") + k.what + " of the h-pile section above 0, found " +
                                                        numberText(toDouble(r_.writtenDecimal(*n))) + " " + unit);
      } else if (t.get(k.other)) {
        r_.problem(line, field, std::string("expected ") + k.what + " of the h-pile section (" + unit + ") with its " +
                                    k.other + ", found none");
      }
    }
  }

  void analysis(const toml::table* t) {
    if (!t) {
      r_.problem(kTopLine, "analysis", "expected a table [analysis], found none");
      return;
    }
    MethodInput& m = in_.methods;
    m = tomlDefaults(methodKeys());
    m.methodOn.fill(0);
    in_.load.loadingType = 0;
    in_.load.tensionReductionFactor = fieldOf(field_tables::kLoad, &LoadCase::tensionReductionFactor).fallback;
    r_.checkKeys(*t, "analysis.", "[analysis]",
                 {"methods", "loadTransfer", "loading", "tensionReductionFactor", "cptMethods", "reducedSideFriction",
                  "icpDrainedClay", "longPileOption", "criticalDepthMethod", "criticalDepth"});
    const int line = TomlReader::lineOf(*t);
    if (const toml::node* n = t->get("methods")) {
      // A method left out of the list is named by the list.
      for (std::size_t k = 0; k < m.methodOn.size(); ++k)
        note("methods.methodOn[" + std::to_string(k) + "]", *n, "analysis.methods");
      const toml::array* list = n->as_array();
      if (!list) {
        r_.problem(TomlReader::lineOf(*n), "analysis.methods",
                   "expected a list of method names [" + methodNameList() + "], found " + kindOf(*n));
      } else {
        for (std::size_t k = 0; k < list->size(); ++k) {
          const toml::node& item = (*list)[k];
          const auto name = item.as_string();
          const int method = name ? methodNumberNamed(name->get()) : 0;
          if (method == 0) {
            r_.problem(TomlReader::lineOf(item), "analysis.methods[" + std::to_string(k) + "]",
                       "expected one of " + methodNameList() + ", found " +
                           (name ? quotedText(name->get()) + nearMethod(name->get()) : kindOf(item)));
            continue;
          }
          m.methodOn[static_cast<std::size_t>(method - 1)] = 1;
          note("methods.methodOn[" + std::to_string(method - 1) + "]", item, "analysis.methods[" + std::to_string(k) + "]");
        }
      }
    } else {
      r_.problem(line, "analysis.methods", "expected a list of method names [" + methodNameList() + "], found none");
    }
    if (const toml::node* n = t->get("loadTransfer")) {
      note("methods.loadTransferMethod", *n, "analysis.loadTransfer");
      InputSource::Key& key = in_.source.keys["methods.loadTransferMethod"];
      for (const DesignMethod method : kMethodsByNumber)
        key.words.emplace_back(number(method), std::string(designMethodInfo(method).shortName));
      const auto name = n->as_string();
      m.loadTransferMethod = name ? methodNumberNamed(name->get()) : 0;
      if (m.loadTransferMethod == 0)
        r_.problem(TomlReader::lineOf(*n), "analysis.loadTransfer",
                   "expected one of " + methodNameList() + ", found " +
                       (name ? quotedText(name->get()) + nearMethod(name->get()) : kindOf(*n)));
    } else {
      r_.problem(line, "analysis.loadTransfer", "expected the method of the load-transfer curves, found none");
    }
    optionalWord(*t, wordKey("analysis", "loading"), in_.load.loadingType);
    if (const toml::node* n = t->get("tensionReductionFactor")) {
      note("load.tensionReductionFactor", *n, "analysis.tensionReductionFactor");
      r_.number(*n, "analysis.tensionReductionFactor", 0, in_.load.tensionReductionFactor);
    }
    optionalWord(*t, wordKey("analysis", "cptMethods"), m.cptMethods);
    flag(*t, "reducedSideFriction", "analysis.", m.reducedSideFriction, "methods.reducedSideFriction");
    flag(*t, "icpDrainedClay", "analysis.", m.icpDrainedClay, "methods.icpDrainedClay");
    flag(*t, "longPileOption", "analysis.", m.longPileOption, "methods.longPileOption");
    optionalWord(*t, wordKey("analysis", "criticalDepthMethod"), m.criticalDepthMethod);
    if (const toml::node* n = t->get("criticalDepth")) {
      note("methods.criticalDepth", *n, "analysis.criticalDepth", FieldUnit::kLength);
      r_.number(*n, "analysis.criticalDepth", 0, m.criticalDepth, schema2UnitWord(FieldUnit::kLength, in_.unitSystem));
    }
  }

  // Each layer is its top row and its bottom row; a layer without a bottom is one row, the
  // ground down to the next layer's top varying linearly to that layer's values.
  void layers(const std::vector<const toml::table*>& layers) {
    in_.soil.clear();
    std::vector<std::string_view> known = {"top", "bottom", "type"};
    for (const LayerKey& k : kLayerKeys) known.push_back(k.name);
    const std::string_view length = schema2UnitWord(FieldUnit::kLength, in_.unitSystem);
    double previousTop = 0, previousBottom = 0;
    bool previousHasBottom = false, previousOk = false;
    for (std::size_t i = 0; i < layers.size(); ++i) {
      const toml::table& t = *layers[i];
      const std::string name = "layer[" + std::to_string(i) + "]";
      const std::string prefix = name + ".";
      const int line = TomlReader::lineOf(t);
      r_.checkKeys(t, prefix, "[[layer]]", known);
      const std::size_t topIndex = in_.soil.size();
      const std::string topRow = "soil[" + std::to_string(topIndex) + "].";
      const std::string bottomRow = "soil[" + std::to_string(topIndex + 1) + "].";

      int type = 0;
      if (const toml::node* n = t.get("type")) {
        const CodeWords words = wordKey("layer", "type").words;
        note(topRow + "soilType", *n, prefix + "type", FieldUnit::kNone, words);
        if (t.get("bottom")) note(bottomRow + "soilType", *n, prefix + "type", FieldUnit::kNone, words);
        word(*n, prefix + "type", words, type);
      } else {
        r_.problem(line, prefix + "type", "expected " + wordList(kSoilTypeWords) + ", found none");
      }
      double top = 0, bottom = 0;
      bool topOk = false;
      if (const toml::node* n = t.get("top")) {
        note(topRow + "depth", *n, prefix + "top", FieldUnit::kLength);
        topOk = r_.number(*n, prefix + "top", 0, top, length);
      } else {
        r_.problem(line, prefix + "top", "expected a depth (" + std::string(length) + "), found none");
      }
      const toml::node* bottomNode = t.get("bottom");
      const bool hasBottom = bottomNode != nullptr;
      bool bottomOk = false;
      if (bottomNode) {
        note(bottomRow + "depth", *bottomNode, prefix + "bottom", FieldUnit::kLength);
        bottomOk = r_.number(*bottomNode, prefix + "bottom", 0, bottom, length);
        if (bottomOk && topOk && !(bottom > top)) {
          r_.problem(TomlReader::lineOf(*bottomNode), prefix + "bottom",
                     "expected a depth below the top (" + numberText(top) + " " + std::string(length) + "), found " +
                         numberText(bottom));
          bottomOk = false;
        }
      }

      // Gaps and overlaps name both layers.
      if (topOk && previousOk && i > 0) {
        const std::string before = "layer[" + std::to_string(i - 1) + "]";
        const int topLine = TomlReader::lineOf(*t.get("top"));
        if (previousHasBottom && top != previousBottom) {
          r_.problem(topLine, prefix + "top",
                     "expected the bottom of " + before + " (" + numberText(previousBottom) + " " + std::string(length) +
                         "), found " + numberText(top) + " " + std::string(length) + ": " +
                         (top > previousBottom ? "a gap between " + before + " and " + name
                                               : "an overlap of " + before + " and " + name));
        } else if (!previousHasBottom && top < previousTop) {
          r_.problem(topLine, prefix + "top",
                     "expected a depth not above the top of " + before + " (" + numberText(previousTop) + " " +
                         std::string(length) + "), found " + numberText(top) + " " + std::string(length) +
                         ": an overlap of " + before + " and " + name);
        }
      }
      previousOk = topOk && (!hasBottom || bottomOk);
      previousTop = top;
      previousBottom = bottom;
      previousHasBottom = hasBottom;

      SoilRow upper = tomlDefaults(soilKeys());
      upper.depth = top;
      upper.soilType = type;
      SoilRow lower = upper;
      lower.depth = bottom;
      const unsigned bit = soilTypeBit(type);
      bool unitWeight = false;
      for (const LayerKey& k : kLayerKeys) {
        const toml::node* n = t.get(k.name);
        const std::string field = prefix + std::string(k.name);
        const std::string classic(fieldOf(field_tables::kSoilRow, k.member).name);
        if (!n) {
          // A key of the layer's type left out names its default in the layer's rows.
          if (bit & k.types) {
            named(topRow + classic, field, line, layerUnit(k));
            if (hasBottom) named(bottomRow + classic, field, line, layerUnit(k));
          }
          continue;
        }
        if (bit != 0 && !(k.types & bit)) {
          r_.problem(TomlReader::lineOf(*n), field,
                     "expected a key of a " + std::string(wordOfCode(kSoilTypeWords, type)) + " layer, found " +
                         std::string(k.name) + ", a key of " + typesText(k.types) + " layers");
          continue;
        }
        unitWeight = unitWeight || k.member == &SoilRow::effectiveUnitWeight;
        const FieldUnit unit = layerUnit(k);
        const int shift = classicShift(unit, in_.unitSystem);
        const std::string_view unitWord = schema2UnitWord(unit, in_.unitSystem);
        if (const toml::table* linear = n->as_table()) {
          r_.checkKeys(*linear, field + ".", "{ top, bottom }", {"top", "bottom"});
          if (!hasBottom) {
            r_.problem(TomlReader::lineOf(*n), field,
                       "expected one value (a layer without bottom is one soil row), found { top, bottom }");
            continue;
          }
          const toml::node* a = linear->get("top");
          const toml::node* b = linear->get("bottom");
          if (!a || !b) {
            r_.problem(TomlReader::lineOf(*n), field + (a ? ".bottom" : ".top"),
                       "expected a value (" + std::string(unitWord) + "), found none");
            continue;
          }
          note(topRow + classic, *a, field + ".top", unit);
          note(bottomRow + classic, *b, field + ".bottom", unit);
          r_.number(*a, field + ".top", shift, upper.*k.member, unitWord);
          r_.number(*b, field + ".bottom", shift, lower.*k.member, unitWord);
        } else {
          note(topRow + classic, *n, field, unit);
          if (hasBottom) note(bottomRow + classic, *n, field, unit);
          if (r_.number(*n, field, shift, upper.*k.member, unitWord)) lower.*k.member = upper.*k.member;
        }
      }
      if (!unitWeight)
        r_.problem(line, prefix + "effectiveUnitWeight",
                   "expected a value (" + std::string(schema2UnitWord(FieldUnit::kUnitWeight, in_.unitSystem)) +
                       "), found none");
      in_.soil.push_back(upper);
      if (hasBottom) in_.soil.push_back(lower);
    }
  }

 private:
  TomlReader& r_;
  AnalysisInput& in_;
};

}  // namespace

void readSchema2(TomlReader& r, const toml::table& root, TomlRead& result, const fs::path& folder) {
  TomlAnalysis& a = result.analysis;
  AnalysisInput& in = a.input;
  const std::string& fileName = r.file();
  r.checkKeys(root, "", "analysis.toml of schema 2",
              {"schema", "units", "bottomDepth", "verificationDepths", "project", "files", "output", "pile", "analysis",
               "layer", "areaTable", "cpt", "design", "check"});
  if (const toml::node* n = root.get("units")) {
    const auto s = n->as_string();
    const std::string v = s ? lowered(s->get()) : "";
    if (v == "english") in.unitSystem = kEnglish;
    else if (v == "si") in.unitSystem = kSI;
    else r.problem(r.lineOf(*n), "units", "expected \"si\" or \"english\", found " + (s ? quotedText(s->get()) : kindOf(*n)));
    in.source.lines["unitSystem"] = r.lineOf(*n);
    in.source.keys["unitSystem"].name = "units";
  } else {
    r.problem(kTopLine, "units", "expected \"si\" or \"english\", found none");
  }
  const int units = in.unitSystem;
  const std::string_view length = schema2UnitWord(FieldUnit::kLength, units);

  readFiles(r, root, a, fileName, units);

  const toml::table* project = r.table(root, "project");
  r.fields<InputTitles>(project, in.titles, titleKeys(), "project.", "[project]", tableLine(project), units);
  const toml::table* output = r.table(root, "output");
  r.fields<OutputControl>(output, in.output, outputKeys(), "output.", "[output]", tableLine(output), units);

  Schema2Reader reader(r, a);
  reader.pile(r.table(root, "pile"));
  reader.analysis(r.table(root, "analysis"));
  reader.layers(r.tables(root, "layer"));

  readAreaAndDepths(r, root, in, units);
  // The keys outside the tables have the names of their fields.
  in.source.keys["bottomDepth"] = {"bottomDepth", 0, std::string(length), {}};
  for (std::size_t k = 0; k < in.verificationDepths.size(); ++k) {
    const std::string field = "verificationDepths[" + std::to_string(k) + "]";
    in.source.keys[field] = {field, 0, std::string(length), {}};
  }

  if (const toml::table* cpt = r.table(root, "cpt")) {
    readCpt(r, cpt, a, folder, classicShift(FieldUnit::kStress, units));
    // Points written here are named by their lists, in the file's units (a CPT file names its own).
    if (a.cptSource.file.empty() && !a.cpt.points.empty()) {
      a.cpt.source.keys["points[].depth"] = {"cpt.depth", 0, std::string(length), {}};
      a.cpt.source.keys["points[].coneResistance"] = {"cpt.coneResistance", classicShift(FieldUnit::kStress, units),
                                                      std::string(schema2UnitWord(FieldUnit::kStress, units)), {}};
    }
  }
  if (const toml::table* check = r.table(root, "check")) readCheck(r, check, a);
  if (const toml::table* design = r.table(root, "design")) a.design = readDesignTable(*design, units, fileName, result.problems);
}

}  // namespace torva::formats::toml_reading

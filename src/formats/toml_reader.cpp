// SPDX-License-Identifier: Apache-2.0
// analysis.toml read into structured values with toml++. Every key is checked against the
// tables of toml_schema: unknown keys, missing required keys and values of the wrong kind are
// problems naming the file, the line and the key; the line of every value goes to the input's
// source, so later checks of the values point into analysis.toml too.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <string>

#include "formats/toml_depth.hpp"
#include "formats/toml_design.hpp"
#include "formats/toml_reading.hpp"
#include "formats/toml_syntax_slip.hpp"
#include "input/data_file.hpp"
#include "input/plausibility.hpp"
#include "model/context.hpp"

namespace torva::formats {
namespace toml_reading {

void readCpt(TomlReader& r, const toml::table* t, TomlAnalysis& a, const fs::path& folder, int resistanceShift) {
  TomlCptSource& src = a.cptSource;
  src = TomlCptSource{};
  a.cpt = CptData{};
  const int line = tableLine(t);
  r.checkKeys(*t, "cpt.", "[cpt]", std::vector<std::string_view>(std::begin(kCptKeys), std::end(kCptKeys)));
  const toml::node* file = r.find(t, "file", "cpt.file", false, line);
  const int unitSystem = a.input.unitSystem;
  std::string format;
  if (const toml::node* n = r.find(t, "format", "cpt.format", false, line); n && r.text(*n, "cpt.format", format)) {
    if (auto f = cptFormatNamed(format)) {
      src.format = *f;
      src.formatGiven = true;
    } else {
      r.problem(r.lineOf(*n), "cpt.format", "expected " + quotedWords(kCptFormatWords) + ", found " + quotedText(format));
      return;
    }
  }
  if (const toml::node* n = r.find(t, "location", "cpt.location", false, line)) r.text(*n, "cpt.location", src.import.location);
  if (const toml::node* n = r.find(t, "test", "cpt.test", false, line)) r.text(*n, "cpt.test", src.import.test);
  if (const toml::node* n = r.find(t, "spacing", "cpt.spacing", false, line)) {
    if (r.real(*n, "cpt.spacing", src.import.spacing, tomlUnitWord(TomlUnit::kLength, unitSystem)) &&
        src.import.spacing < 0)
      r.problem(r.lineOf(*n), "cpt.spacing", "expected a spacing not below 0, found " +
                                                   numberText(src.import.spacing));
  }
  if (const toml::node* n = r.find(t, "seating", "cpt.seating", false, line)) {
    if (r.real(*n, "cpt.seating", src.import.seating, tomlUnitWord(TomlUnit::kLength, unitSystem)) &&
        src.import.seating < 0)
      r.problem(r.lineOf(*n), "cpt.seating", "expected a seating length not below 0, found " +
                                                   numberText(src.import.seating));
  }
  if (const toml::node* n = r.find(t, "resistance", "cpt.resistance", false, line)) {
    std::string resistance;
    if (r.text(*n, "cpt.resistance", resistance)) {
      if (const auto total = valueOfWord(kCptResistanceWords, resistance)) src.totalResistance = *total;
      else
        r.problem(r.lineOf(*n), "cpt.resistance",
                  "expected " + quotedWords(kCptResistanceWords) + ", found " + quotedText(resistance));
    }
  }
  const toml::node* depth = r.find(t, "depth", "cpt.depth", false, line);
  const toml::node* resistance = r.find(t, "coneResistance", "cpt.coneResistance", false, line);
  const toml::node* reserved = r.find(t, "reserved", "cpt.reserved", false, line);

  if (!file) {
    // The points themselves.
    if (src.formatGiven || !src.import.location.empty() || !src.import.test.empty() || src.import.spacing != 0 ||
        src.import.seating >= 0 || src.totalResistance) {
      r.problem(line, "cpt.file", "expected the file the format, location, test or spacing apply to, found none");
      return;
    }
    if (!depth || !resistance) {
      r.problem(line, depth ? "cpt.coneResistance" : "cpt.depth",
                "expected a file = \"...\" or the lists depth and coneResistance, found " +
                    std::string(depth || resistance ? "one list" : "neither"));
      return;
    }
    std::vector<double> z, qc;
    // Both lists are read, so the problems of each are reported.
    const bool depthsOk = r.realList(*depth, "cpt.depth", z, tomlUnitWord(TomlUnit::kLength, unitSystem));
    const bool resistancesOk =
        r.realList(*resistance, "cpt.coneResistance", qc, tomlUnitWord(TomlUnit::kStress, unitSystem), resistanceShift);
    const bool ok = depthsOk && resistancesOk;
    if (reserved) r.integer(*reserved, "cpt.reserved", a.cpt.reserved);
    if (!ok) return;
    if (z.size() != qc.size()) {
      r.problem(r.lineOf(*resistance), "cpt.coneResistance",
                "expected " + std::to_string(z.size()) + " values as cpt.depth has, found " + std::to_string(qc.size()));
      return;
    }
    a.cpt.source.file = r.file();   // the points are checked at their lines in this file
    for (std::size_t k = 0; k < z.size(); ++k) {
      a.cpt.points.push_back(CptPoint{z[k], qc[k]});
      a.cpt.source.pointLines.push_back(
          {r.lineOf((*depth->as_array())[k]), r.lineOf((*resistance->as_array())[k])});
    }
    return;
  }

  if (depth || resistance || reserved) {
    r.problem(r.lineOf(depth ? *depth : resistance ? *resistance : *reserved), "cpt.file",
              "expected either a file or the points, found both");
    return;
  }
  if (!r.text(*file, "cpt.file", src.file)) return;
  if (src.file.empty()) {
    r.problem(r.lineOf(*file), "cpt.file", "expected a file name, found an empty text");
    return;
  }
  if (!src.formatGiven) src.format = cptFormatOfFile(src.file);
  const fs::path path = folder / src.file;
  try {
    if (src.format == CptFormat::kClassic) {
      if (!src.import.location.empty() || !src.import.test.empty() || src.import.spacing != 0 ||
          src.import.seating >= 0 || src.totalResistance) {
        r.problem(r.lineOf(*file), "cpt.file",
                  "expected an AGS4 or GEF file for a location, test or spacing, found a classic CPT data file");
        return;
      }
      const std::string text = readDataFileOrThrow(path, src.file, "", "a readable CPT data file");
      a.cpt = readCptProfile(text, src.file);
      a.files.cptPath = src.file;
      return;
    }
    if (unitSystem != kEnglish && unitSystem != kSI) return;   // the unit system's own problem says why
    CptImportOptions options = src.import;
    options.unitSystem = unitSystem;
    a.cptImport = importCptFile(path, src.file, src.format, options);
    a.cpt = cptDataOf(a.cptImport, src.file, src.totalResistance);
    if (src.totalResistance)
      a.cptImport.account.notes.push_back("the CPT-based methods read qt (cpt.resistance = \"qt\"), not qc");
  } catch (const InputError& e) {
    r.add(e);   // a problem of the CPT file, named by its own file
  }
}

// [files], the same in both schemas: a name left out follows the name of analysis.toml.
void readFiles(TomlReader& r, const toml::table& root, TomlAnalysis& a, const std::string& fileName, int units) {
  const toml::table* files = r.table(root, "files");
  r.fields<RunFiles>(files, a.files, fileKeys(), "files.", "[files]", tableLine(files), units);
  const std::string stem = stemOf(fileName);
  if (!files || !files->get("versionText")) a.files.versionText = versionString();
  if (!files || !files->get("inputPath")) a.files.inputPath = stem + ".inp";
  if (!files || !files->get("reportPath")) a.files.reportPath = stem + ".out";
  if (!files || !files->get("plotPath")) a.files.plotPath = stem + ".plt";
  a.files.cptPath = withExtension(a.files.inputPath, ".cpt");
}

// [[areaTable]], bottomDepth and verificationDepths, the same in both schemas; read after the soil,
// since the deepest soil row is the obvious bottom of the profile.
void readAreaAndDepths(TomlReader& r, const toml::table& root, AnalysisInput& in, int units) {
  const std::string_view length = tomlUnitWord(TomlUnit::kLength, units);
  in.areaTable.clear();
  const std::vector<const toml::table*> area = r.tables(root, "areaTable");
  for (std::size_t i = 0; i < area.size(); ++i) {
    in.areaTable.emplace_back();
    r.fields<AreaRow>(area[i], in.areaTable.back(), areaKeys(), "areaTable[" + std::to_string(i) + "].",
                      "[[areaTable]]", tableLine(area[i]), units);
  }

  in.bottomDepth = in.soil.empty() ? 0.0 : in.soil.back().depth;
  if (const toml::node* n = r.find(&root, "bottomDepth", "bottomDepth", false, kTopLine))
    r.real(*n, "bottomDepth", in.bottomDepth, length);
  in.verificationDepths.clear();
  if (const toml::node* n = r.find(&root, "verificationDepths", "verificationDepths", false, kTopLine))
    r.realList(*n, "verificationDepths", in.verificationDepths, length);
}

// [check] accept = ["W012", ...]: plausibility rules a deliberate design accepts.
void readCheck(TomlReader& r, const toml::table* t, TomlAnalysis& a) {
  r.checkKeys(*t, "check.", "[check]", {"accept"});
  const toml::node* n = r.find(t, "accept", "check.accept", false, tableLine(t));
  if (!n) return;
  const toml::array* list = n->as_array();
  if (!list) {
    r.problem(TomlReader::lineOf(*n), "check.accept", "expected a list of rule ids (\"W012\"), found " + kindOf(*n));
    return;
  }
  for (std::size_t k = 0; k < list->size(); ++k) {
    const toml::node& item = (*list)[k];
    const std::string field = "check.accept[" + std::to_string(k) + "]";
    const auto id = item.as_string();
    if (!id || !isPlausibilityRule(id->get())) {
      r.problem(TomlReader::lineOf(item), field, "expected a rule id of docs/checks.md (\"W012\"), found " +
                                                     (id ? quotedText(id->get()) : kindOf(item)));
      continue;
    }
    a.acceptedWarnings.push_back(id->get());
  }
}

}  // namespace toml_reading

using namespace toml_reading;

TomlRead readAnalysisToml(std::string_view text, const std::string& fileName, const fs::path& folder) {
  TomlRead result;
  TomlAnalysis& a = result.analysis;
  std::vector<Problem>& problems = result.problems;
  a.input.source.file = fileName;
  if (const int line = tooDeepTomlLine(text)) {
    problems.emplace_back(fileName, line, "", "",
                          "expected tables, keys and lists nested at most " + std::to_string(kMaxTomlDepth) +
                              " deep, found deeper nesting");
    return result;
  }
  toml::table root;
  try {
    root = toml::parse(text, fileName);
  } catch (const toml::parse_error& e) {
    const int line = static_cast<int>(e.source().begin.line);
    if (const std::optional<TomlSlip> slip = tomlSyntaxSlip(text, line))
      problems.emplace_back(fileName, line, slip->key, slip->key, slip->message);
    else
      problems.emplace_back(fileName, line, "", "", "expected TOML, found an error: " + std::string(e.description()));
    return result;
  }
  TomlReader r(fileName, problems, a.input.source, text);
  // `schema = 2` selects the schema in an engineer's words; a file without it is of schema 1.
  if (const toml::node* n = root.get("schema")) {
    const auto schema = n->as_integer();
    if (schema && schema->get() == 2) {
      a.schema = 2;
      readSchema2(r, root, result, folder);
      std::stable_sort(problems.begin(), problems.end(),
                       [](const Problem& x, const Problem& y) { return x.line < y.line; });
      return result;
    }
    if (!schema || schema->get() != 1)
      r.problem(r.lineOf(*n), "schema", "expected 1 or 2, found " + (schema ? std::to_string(schema->get()) : kindOf(*n)));
  }
  r.checkKeys(root, "", "analysis.toml",
              {"schema", "unitSystem", "bottomDepth", "verificationDepths", "files", "titles", "output", "pile",
               "methods", "load", "cpt", "soil", "areaTable", "check", "design"});

  // The unit system first: the units of every other key follow it.
  AnalysisInput& in = a.input;
  if (const toml::node* n = r.find(&root, "unitSystem", "unitSystem", true, kTopLine)) {
    if (auto s = n->as_string()) {
      const std::string v = lowered(s->get());
      if (v == "english") in.unitSystem = kEnglish;
      else if (v == "si") in.unitSystem = kSI;
      else r.problem(r.lineOf(*n), "unitSystem", "expected \"english\" or \"si\", found " + quotedText(s->get()));
    } else {
      r.integer(*n, "unitSystem", in.unitSystem);
    }
  }
  const int units = in.unitSystem;

  readFiles(r, root, a, fileName, units);

  const toml::table* titles = r.table(root, "titles");
  r.fields<InputTitles>(titles, in.titles, titleKeys(), "titles.", "[titles]", tableLine(titles), units);
  const toml::table* output = r.table(root, "output");
  r.fields<OutputControl>(output, in.output, outputKeys(), "output.", "[output]", tableLine(output), units);

  const toml::table* pile = r.table(root, "pile");
  if (!pile) r.problem(kTopLine, "pile", "expected a table [pile], found none");
  else r.fields<PileInput>(pile, in.pile, pileKeys(), "pile.", "[pile]", tableLine(pile), units);

  const toml::table* methods = r.table(root, "methods");
  if (!methods) {
    r.problem(kTopLine, "methods", "expected a table [methods], found none");
  } else {
    in.methods.methodOn.fill(0);
    if (const toml::node* n = r.find(methods, "methodOn", "methods.methodOn", true, tableLine(methods))) {
      const toml::array* list = n->as_array();
      if (!list || list->size() != in.methods.methodOn.size()) {
        r.problem(r.lineOf(*n), "methods.methodOn",
                  "expected a list of 9 switches (FHWA, USACE, Revised Lambda, API RP 2A, General, NGI, "
                  "ICP/MTD, FUGRO, UWA), found " +
                      (list ? std::to_string(list->size()) + " values" : kindOf(*n)));
      } else {
        for (std::size_t k = 0; k < list->size(); ++k) {
          const std::string field = "methods.methodOn[" + std::to_string(k) + "]";
          r.integer((*list)[k], field, in.methods.methodOn[k]);
          in.source.lines[field] = r.lineOf((*list)[k]);
        }
      }
    }
    r.fields<MethodInput>(methods, in.methods, methodKeys(), "methods.", "[methods]",
                          tableLine(methods), units, {"methodOn"});
  }

  const toml::table* load = r.table(root, "load");
  r.fields<LoadCase>(load, in.load, loadKeys(), "load.", "[load]", tableLine(load), units);

  in.soil.clear();
  const std::vector<const toml::table*> soil = r.tables(root, "soil");
  for (std::size_t i = 0; i < soil.size(); ++i) {
    in.soil.emplace_back();
    r.fields<SoilRow>(soil[i], in.soil.back(), soilKeys(), "soil[" + std::to_string(i) + "].", "[[soil]]",
                      tableLine(soil[i]), units);
  }
  readAreaAndDepths(r, root, in, units);

  if (const toml::table* cpt = r.table(root, "cpt")) readCpt(r, cpt, a, folder);
  if (const toml::table* check = r.table(root, "check")) readCheck(r, check, a);
  if (const toml::table* design = r.table(root, "design")) a.design = readDesignTable(*design, units, fileName, problems);
  std::stable_sort(problems.begin(), problems.end(),
                   [](const Problem& x, const Problem& y) { return x.line < y.line; });
  return result;
}

TomlAnalysis loadAnalysisToml(std::string_view text, const std::string& fileName, const fs::path& folder) {
  TomlRead read = readAnalysisToml(text, fileName, folder);
  if (!read.problems.empty()) throw read.problems.front().toError();
  return std::move(read.analysis);
}

}  // namespace torva::formats

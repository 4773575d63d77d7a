// SPDX-License-Identifier: Apache-2.0
// The checks of a schema 2 analysis.toml in the file's own words: each slip named by its key and
// line, its values in the key's unit and its codes by their words; and the input section of the
// results page under the file's keys, the layers as a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/analysis_toml.hpp"
#include "formats/html_input.hpp"
#include "model/context.hpp"
#include "run_fixture.hpp"
#include "torva/input.hpp"
#include "torva/torva.hpp"

namespace torva {
namespace {

namespace fs = std::filesystem;
using namespace formats;
using testing::TempFolder;

fs::path examplePath(const std::string& relative) { return fs::path(TORVA_SOURCE_DIR) / "examples" / relative; }

// A slip: the example's text with `from` replaced by `to` (each pair once), and the one line
// `torva check` must give for it.
struct Slip {
  const char* example;   // folder/file under examples/
  std::vector<std::pair<std::string, std::string>> edits;
  std::string expected;
};

std::vector<std::string> checkedLines(const Slip& slip) {
  const fs::path file = examplePath(slip.example);
  std::string text = TempFolder::readFile(file);
  for (const auto& [from, to] : slip.edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  const TomlRead read = readAnalysisToml(text, "analysis.toml", file.parent_path());
  EXPECT_TRUE(read.problems.empty()) << read.problems.front().describe();
  std::vector<std::string> lines;
  for (const Problem& p : checkInput(read.analysis.input, read.analysis.cpt, read.analysis.acceptedWarnings))
    lines.push_back(p.describe());
  return lines;
}

constexpr const char* kOffshore = "offshore-ags4/analysis.toml";
constexpr const char* kEnglish = "english-pipe/analysis-schema2.toml";

TEST(AnalysisToml2Words, EachSlipIsNamedByItsKeyAndLineInTheFilesUnits) {
  const std::vector<Slip> slips = {
      // Errors of the values: the wall the file gives, not the inside diameter that follows.
      {kOffshore, {{"wallThickness = 0.06", "wallThickness = 1.2"}},
       "analysis.toml:22: pile.wallThickness: expected a wall thickness above 0 and at most half the outside diameter "
       "(1 m), found 1.2 m"},
      {kOffshore, {{"wallThickness = 0.06", "wallThickness = 0"}},
       "analysis.toml:22: pile.wallThickness: expected a wall thickness above 0 and at most half the outside diameter "
       "(1 m), found 0 m"},
      {kOffshore, {{"effectiveUnitWeight = 7.0", "effectiveUnitWeight = -7.0"}},
       "analysis.toml:53: layer[1].effectiveUnitWeight: expected a unit weight of 0 or more, found -7 kN/m3"},
      {kEnglish, {{"elasticModulus = 29000.0", "elasticModulus = -29000.0"}},
       "analysis.toml:30: pile.elasticModulus: expected a positive modulus of elasticity, found -29000 ksi"},
      // The engineer's checks: codes by their words.
      {kOffshore, {{"cptMethods = \"on\"", "cptMethods = \"off\""}},
       "analysis.toml:30: analysis.loadTransfer: expected a method that is computed, found \"ICP/MTD\", a CPT-based "
       "method while cptMethods = \"off\" (set cptMethods = \"on\" or choose \"FHWA\", \"USACE\", \"Revised Lambda\", "
       "\"API RP 2A\" or \"General\")"},
      {kOffshore, {{"cptMethods = \"on\"\n", ""}},
       "analysis.toml:30: analysis.loadTransfer: expected a method that is computed, found \"ICP/MTD\", a CPT-based "
       "method while cptMethods = \"off\" (set cptMethods = \"on\" or choose \"FHWA\", \"USACE\", \"Revised Lambda\", "
       "\"API RP 2A\" or \"General\")"},
      {kOffshore, {{"effectiveUnitWeight = 7.0", "effectiveUnitWeight = 0.0"}},
       "analysis.toml:53: layer[1].effectiveUnitWeight: expected a positive unit weight, found 0 kN/m3"},
      {kOffshore, {{"methods = [\"API RP 2A\", \"ICP/MTD\", \"UWA\", \"FUGRO\", \"NGI\"]", "methods = []"},
                   {"loadTransfer = \"ICP/MTD\"", "loadTransfer = \"API RP 2A\""}},
       "analysis.toml:29: analysis.methods: note: expected at least one method, found none: the report will hold no "
       "capacity table"},
      // Plausibility warnings: values in the key's unit, the slips of a number in the classic unit.
      {kOffshore, {{"outsideDiameter = 2.0", "outsideDiameter = 0.002"}, {"wallThickness = 0.06", "wallThickness = 0.0001"}},
       "analysis.toml:21: pile.outsideDiameter: warning: outside diameter 0.002 m is below 0.1 m, the smallest driven "
       "pile: check that the value is in m [W001]"},
      {kOffshore, {{"outsideDiameter = 2.0", "outsideDiameter = 2000"},
                   {"wallThickness = 0.06", "wallThickness = 60"},
                   {"bottomDepth = 50.0", "bottomDepth = 4100.0"},
                   {"lengthIncrement = 0.5", "lengthIncrement = 10.0"}},
       "analysis.toml:21: pile.outsideDiameter: warning: outside diameter 2000 m is above 10 m, the largest driven pile: "
       "did you mean 2000 mm = 2 m? [W001]"},
      {kOffshore, {{"wallThickness = 0.06", "wallThickness = 0.6"}},
       "analysis.toml:22: pile.wallThickness: warning: wall thickness 0.6 m is above 1/4 of the diameter (0.5 m) [W002]"},
      {kOffshore, {{"undrainedShearStrength = { top = 25.0, bottom = 70.0 }", "undrainedShearStrength = 2500"}},
       "analysis.toml:55: layer[1].undrainedShearStrength: warning: undrained shear strength 2500 kPa of a clay layer is "
       "outside 1 to 1000 kPa: it reads as psf; did you mean 2500 psf = 119.7 kPa? [W012]"},
      {kEnglish, {{"undrainedShearStrength = { top = 0.8, bottom = 1.1 }", "undrainedShearStrength = { top = 800, bottom = 1.1 }"}},
       "analysis.toml:59: layer[1].undrainedShearStrength.top: warning: undrained shear strength 800 ksf of a clay layer "
       "is outside 0.02 to 20 ksf: did you mean 800 psf = 0.8 ksf? [W012]"},
      {kEnglish, {{"elasticModulus = 29000.0", "elasticModulus = 29000000.0"}},
       "analysis.toml:30: pile.elasticModulus: warning: modulus of elasticity 2.9e+07 ksi is outside 100 to 50000 ksi "
       "(timber to steel): did you mean 2.9e+07 psi = 29000 ksi? [W004]"},
      // No angle and no SPT N to estimate it from (with N, 0 asks for the estimate: no warning).
      {kOffshore, {{"frictionAngle = { top = 30.0, bottom = 32.0 }\n", ""}, {"sptN = { top = 8, bottom = 16 }\n", ""}},
       "analysis.toml:38: layer[0].frictionAngle: warning: friction angle 0 degrees of a sand layer is outside 15 to 50 "
       "degrees: no friction angle given for a sand layer [W011]"},
      {kOffshore, {{"sptN = { top = 32, bottom = 45 }", "sptN = 320"}},
       "analysis.toml:68: layer[2].sptN: warning: SPT blow count N 320 of a sand layer is above 100, the refusal of the "
       "test: a sum of blows, or a value of another column? [W014]"},
      {kOffshore, {{"cptMethods = \"on\"", "cptMethods = \"off\""}, {"loadTransfer = \"ICP/MTD\"", "loadTransfer = \"FHWA\""}},
       "analysis.toml:29: analysis.methods[1]: warning: ICP/MTD is selected but cptMethods = \"off\": it is not computed "
       "(set cptMethods = \"on\") [W031]"},
  };
  for (const Slip& slip : slips) {
    SCOPED_TRACE(slip.expected);
    const std::vector<std::string> lines = checkedLines(slip);
    std::string all;
    for (const std::string& l : lines) all += l + "\n";
    // Once: the two rows of a layer are one slip.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), slip.expected), 1) << all;
  }
}

// A field set in code no longer comes from the key that gave it: its problem names the field.
TEST(AnalysisToml2Words, AFieldSetInCodeIsNamedByItself) {
  const fs::path folder = examplePath("offshore-ags4");
  TomlAnalysis a = loadAnalysisToml(TempFolder::readFile(folder / "analysis.toml"), "analysis.toml", folder);
  setField(a.input, "pile.insideDiameter", 2100.0);
  const std::vector<Problem> problems = validateInput(a.input, a.cpt);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].describe(),
            "analysis.toml: pile.insideDiameter: expected a diameter from 0 to below the outside diameter 2 m, found 2.1 m");
}

// The inside diameter a wall thickness gave stands no longer as the file's wall once the outside
// diameter changes; and in other units no key gives its value in its unit. Their checks name
// neither the key nor its line, and give the values as the fields hold them.
TEST(AnalysisToml2Words, AFieldThatFollowedFromASetOneLosesItsKey) {
  const fs::path folder = examplePath("si-pipe");
  TomlAnalysis a = loadAnalysisToml(TempFolder::readFile(folder / "analysis-schema2.toml"), "analysis.toml", folder);
  TomlAnalysis inFeet = a;
  setField(a.input, "pile.outsideDiameter", 0.61);
  std::vector<Problem> problems = validateInput(a.input, a.cpt);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].describe(),
            "analysis.toml: insideDiameter: expected a diameter from 0 to below the outside diameter 0.61 mm, found 584.6 mm");

  const int line = inFeet.input.source.lineOf("pile.elasticModulus");
  ASSERT_GT(line, 0);
  setField(inFeet.input, "unitSystem", torva::kSI);   // the same units: the keys stand
  EXPECT_EQ(inFeet.input.source.lineOf("pile.elasticModulus"), line);
  setField(inFeet.input, "unitSystem", torva::kEnglish);
  EXPECT_EQ(inFeet.input.source.lineOf("pile.elasticModulus"), 0);
  EXPECT_EQ(inFeet.input.source.keys.count("pile.elasticModulus"), 0u);
  EXPECT_EQ(inFeet.input.source.keys.count("pile.pileType"), 1u);   // a code, in no unit
}

// The run's page shows the input in the words of the file: the pile by its wall, the codes by
// name, the layers as a table of top, bottom, type and the keys each layer has.
TEST(AnalysisToml2Words, ThePageShowsTheInputUnderTheFilesKeys) {
  const fs::path folder = examplePath("offshore-ags4");
  const TomlAnalysis a = loadAnalysisToml(TempFolder::readFile(folder / "analysis.toml"), "analysis.toml", folder);
  RunOptions options;
  options.fixedClock = DateTime{2018, 3, 5, 9, 7, 3};
  const InputRun run = runInput(a.input, a.cpt, options, a.files);
  ASSERT_EQ(run.completionCode, kCompleted);
  const std::string page = inputSection(run.results);
  for (const char* shown : {
           "The values as analysis.toml gives them",
           "<th><code>wallThickness</code></th><td>0.06 m <span class=\"meaning\">inside diameter 1.88 m</span></td>",
           "<th><code>outsideDiameter</code></th><td>2 m</td>",
           "<th><code>type</code></th><td>steel pipe</td>",
           "<th><code>loadTransfer</code></th><td>ICP/MTD</td>",
           "<th><code>cptMethods</code></th><td>on</td>",
           "<h3>Layers <code>[[layer]]</code></h3>",
           // The clay layer from 5 to 14 m: linear strengths, a constant plasticity index.
           "<tr><td class=\"num\">1</td><td class=\"num\">5</td><td class=\"num\">14</td><td>clay</td>",
           "<td class=\"num\">25 to 70</td>",
           "<th><code>spt<wbr>N</code></th>",
           "<td class=\"num\">8 to 16</td>",
       })
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  for (const char* classic : {"insideDiameter", "soilType", "methodOn", "blowCount", "[[soil]]", "1880"})
    EXPECT_EQ(page.find(classic), std::string::npos) << classic;
  // A sand layer has no strength of a clay layer: its cells are empty.
  EXPECT_NE(page.find("<tr><td class=\"num\">0</td><td class=\"num\">0</td><td class=\"num\">5</td><td>sand</td><td "
                      "class=\"num\"></td><td class=\"num\">8 to 16</td>"),
            std::string::npos)
      << page;
}

}  // namespace
}  // namespace torva

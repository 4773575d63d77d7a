// SPDX-License-Identifier: Apache-2.0
// The plausibility rules: each common slip, made in a bundled example, gives its warning; the
// examples themselves give none; warnings never change what a run writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "formats/analysis_toml.hpp"
#include "input/plausibility.hpp"
#include "torva/input.hpp"

namespace torva {
namespace {

namespace fs = std::filesystem;

formats::TomlAnalysis example(const std::string& name) {
  const fs::path folder = fs::path(TORVA_SOURCE_DIR) / "examples" / name;
  std::ifstream in(folder / "analysis.toml", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return formats::loadAnalysisToml(text.str(), "analysis.toml", folder);
}

std::vector<std::string> ruleIds(const std::vector<Problem>& problems) {
  std::vector<std::string> ids;
  for (const Problem& p : problems)
    if (!p.rule.empty()) ids.push_back(p.rule);
  return ids;
}

bool has(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::size_t firstSoilRow(const AnalysisInput& in, double soilType) {
  for (std::size_t i = 0; i < in.soil.size(); ++i)
    if (in.soil[i].soilType == soilType) return i;
  ADD_FAILURE() << "no soil row of type " << soilType;
  return 0;
}

// Keeps the CPT points from `top` to `bottom`.
void keepCpt(CptData& cpt, double top, double bottom) {
  std::erase_if(cpt.points, [&](const CptPoint& p) { return p.depth < top || p.depth > bottom; });
}

struct Slip {
  const char* what;
  const char* example;
  std::function<void(AnalysisInput&, CptData&)> make;
  const char* field;   // the dotted name the warning names; "" for one of the CPT as a whole
  const char* id;
  const char* words;   // part of the message: the value and the likely cause
};

const std::vector<Slip>& slips() {
  static const std::vector<Slip> table = {
      {"diameter in metres where mm are read", "si-pipe",
       [](AnalysisInput& in, CptData&) {
         in.pile.outsideDiameter = 2.0;
         in.pile.insideDiameter = 1.9;
       },
       "pile.outsideDiameter", "W001", "2 mm is below 100 mm, the smallest driven pile: did you mean 2 m = 2000 mm?"},
      {"diameter in feet where inches are read", "english-pipe",
       [](AnalysisInput& in, CptData&) {
         in.pile.outsideDiameter = 2.0;
         in.pile.insideDiameter = 1.9;
       },
       "pile.outsideDiameter", "W001", "did you mean 2 ft = 24 in?"},
      {"wall thickness typed as the inside diameter", "si-pipe", [](AnalysisInput& in, CptData&) { in.pile.insideDiameter = 12.7; },
       "pile.insideDiameter", "W002", "is the wall thickness 12.7 mm typed as the inside diameter?"},
      {"a wall thinner than D/150", "si-pipe", [](AnalysisInput& in, CptData&) { in.pile.insideDiameter = in.pile.outsideDiameter - 2; },
       "pile.insideDiameter", "W002", "wall thickness 1 mm is below 1/150"},
      {"a pile shorter than a metre", "si-pipe", [](AnalysisInput& in, CptData&) {
         in.pile.totalLength = 0.6;
         in.pile.stickupLength = 0;
       },
       "pile.totalLength", "W003", "pile length 0.6 m is below 1 m"},
      {"steel modulus in MPa", "si-pipe", [](AnalysisInput& in, CptData&) { in.pile.elasticModulus = 200000; },
       "pile.elasticModulus", "W004", "it reads as MPa; did you mean 200000 MPa = 2e+08 kPa?"},
      {"steel modulus in ksi", "english-pipe", [](AnalysisInput& in, CptData&) { in.pile.elasticModulus = 29000; },
       "pile.elasticModulus", "W004", "it reads as ksi"},
      {"an open pipe without a bore", "english-pipe", [](AnalysisInput& in, CptData&) { in.pile.insideDiameter = 0; },
       "pile.insideDiameter", "W005", "inside diameter 0 in of an open-ended steel pipe: without a bore its tip is "
       "computed closed-ended"},
      {"unit weight in pcf in an SI file", "si-pipe", [](AnalysisInput& in, CptData&) { in.soil[0].effectiveUnitWeight = 120; },
       "soil[0].effectiveUnitWeight", "W010", "it reads as pcf"},
      {"a density in t/m3", "si-pipe", [](AnalysisInput& in, CptData&) { in.soil[0].effectiveUnitWeight = 1.9; },
       "soil[0].effectiveUnitWeight", "W010", "1.9 t/m3 weighs"},
      {"friction angle in radians", "english-pipe",
       [](AnalysisInput& in, CptData&) { in.soil[firstSoilRow(in, 1)].frictionAngle = 0.55; }, "", "W011", "radians"},
      {"no friction angle and no blow count to estimate it from", "english-pipe",
       [](AnalysisInput& in, CptData&) {
         SoilRow& s = in.soil[firstSoilRow(in, 1)];
         s.frictionAngle = 0;
         s.blowCount = s.remoldedShearStrength = 0;
       },
       "", "W011", "no friction angle given"},
      {"undrained strength in MPa", "uniform-clay",
       [](AnalysisInput& in, CptData&) { in.soil[firstSoilRow(in, 2)].undrainedShearStrength = 0.05; }, "", "W012", ""},
      {"cone resistance in Pa", "offshore-si", [](AnalysisInput&, CptData& cpt) { cpt.points[20].coneResistance = 2e8; },
       "", "W013", "above 150 MPa"},
      {"a sum of blows for N", "english-pipe",
       [](AnalysisInput& in, CptData&) { in.soil[firstSoilRow(in, 1)].remoldedShearStrength = 150; }, "", "W014", "above 100"},
      {"soil rows that stop above the tip", "english-pipe",
       [](AnalysisInput& in, CptData&) {
         in.soil.back().depth = in.pile.totalLength - in.pile.stickupLength;
         in.bottomDepth = in.soil.back().depth + 20;
       },
       "", "W020", "plus the two diameters the tip rules read"},
      {"a CPT that starts 5 m down", "offshore-si", [](AnalysisInput&, CptData& cpt) { keepCpt(cpt, 5, 100); },
       "", "W021", "the CPT starts at 5"},
      {"a CPT that stops above the tip", "offshore-si", [](AnalysisInput&, CptData& cpt) { keepCpt(cpt, 0, 30); },
       "", "W022", "the CPT ends at 30 m, above 42.25 m"},
      {"a CPT with a gap", "offshore-si", [](AnalysisInput&, CptData& cpt) {
         std::erase_if(cpt.points, [](const CptPoint& p) { return p.depth > 10.05 && p.depth < 15; });
       },
       "", "W023", "gap of"},
      {"an LRFD factor of 0", "si-pipe", [](AnalysisInput& in, CptData&) { in.soil[1].lrfdFrictionFactor = 0; },
       "soil[1].lrfdFrictionFactor", "W030", "did you mean 1 (unfactored)?"},
      {"a CPT method without a CPT", "offshore-si", [](AnalysisInput& in, CptData& cpt) {
         cpt.points.clear();
         for (SoilRow& s : in.soil) s.coneResistance = 0;
       },
       "methods.methodOn[5]", "W031", "no CPT point and no soil row gives a cone resistance"},
      {"the General method without user values", "english-pipe", [](AnalysisInput& in, CptData&) {
         in.methods.methodOn[4] = 1;
         for (SoilRow& s : in.soil) s.userUnitFriction = s.userUnitBearing = 0;
       },
       "methods.methodOn[4]", "W031", "the General method is selected"},
  };
  return table;
}

TEST(Plausibility, EachSlipGivesItsWarning) {
  for (const Slip& slip : slips()) {
    formats::TomlAnalysis a = example(slip.example);
    slip.make(a.input, a.cpt);
    const std::vector<Problem> problems = checkInput(a.input, a.cpt);
    const auto found = std::find_if(problems.begin(), problems.end(), [&](const Problem& p) { return p.rule == slip.id; });
    if (found == problems.end()) {
      ADD_FAILURE() << slip.what << ": no " << slip.id << (problems.empty() ? "" : ", but " + problems.front().describe());
      continue;
    }
    EXPECT_EQ(found->severity, Severity::Warning) << slip.what;
    if (*slip.field) {
      EXPECT_EQ(found->path, slip.field) << slip.what;
    }
    EXPECT_NE(found->message.find(slip.words), std::string::npos) << slip.what << ": " << found->describe();
    EXPECT_NE(found->describe().find("warning: "), std::string::npos);
    EXPECT_EQ(found->describe().substr(found->describe().size() - 7), std::string(" [") + slip.id + "]");
    // Accepted by its id, the rule says nothing.
    EXPECT_FALSE(has(ruleIds(checkInput(a.input, a.cpt, {slip.id})), slip.id)) << slip.what;
  }
}

// A profile that stops above the tip plus two diameters stops the run: the rules that say what
// the run carries down to the tip (W020 for the soil rows, W022 for the CPT) say nothing then,
// and the check's error says what the run does.
TEST(Plausibility, NoValueIsCarriedDownWhereTheRunStops) {
  for (const double bottom : {45.0, 42.0}) {
    formats::TomlAnalysis a = example("offshore-si");   // a 40 m pile of 1.5 m: 43 m needed
    keepCpt(a.cpt, 0, 30);
    a.input.soil.back().depth = 41;
    a.input.bottomDepth = bottom;
    const std::vector<Problem> problems = checkInput(a.input, a.cpt);
    const std::vector<std::string> ids = ruleIds(problems);
    const bool stops = bottom < 43;
    EXPECT_EQ(has(ids, "W020"), !stops) << bottom;
    EXPECT_EQ(has(ids, "W022"), !stops) << bottom;
    const auto error = std::find_if(problems.begin(), problems.end(), [](const Problem& p) { return p.isError(); });
    EXPECT_EQ(error != problems.end(), stops) << bottom;
    if (error != problems.end()) {
      EXPECT_NE(error->message.find("a run stops there, before any result (completion code 1)"), std::string::npos)
          << error->describe();
    }
    // The run warns as the check does, and stops where it said.
    const InputRun run = runInput(a.input, a.cpt, RunOptions{}, a.files);
    EXPECT_EQ(run.completionCode, stops ? 1 : 0) << bottom;
    EXPECT_EQ(has(ruleIds(run.results.warnings), "W020"), !stops) << bottom;
    EXPECT_EQ(has(ruleIds(run.results.warnings), "W022"), !stops) << bottom;
  }
}

// A friction angle of 0 beside a blow count asks the run to estimate the angle from the SPT N, as
// docs/input.md says: no warning (it once warned "no friction angle given").
TEST(Plausibility, AFrictionAngleEstimatedFromTheBlowCountIsNoSlip) {
  formats::TomlAnalysis a = example("english-pipe");
  SoilRow& s = a.input.soil[firstSoilRow(a.input, 1)];
  s.frictionAngle = 0;
  s.remoldedShearStrength = 20;   // a sand row's SPT N, in the column the file gives it
  EXPECT_FALSE(has(ruleIds(checkInput(a.input, a.cpt)), "W011"));
}

TEST(Plausibility, BundledExamplesGiveNone) {
  for (const char* name : {"english-pipe", "si-pipe", "uniform-clay", "offshore-si"}) {
    const formats::TomlAnalysis a = example(name);
    const std::vector<Problem> problems = checkInput(a.input, a.cpt, a.acceptedWarnings);
    for (const Problem& p : problems) ADD_FAILURE() << name << ": " << p.describe();
    RunOptions options;
    options.acceptedWarnings = a.acceptedWarnings;
    const InputRun run = runInput(a.input, a.cpt, options, a.files);
    EXPECT_EQ(run.completionCode, 0) << name;
    for (const Problem& p : run.results.warnings) ADD_FAILURE() << name << " run: " << p.describe();
  }
}

// The three inputs that gave wrong capacities with nothing said.
TEST(Plausibility, TheSilentWrongAnswersAreNamedAndTheReportStays) {
  struct Case {
    const char* what;
    const char* example;
    std::function<void(AnalysisInput&, CptData&)> make;
    const char* id;
  };
  const Case cases[] = {
      {"a soil row with LRFD factors 0", "si-pipe", [](AnalysisInput& in, CptData&) {
         for (SoilRow& s : in.soil) s.lrfdFrictionFactor = s.lrfdBearingFactor = 0;
       }, "W030"},
      {"outsideDiameter = 2.0 in an SI file", "offshore-si", [](AnalysisInput& in, CptData&) {
         in.pile.outsideDiameter = 2.0;
         in.pile.insideDiameter = 1.9;
       }, "W001"},
      {"a CPT covering 27-30 m", "offshore-si", [](AnalysisInput&, CptData& cpt) { keepCpt(cpt, 27, 30); }, "W022"},
  };
  for (const Case& c : cases) {
    formats::TomlAnalysis a = example(c.example);
    c.make(a.input, a.cpt);
    EXPECT_TRUE(has(ruleIds(checkInput(a.input, a.cpt)), c.id)) << c.what;
    std::ostringstream said;
    RunOptions options;
    options.warnings = &said;
    const InputRun warned = runInput(a.input, a.cpt, options, a.files);
    EXPECT_EQ(warned.completionCode, 0) << c.what;
    EXPECT_TRUE(has(ruleIds(warned.results.warnings), c.id)) << c.what;
    EXPECT_NE(said.str().find(std::string("[") + c.id + "]"), std::string::npos) << c.what;
    // The report and plot file do not change with the warnings, nor hold them.
    RunOptions quiet;
    quiet.acceptedWarnings = {c.id};
    const InputRun accepted = runInput(a.input, a.cpt, quiet, a.files);
    EXPECT_FALSE(has(ruleIds(accepted.results.warnings), c.id)) << c.what;
    EXPECT_EQ(warned.report, accepted.report) << c.what;
    EXPECT_EQ(warned.plot, accepted.plot) << c.what;
    EXPECT_EQ(warned.report.find(std::string("[") + c.id + "]"), std::string::npos) << c.what;
  }
}

// The CPT points of analysis.toml are named by their list, at their line, in the file's unit; a
// classic CPT data file's by their number, in the classic unit.
TEST(Plausibility, CptPointsAreNamedInTheWordsOfTheirFile) {
  const std::string schema2 = R"(schema = 2
units = "english"
[pile]
type = "steel pipe"
outsideDiameter = 36.0
wallThickness = 1.0
length = 100.0
elasticModulus = 29000.0
lengthIncrement = 2.0
[analysis]
methods = ["API RP 2A"]
loadTransfer = "API RP 2A"
[[layer]]
top = 0.0
bottom = 120.0
type = "sand"
effectiveUnitWeight = 60.0
frictionAngle = 33.0
bearingCapacityFactor = 40.0
[cpt]
depth = [0.0, 50.0, 120.0]
coneResistance = [
  100.0,
  QC,
  300.0,
]
)";
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
  };
  struct Case {
    const char* what;
    std::string toml;   // empty: the classic files of english-pipe
    const char* rule;
    int line;
    const char* field;
    const char* words;
  };
  const Case cases[] = {
      {"schema 2 English, in ksf", replaced(schema2, "QC", "20000.0"), "W013", 24, "cpt.coneResistance[1]",
       "the CPT's cone resistance 20000 ksf at 50 ft is above 150 MPa, more than any soil gives: check that the CPT "
       "is in ksf"},
      {"schema 2 SI, in kPa", replaced(replaced(replaced(schema2, "QC", "200000.0"), "\"english\"", "\"si\""),
                                               "36.0\nwallThickness = 1.0", "0.9\nwallThickness = 0.025"), "W013", 24,
       "cpt.coneResistance[1]", "the CPT's cone resistance 200000 kPa at 50 m is above 150 MPa"},
      {"schema 2, a negative value in ksf", replaced(schema2, "QC", "-2.5"), "", 24, "cpt.coneResistance[1]",
       "expected a cone resistance of 0 or more, found -2.5 ksf"},
      {"classic CPT file, in psf", "", "W013", 0, "CPT point 3 coneResistance",
       "the CPT's cone resistance 2e+07 psf at 5 ft is above 150 MPa, more than any soil gives: check that the CPT is "
       "in psf"},
  };
  for (const Case& c : cases) {
    formats::TomlAnalysis a = example("english-pipe");
    if (!c.toml.empty()) a = formats::loadAnalysisToml(c.toml, "analysis.toml", ".");
    else a.cpt.points[2].coneResistance = 2e7;
    const std::vector<Problem> problems = checkInput(a.input, a.cpt);
    const auto found = std::find_if(problems.begin(), problems.end(), [&](const Problem& p) {
      return p.rule == c.rule && p.message.find(c.words) != std::string::npos;
    });
    if (found == problems.end()) {
      ADD_FAILURE() << c.what << ": none" << (problems.empty() ? "" : ", but " + problems.front().describe());
      continue;
    }
    EXPECT_EQ(found->field, c.field) << c.what;
    if (c.line > 0) EXPECT_EQ(found->line, c.line) << c.what;
    else EXPECT_GT(found->line, 0) << c.what << ": the line of the point in its CPT file";
  }
}

// The warnings the engine writes into the report are collected once, with their depths.
TEST(Plausibility, LoadTransferMethodNotComputedIsNamed) {
  formats::TomlAnalysis a = example("english-pipe");
  a.input.methods.cptMethods = 0;
  a.input.methods.loadTransferMethod = 7;
  const InputRun run = runInput(a.input, a.cpt, RunOptions{}, a.files);
  EXPECT_NE(run.report.find("THE METHOD FOR UNIT LOAD TRANSFERS WAS NOT"), std::string::npos);
  const std::vector<std::string> ids = ruleIds(run.results.warnings);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), "W040"), 1);
}

TEST(Plausibility, NoticesAreKeptOnceWithTheirDepths) {
  EngineNotices notices;
  notices.add("WARNING - h/R SHOULD BE GREATER THAN 8.", 30.5);
  notices.add("WARNING - h/R SHOULD BE GREATER THAN 8.", 30.5);
  notices.add("WARNING - h/R SHOULD BE GREATER THAN 8.", 31.5);
  notices.add("WARNING - NO CONVERGENCE AFTER 1000 ITERATIONS", 12);
  notices.add("SOMETHING THE RULES DO NOT KNOW");
  AnalysisInput in;
  in.unitSystem = 2;
  const std::vector<Problem> w = plausibilityOfRun(notices, in);
  ASSERT_EQ(w.size(), 2u);
  EXPECT_EQ(w[0].rule, "W041");
  EXPECT_NE(w[0].message.find("at 2 depths from 30.5 to 31.5 m"), std::string::npos) << w[0].message;
  EXPECT_EQ(w[1].rule, "W043");
  EXPECT_NE(w[1].message.find("at 12 m"), std::string::npos) << w[1].message;
}

// docs/checks.md lists every rule of the table, and no other.
TEST(Plausibility, TheDocumentListsEveryRule) {
  std::ifstream in(fs::path(TORVA_SOURCE_DIR) / "docs" / "checks.md");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> listed;
  const std::regex row(R"(\n\| (W\d{3}) \|)");
  const std::string doc = text.str();
  for (auto it = std::sregex_iterator(doc.begin(), doc.end(), row); it != std::sregex_iterator(); ++it)
    listed.push_back((*it)[1]);
  std::vector<std::string> table;
  for (const PlausibilityRule& r : plausibilityRules()) table.push_back(std::string(r.id));
  EXPECT_EQ(listed, table);
}

}  // namespace
}  // namespace torva

// SPDX-License-Identifier: Apache-2.0
// Values outside the physical data model: a run stops with code 2 and one file:line: field: line
// before the input echo, `torva check` lists the same line, and validateInput returns it.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "input_check.hpp"
#include "run_fixture.hpp"
#include "torva/input.hpp"
#include "torva/torva.hpp"

namespace torva {
namespace {

using testing::TempFolder;

// The english-pipe example (OD 24 in, ID 23 in, 62 ft with 2 ft stick-up) with lines of its
// input data file replaced (1-based), and its CPT data file replaced when given.
struct Edit {
  int line = 0;
  std::string text;
};

struct EditedExample {
  TempFolder folder;
  std::string input;
  std::string cpt;

  EditedExample(const std::vector<Edit>& edits, const std::string& cptText = "") {
    folder.copyExample("english-pipe");
    std::istringstream in(folder.read("pipe24.inp"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (const Edit& e : edits) lines.at(e.line - 1) = e.text;
    for (const std::string& l : lines) input += l + "\n";
    cpt = cptText.empty() ? folder.read("pipe24.cpt") : cptText;
    folder.write("pipe24.inp", input);
    folder.write("pipe24.cpt", cpt);
  }

  struct Outcome {
    int32_t code = 0;
    std::string errors;
    std::string report;
  };
  Outcome run() const {
    MemoryRun m;
    m.files = RunFiles{"0.1.0", "pipe24.inp", "pipe24.out", "pipe24.plt", "pipe24.cpt"};
    m.inputText = input;
    m.cptText = cpt;
    std::ostringstream errors;
    RunOptions o;
    o.fixedClock = DateTime{2018, 3, 5, 9, 7, 3};
    o.errors = &errors;
    const int32_t code = runInMemory(m, o);
    return {code, errors.str(), m.report};
  }
  std::vector<std::string> checkErrors() const {
    std::vector<std::string> out;
    for (const Problem& p : cli::checkFolder(folder.path()).problems)
      if (p.isError()) out.push_back(p.describe());
    return out;
  }
  std::vector<std::string> validated() const {
    std::vector<std::string> out;
    for (const Problem& p : validateInput(readInput(input, "pipe24.inp"), readCptProfile(cpt, "pipe24.cpt")))
      out.push_back(p.describe());
    return out;
  }
};

const std::string kRec5 = "0.0 0.0 24.0 23.0 29000000.0 62.0 2.0";

struct Case {
  std::vector<Edit> edits;
  std::string cpt;
  std::string expected;   // the whole line of the run, the check and validateInput
};

TEST(InputValidation, ImpossibleValuesStopTheRunAsTheCheckSays) {
  const std::vector<Case> cases = {
      // The section.
      {{{5, "0.0 0.0 0.0 0.0 29000000.0 62.0 2.0"}}, "",
       "pipe24.inp:5: outsideDiameter: expected a positive diameter, found 0 in"},
      {{{5, "0.0 0.0 -24.0 0.0 29000000.0 62.0 2.0"}}, "",
       "pipe24.inp:5: outsideDiameter: expected a positive diameter, found -24 in"},
      {{{5, "0.0 0.0 24.0 25.0 29000000.0 62.0 2.0"}}, "",
       "pipe24.inp:5: insideDiameter: expected a diameter from 0 to below the outside diameter 24 in, found 25 in"},
      {{{5, "0.0 0.0 24.0 24.0 29000000.0 62.0 2.0"}}, "",
       "pipe24.inp:5: insideDiameter: expected a diameter from 0 to below the outside diameter 24 in, found 24 in"},
      {{{5, "0.0 0.0 24.0 -1.0 29000000.0 62.0 2.0"}}, "",
       "pipe24.inp:5: insideDiameter: expected a diameter from 0 to below the outside diameter 24 in, found -1 in"},
      {{{6, "10.0 -1.0 0.0"}}, "",
       "pipe24.inp:6: enhancedEndInsideDiameter: expected a diameter from 0 to the outside diameter 24 in, found -1 in"},
      {{{6, "10.0 24.5 0.0"}}, "",
       "pipe24.inp:6: enhancedEndInsideDiameter: expected a diameter from 0 to the outside diameter 24 in, found 24.5 in"},
      // Modulus, lengths, batter.
      {{{5, "0.0 0.0 24.0 23.0 0.0 62.0 2.0"}}, "",
       "pipe24.inp:5: elasticModulus: expected a positive modulus of elasticity, found 0"},
      {{{5, "0.0 0.0 24.0 23.0 -29000000.0 62.0 2.0"}}, "",
       "pipe24.inp:5: elasticModulus: expected a positive modulus of elasticity, found -29000000"},
      {{{5, "0.0 0.0 24.0 23.0 29000000.0 0.0 0.0"}}, "",
       "pipe24.inp:5: totalLength: expected a positive pile length, found 0 ft"},
      {{{5, "0.0 0.0 24.0 23.0 29000000.0 62.0 -1.0"}}, "",
       "pipe24.inp:5: stickupLength: expected a stick-up of 0 or more, found -1 ft"},
      {{{5, "0.0 0.0 24.0 23.0 29000000.0 62.0 62.0"}}, "",
       "pipe24.inp:5: stickupLength: expected a stick-up shorter than the pile length 62 ft, found 62 ft"},
      {{{6, "0.0 0.0 90.0"}}, "",
       "pipe24.inp:6: batterAngle: expected a batter angle between -90 and 90 degrees, found 90"},
      {{{6, "0.0 0.0 -120.0"}}, "",
       "pipe24.inp:6: batterAngle: expected a batter angle between -90 and 90 degrees, found -120"},
      // The soil rows.
      {{{10, "0.0 4.0 1.0 115.0 0.0 0.0"}}, "",
       "pipe24.inp:10: soil row 1 soilType: expected 1 (sand), 2 (clay) or 3 (silt), found 4"},
      {{{12, "10.0 1.5 1.0 115.0 0.0 0.0"}}, "",
       "pipe24.inp:12: soil row 2 soilType: expected 1 (sand), 2 (clay) or 3 (silt), found 1.5"},
      {{{10, "0.0 0.0 1.0 115.0 0.0 0.0"}}, "",
       "pipe24.inp:10: soil row 1 soilType: expected 1 (sand), 2 (clay) or 3 (silt), found 0"},
      {{{14, "8.0 2.0 1.0 55.0 0.0 0.0"}}, "",
       "pipe24.inp:14: soil row 3 depth: expected a depth not above soil row 2 (10 ft), found 8 ft"},
      {{{10, "0.0 2.0 1.0 -5.0 0.0 0.0"}}, "",
       "pipe24.inp:10: soil row 1 effectiveUnitWeight: expected a unit weight of 0 or more, found -5"},
      // The area table, used with areaMode 2.
      {{{36, "2 2\n0.0 36.9\n60.0 0.0"}}, "",
       "pipe24.inp:38: area row 2 area: expected a positive area, found 0"},
      // The CPT data file.
      {{}, "0 3\n0.0 100.0\n2.0 200.0\n1.0 300.0\n",
       "pipe24.cpt:4: CPT point 3 depth: expected a depth not above CPT point 2 (2), found 1"},
      {{}, "0 2\n0.0 100.0\n1.0 -5.0\n",
       "pipe24.cpt:3: CPT point 2 coneResistance: expected a cone resistance of 0 or more, found -5"},
      // The first problem in the order of the files is the one a run reports.
      {{{14, "8.0 2.0 1.0 55.0 0.0 0.0"}, {5, "0.0 0.0 24.0 23.0 0.0 62.0 2.0"}}, "0 2\n0.0 100.0\n1.0 -5.0\n",
       "pipe24.inp:5: elasticModulus: expected a positive modulus of elasticity, found 0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const EditedExample example(c.edits, c.cpt);
    const auto outcome = example.run();
    EXPECT_EQ(outcome.code, kFailed);
    EXPECT_EQ(outcome.errors, c.expected + "\n");
    // The fatal line ends the report, right after the heading: no echo of the values.
    const std::string tail = "\n\n\n" + c.expected + "\n";
    EXPECT_EQ(outcome.report.substr(outcome.report.size() - std::min(outcome.report.size(), tail.size())), tail);
    EXPECT_EQ(outcome.report.find("INPUT INFORMATION"), std::string::npos);

    const std::vector<std::string> checked = example.checkErrors();
    EXPECT_NE(std::find(checked.begin(), checked.end(), c.expected), checked.end());
    const std::vector<std::string> validated = example.validated();
    ASSERT_FALSE(validated.empty());
    EXPECT_EQ(validated.front(), c.expected);
  }
}

TEST(InputValidation, ValuesTheDataModelAllowsKeepRunning) {
  const std::vector<std::vector<Edit>> cases = {
      {},
      {{6, "0.0 30.0 0.0"}},                                      // no enhanced end: its diameter is unused
      {{6, "10.0 24.0 0.0"}},                                     // enhanced end as wide as the pile
      {{5, "40.0 100.0 24.0 30.0 29000000.0 62.0 2.0"}},          // noncircular: the diameters are not read
      {{5, "0.0 0.0 24.0 0.0 29000000.0 62.0 0.0"}},              // solid section, no stick-up
      {{6, "0.0 0.0 -30.0"}},
      {{10, "0.0 3.0 1.0 0.0 0.0 0.0"}},                          // zero unit weight
      {{36, "2 1\n0.0 36.9\n60.0 0.0"}},                          // the area table is not used
  };
  for (const auto& edits : cases) {
    const EditedExample example(edits);
    SCOPED_TRACE(edits.empty() ? "unchanged" : edits.front().text);
    const auto outcome = example.run();
    EXPECT_NE(outcome.code, kFailed) << outcome.errors;
    EXPECT_TRUE(example.validated().empty());
  }
}

TEST(InputValidation, MessagesOfValuesFromNoFileNameNoFile) {
  struct Case {
    std::string file;
    int line;
    std::string field;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"pipe24.inp", 4, "UnitSystem", "pipe24.inp:4: UnitSystem: expected 1 or 2"},
      {"pipe24.inp", 0, "UnitSystem", "pipe24.inp: UnitSystem: expected 1 or 2"},
      {"names.dat", 0, "", "names.dat: expected 1 or 2"},
      {"", 0, "UnitSystem", "UnitSystem: expected 1 or 2"},
      {"", 4, "UnitSystem", "line 4: UnitSystem: expected 1 or 2"},   // text read under no name
      {"", 0, "", "expected 1 or 2"},
  };
  for (const Case& c : cases) {
    const InputError e{c.file, c.line, c.field, "expected 1 or 2"};
    EXPECT_EQ(e.describe(), c.expected);
    EXPECT_EQ((Problem{c.file, c.line, c.field, "", "expected 1 or 2"}.describe()), c.expected);
  }
  // Text read under no name keeps its lines.
  std::string text = EditedExample({{4, "3 5 10 0"}}).input;
  try {
    readInput(text, "");
    FAIL() << "a unit system of 3 was read";
  } catch (const InputError& e) {
    EXPECT_STREQ(e.what(), "line 4: UnitSystem: expected 1 (English) or 2 (SI), found 3");
  }
}

TEST(InputValidation, StructuredValuesGetTheReadersWordsWithoutLines) {
  AnalysisInput in;
  in.unitSystem = 3;
  in.output.printInterval = 0;
  in.soil.resize(1);
  in.pile.outsideDiameter = std::numeric_limits<double>::quiet_NaN();
  std::vector<std::string> lines;
  for (const Problem& p : validateInput(in, CptData{})) lines.push_back(p.describe());
  // No file: no file name, and no colon left in its place.
  const std::vector<std::string> expected = {
      "UnitSystem: expected 1 (English) or 2 (SI), found 3",
      "printInterval: expected at least 1, found 0",
      "number of soil rows: expected at least 2, found 1",
      "outsideDiameter: expected a finite number, found nan",
      "lengthIncrement: expected a positive length, found 0",
  };
  EXPECT_EQ(lines, expected);

  // A run of such values stops as a run of a file would, naming the run's file.
  const InputRun run = runInput(in, CptData{}, RunOptions{}, RunFiles{"v", "study.inp", "o", "p", ""});
  EXPECT_EQ(run.completionCode, kFailed);
  EXPECT_NE(run.report.find("study.inp: UnitSystem: expected 1 (English) or 2 (SI), found 3"), std::string::npos);
  // Without one it names none, in the report and in what it throws.
  const InputRun unnamed = runInput(in, CptData{}, RunOptions{});
  EXPECT_EQ(unnamed.completionCode, kFailed);
  EXPECT_NE(unnamed.report.find("\nUnitSystem: expected 1 (English) or 2 (SI), found 3\n"), std::string::npos);
  EXPECT_EQ(unnamed.report.find(": UnitSystem"), std::string::npos);

  // Setting a field forgets its line, and names it by the dotted name it was set by; the others
  // keep theirs.
  EditedExample example({});
  AnalysisInput read = readInput(example.input, "pipe24.inp");
  setField(read, "pile.elasticModulus", -1.0);
  setField(read, "soil[0].soilType", 7.0);
  const std::vector<Problem> problems = validateInput(read, CptData{});
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].describe(), "pipe24.inp: pile.elasticModulus: expected a positive modulus of elasticity, found -1");
  EXPECT_EQ(problems[1].describe(), "pipe24.inp: soil[0].soilType: expected 1 (sand), 2 (clay) or 3 (silt), found 7");
  EXPECT_EQ(problems[0].path, "pile.elasticModulus");
  EXPECT_EQ(problems[1].path, "soil[0].soilType");
}

}  // namespace
}  // namespace torva

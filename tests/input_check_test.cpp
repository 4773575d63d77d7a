// SPDX-License-Identifier: Apache-2.0
// `torva check`: every problem of an input folder, as file:line: field: expected, found.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "input_check.hpp"
#include "run_fixture.hpp"

namespace torva {
namespace {

using testing::TempFolder;

// The english-pipe example with some lines of its input data file replaced (1-based).
struct Edited {
  TempFolder folder;
  explicit Edited(const std::vector<std::pair<int, std::string>>& edits) {
    folder.copyExample("english-pipe");
    std::istringstream in(folder.read("pipe24.inp"));
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    for (const auto& [n, text] : edits) lines.at(n - 1) = text;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    folder.write("pipe24.inp", text);
  }
  std::vector<std::string> warnings() const {
    std::vector<std::string> out;
    for (const Problem& p : cli::checkFolder(folder.path()).problems)
      if (p.severity == Severity::Warning) out.push_back(p.describe());
    return out;
  }
  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const Problem& p : cli::checkFolder(folder.path()).problems)
      if (p.isError()) out.push_back(p.describe());
    return out;
  }
};

struct Case {
  int line;
  const char* text;
  const char* expected;   // the first error, whole
};

TEST(InputCheck, EachProblemNamesFileLineAndField) {
  const Case cases[] = {
      {4, "3 5 10 0", "pipe24.inp:4: UnitSystem: expected 1 (English) or 2 (SI), found 3"},
      {5, "0.0 0.0 24.0 23.0 29000000.0 62.0 1.5x",
       "pipe24.inp:5: stickupLength: expected a real number, found '1.5x'"},
      {5, "0.0 0.0 0.0 0.0 29000000.0 62.0 2.0",
       "pipe24.inp:5: outsideDiameter: expected a positive diameter, found 0 in"},
      {5, "0.0 0.0 24.0 23.0 -1 62.0 2.0",
       "pipe24.inp:5: elasticModulus: expected a positive modulus of elasticity, found -1"},
      {5, "0.0 0.0 24.0 23.0 29000000.0 2.0 2.0",
       "pipe24.inp:5: stickupLength: expected a stick-up shorter than the pile length 2 ft, found 2 ft"},
      {7, "0.0 1.0 9 0.0 4 0 0", "pipe24.inp:7: pileType: expected a pile type from 1 to 7, found 9"},
      {7, "0.0 1.0 1 0.0 6 0 0",
       "pipe24.inp:7: loadTransferMethod: expected a method that is computed, found 6, a CPT-based "
       "method while cptMethods is 0 (set cptMethods to 1 or choose a method from 1 to 5)"},
      {7, "0.0 1.0 1 0.0 10 0 0",
       "pipe24.inp:7: loadTransferMethod: expected a design method from 1 to 9, found 10"},
      {7, "0.0 1.0 1 0.0 5 0 0",
       "pipe24.inp:7: loadTransferMethod: expected a method that is computed, found 5 (General) but "
       "no soil row gives a user unit skin friction or end bearing"},
      {7, "0.0 0.15 1 0.0 4 0 0",
       "pipe24.inp:7: lengthIncrement: expected at most 500 segments down to bottomDepth 80 ft, "
       "found 533 with an increment of 0.15 ft"},
      {9, "60.0 0.0",
       "pipe24.inp:9: bottomDepth: expected the soil profile to reach two pile diameters below the "
       "tip, 64 ft, found 60 ft: a run stops there, before any result (completion code 1)"},
      {10, "0.0 4.0 1.0 115.0 0.0 0.0",
       "pipe24.inp:10: soil row 1 soilType: expected 1 (sand), 2 (clay) or 3 (silt), found 4"},
      {14, "8.0 2.0 1.0 55.0 0.0 0.0",
       "pipe24.inp:14: soil row 3 depth: expected a depth not above soil row 2 (10 ft), found 8 ft"},
  };
  for (const Case& c : cases) {
    const Edited input({{c.line, c.text}});
    const auto errors = input.errors();
    ASSERT_FALSE(errors.empty()) << c.text;
    EXPECT_EQ(errors.front(), c.expected) << c.text;
  }
}

// Lines the reader takes without an error but not as the engineer meant: values left over at the
// end of a record's line move nothing of that record but show a value split in two before them.
TEST(InputCheck, WarnsAboutLinesThatShiftTheRecord) {
  const struct {
    int line;
    const char* text;
    std::vector<std::string> warnings;   // whole, in order
  } cases[] = {
      {17, "0.0 0.0 1 100.0 550.0 2.0 28.0 22000.0 0.0 0.0 1.0 1.0 0.0",
       {"pipe24.inp:17: soil row 4 tipMovementParameter: warning: expected 12 values on this line, "
        "found 13: the last is skipped, and a value typed with a blank in it (1 100.0 for 1100.0) "
        "moves every later field",
        // The shifted values are out of range: the plausibility rules name them too.
        "pipe24.inp:17: soil row 4 undrainedShearStrength: warning: undrained shear strength 1 psf of a clay row "
        "is outside 20 to 20000 psf: it reads as ksf; did you mean 1 ksf = 1000 psf? [W012]",
        "pipe24.inp:17: soil row 4 lrfdFrictionFactor: warning: LRFD friction factor 0 makes the skin friction "
        "of this row 0: did you mean 1 (unfactored)? [W030]"}},
      {5, "0.0 0.0 24,5 23.0 29000000.0 62.0 2.0",
       {"pipe24.inp:5: warning: found '24,5', which reads as two values, 24 and 5 (a decimal comma? "
        "write 24.5)",
        "pipe24.inp:5: stickupLength: warning: expected 7 values on this line, found 8: the last is "
        "skipped, and a value typed with a blank in it (1 100.0 for 1100.0) moves every later field",
        // Beside the error of the grid the shifted values give, as a run warns of them.
        "pipe24.inp:5: insideDiameter: warning: wall thickness 9.5 in is above 1/4 of the diameter (6 in); is the "
        "wall thickness 5 in typed as the inside diameter? That would make it 14 in [W002]",
        "pipe24.inp:5: totalLength: warning: pile length 2.9e+07 ft is above 656 ft: check the unit system and "
        "that the length is in ft [W003]",
        "pipe24.inp:5: elasticModulus: warning: modulus of elasticity 23 psi is outside 100000 to 5e+07 psi "
        "(timber to steel): check the unit system and that the modulus is in psi [W004]"}},
      {8, "1 1 1 1 0 0 0 0 0 2*0", {"pipe24.inp:8: methodOn[9]: warning: expected 9 values on this line, "
                                    "found 11: the last 2 are skipped, and a value typed with a blank in "
                                    "it (1 100.0 for 1100.0) moves every later field"}},
      // Commas alone separate the values; a slash ends the record on purpose; a repeat may
      // run past the record; a real before the comma is no decimal comma.
      {8, "1,1,1,1,0,0,0,0,0", {}},
      {6, "0.0 / 7 8 9", {}},
      {8, "1 1 1 1 9*0", {}},
      {9, "80.0 0.0,5", {"pipe24.inp:9: crossSectionArea: warning: expected 2 values on this line, found 3: "
                         "the last is skipped, and a value typed with a blank in it (1 100.0 for 1100.0) "
                         "moves every later field"}},
  };
  for (const auto& c : cases) {
    const Edited input({{c.line, c.text}});
    EXPECT_EQ(input.warnings(), c.warnings) << c.text;
  }
  // The CPT data file the same way.
  const Edited cpt({});
  std::string points = cpt.folder.read("pipe24.cpt");
  points.insert(points.find('\n', points.find('\n') + 1), " 12");
  cpt.folder.write("pipe24.cpt", points);
  ASSERT_EQ(cpt.warnings().size(), 1u);
  EXPECT_NE(cpt.warnings()[0].find("pipe24.cpt:2: CPT point 1 coneResistance: warning: expected 2 values on this line, found 3"),
            std::string::npos) << cpt.warnings()[0];
}

// A derived value is not reported again: without an enhanced end its inside diameter is the
// section's, whose own line already says what is wrong.
TEST(InputCheck, InsideDiameterIsReportedOnce) {
  const Edited input({{5, "0.0 0.0 24.0 25.0 29000000.0 62.0 2.0"}});
  EXPECT_EQ(input.errors(), std::vector<std::string>{"pipe24.inp:5: insideDiameter: expected a diameter from 0 to "
                                                     "below the outside diameter 24 in, found 25 in"});
}

TEST(InputCheck, ReportsEveryProblemAtOnce) {
  const Edited input({{5, "0.0 0.0 24.0 23.0 -1 62.0 2.0"},
                      {7, "0.0 1.0 9 0.0 6 0 0"},
                      {14, "8.0 2.0 1.0 55.0 0.0 0.0"}});
  const auto errors = input.errors();
  ASSERT_EQ(errors.size(), 4u);
  // In the order of the file's lines.
  EXPECT_NE(errors[0].find(":5: elasticModulus:"), std::string::npos);
  EXPECT_NE(errors[1].find(":7: pileType:"), std::string::npos);
  EXPECT_NE(errors[2].find(":7: loadTransferMethod:"), std::string::npos);
  EXPECT_NE(errors[3].find(":14: soil row 3 depth:"), std::string::npos);
}

TEST(InputCheck, ExamplesAreClean) {
  for (const char* example : {"english-pipe", "si-pipe", "uniform-clay"}) {
    TempFolder folder;
    folder.copyExample(example);
    const cli::CheckResult r = cli::checkFolder(folder.path());
    EXPECT_TRUE(r.namesFound);
    EXPECT_EQ(r.errorCount(), 0) << example << ": "
                                 << (r.problems.empty() ? "" : r.problems.front().describe());
    for (const Problem& p : r.problems) EXPECT_NE(p.severity, Severity::Warning) << p.describe();
  }
}

TEST(InputCheck, RunControlProblems) {
  TempFolder empty;
  const cli::CheckResult none = cli::checkFolder(empty.path());
  EXPECT_FALSE(none.namesFound);
  EXPECT_EQ(none.errorCount(), 1);

  // Four lines: the console fallback, a note. Names on some of lines 5 to 8: a warning.
  TempFolder shortNames;
  shortNames.write("names.dat", "0.1.0\nA\nB\n1\n");
  const cli::CheckResult early = cli::checkFolder(shortNames.path());
  EXPECT_EQ(early.errorCount(), 0);
  ASSERT_EQ(early.problems.size(), 1u);
  EXPECT_EQ(early.problems[0].describe(),
            (shortNames / "names.dat").string() +
                ": note: names.dat ends after line 4: a run asks on the console for the input, report "
                "and plot file names and uses no CPT data file");
  shortNames.write("names.dat", "0.1.0\nA\nB\n1\npipe24.inp\npipe24.out\n");
  const cli::CheckResult sixLines = cli::checkFolder(shortNames.path());
  EXPECT_EQ(sixLines.errorCount(), 0);
  ASSERT_EQ(sixLines.problems.size(), 1u);
  EXPECT_EQ(sixLines.problems[0].severity, Severity::Warning);
  EXPECT_NE(sixLines.problems[0].message.find("(the names on lines 5 to 6 are not used)"), std::string::npos);

  TempFolder sameFile;
  sameFile.copyExample("english-pipe");
  sameFile.write("names.dat", "0.1.0\nA\nB\n1\npipe24.inp\npipe24.inp\npipe24.plt\npipe24.cpt\n");
  const cli::CheckResult clash = cli::checkFolder(sameFile.path());
  ASSERT_GE(clash.errorCount(), 1);
  EXPECT_EQ(clash.problems[0].field, "reportPath");

  TempFolder missingCpt;
  missingCpt.copyExample("english-pipe");
  std::filesystem::remove(missingCpt / "pipe24.cpt");
  const cli::CheckResult noCpt = cli::checkFolder(missingCpt.path());
  ASSERT_EQ(noCpt.errorCount(), 1);
  EXPECT_EQ(noCpt.problems[0].describe(),
            "pipe24.cpt: cptPath: expected a readable CPT data file, found none");
}

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

Outcome cli(const std::string& args) {
  TempFolder capture;
  std::string cmd = "'";
  cmd += TORVA_CLI_PATH;
  cmd += "' " + args + " < /dev/null > '" + (capture / "out").string() + "' 2> '";
  cmd += (capture / "err").string();
  cmd += '\'';
  const int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, capture.read("out"), capture.read("err")};
}

TEST(InputCheck, CommandExitCodes) {
  TempFolder clean;
  clean.copyExample("english-pipe");
  std::filesystem::remove(clean / "pipe24.out");
  const Outcome ok = cli("check '" + clean.path().string() + "'");
  EXPECT_EQ(ok.exitCode, 0);
  EXPECT_EQ(ok.err, "");
  EXPECT_NE(ok.out.find("no errors found"), std::string::npos);
  EXPECT_FALSE(clean.has("pipe24.out"));   // nothing is run

  // A warning: code 0, the warning on stderr and counted.
  const Edited split({{17, "0.0 0.0 1 100.0 550.0 2.0 28.0 22000.0 0.0 0.0 1.0 1.0 0.0"}});
  const Outcome warned = cli("check '" + split.folder.path().string() + "'");
  EXPECT_EQ(warned.exitCode, 0);
  EXPECT_NE(warned.err.find("pipe24.inp:17: soil row 4 tipMovementParameter: warning: "), std::string::npos);
  EXPECT_NE(warned.out.find("no errors found in '" + split.folder.path().string() + "' (3 warnings)"),
            std::string::npos) << warned.out;

  const Edited bad({{4, "3 5 10 0"}});
  const Outcome fails = cli("check '" + bad.folder.path().string() + "'");
  EXPECT_EQ(fails.exitCode, 2);
  EXPECT_EQ(fails.err, "pipe24.inp:4: UnitSystem: expected 1 (English) or 2 (SI), found 3\n");

  TempFolder empty;
  for (const char* command : {"check", "run"}) {
    const Outcome missing = cli(std::string(command) + " '" + empty.path().string() + "'");
    EXPECT_EQ(missing.exitCode, 2) << command;
    EXPECT_NE(missing.err.find("no names.dat"), std::string::npos) << command;
    EXPECT_NE(missing.err.find("examples/english-pipe"), std::string::npos) << command;
  }
}

// The reader's own refusals are all given too, by check and by run alike, before the reading
// reaches what it cannot read past.
TEST(InputCheck, TheReaderGivesEveryProblemToCheckAndRun) {
  const Edited input({{4, "3 0 10 0"}, {7, "0.0 0.0 1 0.0 4 0 0"}});
  const std::vector<std::string> expected = {"pipe24.inp:4: UnitSystem: expected 1 (English) or 2 (SI), found 3",
                                             "pipe24.inp:4: printInterval: expected at least 1, found 0",
                                             "pipe24.inp:7: lengthIncrement: expected a positive length, found 0"};
  EXPECT_EQ(input.errors(), expected);
  const Outcome run = cli("run '" + input.folder.path().string() + "'");
  EXPECT_EQ(run.exitCode, 2);
  std::string lines;
  for (const std::string& line : expected) lines += line + "\n";
  EXPECT_EQ(run.err, lines);
  EXPECT_NE(input.folder.read("pipe24.out").find(lines), std::string::npos);
}

}  // namespace
}  // namespace torva

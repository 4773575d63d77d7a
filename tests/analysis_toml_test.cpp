// SPDX-License-Identifier: Apache-2.0
// analysis.toml: the examples and random inputs both ways, exactly; the keys, their defaults
// and the problems a hand-written file has.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formats/analysis_toml.hpp"
#include "formats/classic_folder.hpp"
#include "formats/toml_schema.hpp"
#include "analysis_toml_fixture.hpp"
#include "run_fixture.hpp"
#include "torva/input.hpp"
#include "torva/torva.hpp"

namespace torva {
namespace {

namespace fs = std::filesystem;
using namespace formats;
using testing::TempFolder;

using testing::exampleFolders;
using testing::fixedOptions;
using testing::readBack;
using testing::run;
using testing::sourcePath;

// The whole report and plot of a classic folder, run in place of a copy.
MemoryRun classicRun(const fs::path& folder) {
  const TomlAnalysis a = readClassicFolder(folder);
  MemoryRun m;
  m.files = a.files;
  m.inputText = TempFolder::readFile(folder / a.files.inputPath);
  m.cptText = TempFolder::readFile(folder / a.files.cptPath);
  runInMemory(m, fixedOptions());
  return m;
}

TEST(AnalysisToml, ExamplesGiveTheReportOfTheirClassicRun) {
  for (const fs::path& folder : exampleFolders()) {
    SCOPED_TRACE(folder.filename().string());
    const TomlAnalysis classic = readClassicFolder(folder);
    const std::string text = writeAnalysisToml(classic);
    const TomlAnalysis back = readBack(text, folder);
    EXPECT_EQ(back.input, classic.input);
    EXPECT_EQ(back.cpt, classic.cpt);
    EXPECT_EQ(back.files.reportPath, classic.files.reportPath);
    EXPECT_EQ(writeAnalysisToml(back), text);

    const MemoryRun original = classicRun(folder);
    const InputRun fromToml = run(back);
    EXPECT_EQ(fromToml.report, original.report);
    EXPECT_EQ(fromToml.plot, original.plot);
    EXPECT_NE(original.report.find("INPUT INFORMATION"), std::string::npos);
  }
}

// Each example keeps the analysis.toml that `torva convert` writes from its classic files.
TEST(AnalysisToml, ExamplesKeepTheirAnalysisTomlInStep) {
  for (const fs::path& folder : exampleFolders()) {
    SCOPED_TRACE(folder.filename().string());
    ASSERT_TRUE(fs::exists(folder / "analysis.toml")) << "run: torva convert " << folder.string();
    EXPECT_EQ(TempFolder::readFile(folder / "analysis.toml"),
              writeAnalysisToml(readClassicFolder(folder)))
        << "regenerate with: torva convert " << folder.string() << " --force";
  }
}

// A real with every digit of a double, or a power of two far from 1, or a short decimal.
double oddReal(std::mt19937_64& rng) {
  switch (rng() % 4) {
    case 0: return std::uniform_real_distribution<double>(-1, 1)(rng);
    case 1: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    case 2: return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), static_cast<int>(rng() % 200) - 100);
    default: return static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 8;
  }
}

TEST(AnalysisToml, RandomValuesReadBackExactly) {
  std::mt19937_64 rng(15);
  for (int round = 0; round < 100; ++round) {
    TomlAnalysis a;
    AnalysisInput& in = a.input;
    in.soil.resize(rng() % 81);
    in.verificationDepths.resize(rng() % 4 == 0 ? 0 : rng() % 101);
    in.areaTable.resize(rng() % 101);
    for (std::string* text : {&in.titles.title, &in.titles.designer, &in.titles.jobNumber}) {
      for (std::size_t k = rng() % 73; k > 0; --k) *text += static_cast<char>(' ' + rng() % 95);
    }
    in.titles.jobNumber += "\t\x01\x7f\"\\ \xC3\xA9";   // escapes in a TOML string; UTF-8
    for (const std::string& name : fieldNames(in)) {
      const FieldValue v = getField(in, name);
      if (std::holds_alternative<double>(v)) setField(in, name, oddReal(rng));
      else if (std::holds_alternative<int>(v)) setField(in, name, static_cast<int>(rng()));
    }
    in.unitSystem = 1 + static_cast<int>(rng() % 2);
    a.cpt.reserved = static_cast<int>(rng());
    a.cpt.points.resize(rng() % 1001);
    for (CptPoint& p : a.cpt.points) p = {oddReal(rng), oddReal(rng)};
    a.files = {"v" + std::to_string(round), "in.inp", "out put.out", "plot'.plt", "in.cpt"};

    const std::string text = writeAnalysisToml(a);
    const TomlAnalysis back = readBack(text);
    ASSERT_EQ(back.input, in) << text;
    ASSERT_EQ(back.cpt, a.cpt);
    ASSERT_EQ(back.cpt.reserved, a.cpt.reserved);
    ASSERT_EQ(back.files.versionText, a.files.versionText);
    ASSERT_EQ(back.files.plotPath, a.files.plotPath);
    ASSERT_EQ(writeAnalysisToml(back), text);
  }
}

// Analyses of piles in layered ground, every one different (soil rows in pairs per layer, or a
// row at each depth); the reports of the values as written, as read back from analysis.toml of
// either schema and as run from the classic texts of what was read back (the way of convert
// --to) are the same byte for byte.
TEST(AnalysisToml, RandomAnalysesGiveTheSameReportBothWays) {
  std::mt19937_64 rng(2026);
  auto real = [&](double low, double high) { return std::uniform_real_distribution<double>(low, high)(rng); };
  auto pick = [&](int low, int high) { return low + static_cast<int>(rng() % static_cast<unsigned>(high - low + 1)); };
  int completed = 0;
  for (int round = 0; round < 300; ++round) {
    TomlAnalysis a;
    AnalysisInput& in = a.input;
    const bool english = rng() % 2 == 0;
    in.unitSystem = english ? 1 : 2;
    in.titles = {"RANDOM PILE " + std::to_string(round), "TORVA TESTS", "R-" + std::to_string(round)};
    in.output.printInterval = pick(1, 4);
    const double small = english ? 1.0 : 25.4;    // in or mm per inch
    const double length = english ? 1.0 : 0.3048; // ft or m per foot
    PileInput& p = in.pile;
    p.pileType = pick(1, 7);
    p.endCondition = pick(0, 1);
    p.outsideDiameter = real(12, 60) * small;
    p.insideDiameter = p.pileType == 1 ? p.outsideDiameter * real(0.85, 0.97) : 0.0;
    p.elasticModulus = english ? real(4e6, 3e7) : real(3e7, 2.1e8);
    p.totalLength = real(20, 90) * length;
    p.stickupLength = real(0, 3) * length;
    p.batterAngle = rng() % 4 == 0 ? real(0, 10) : 0.0;
    p.zeroFrictionLength = real(0, 2) * length;
    p.lengthIncrement = real(0.5, 3) * length;
    p.taperAngle = p.pileType == 5 || p.pileType == 7 ? real(0.1, 1) : 0.0;
    p.plugCondition = pick(0, 2);
    p.areaMode = pick(0, 2);
    p.crossSectionArea = real(20, 100) * (english ? 1.0 : 0.00064516);
    MethodInput& m = in.methods;
    for (int& on : m.methodOn) on = pick(0, 1);
    m.loadTransferMethod = pick(1, 9);
    m.cptMethods = pick(0, 1);
    m.reducedSideFriction = pick(0, 1);
    m.icpDrainedClay = pick(0, 1);
    m.longPileOption = pick(0, 1);
    m.criticalDepthMethod = pick(0, 2);
    m.criticalDepth = real(10, 40) * length;
    in.load = {pick(1, 2), real(0.5, 1)};
    const double stress = english ? 1.0 : 0.04788025898033584;   // kPa per psf
    double depth = 0;
    const bool layered = rng() % 2 == 0;   // rows in pairs, a top row and a bottom row per layer
    for (int k = 0, rows = pick(layered ? 1 : 2, layered ? 5 : 10); k < rows; ++k) {
      SoilRow s;
      s.depth = depth;
      s.soilType = pick(1, 3);
      const bool sand = s.soilType == 1;
      s.lateralEarthPressure = real(0.7, 1.2);
      s.effectiveUnitWeight = english ? real(50, 125) : real(7, 20);
      s.frictionAngle = sand ? real(25, 38) : 0.0;
      s.bearingCapacityFactor = sand ? real(8, 40) : 0.0;
      s.maxUnitFriction = rng() % 3 == 0 ? 0.0 : real(1000, 3000) * stress;
      s.maxUnitBearing = rng() % 3 == 0 ? 0.0 : real(40000, 200000) * stress;
      s.undrainedShearStrength = sand ? 0.0 : real(300, 3000) * stress;
      s.remoldedShearStrength = sand ? real(5, 50) : s.undrainedShearStrength * real(0.2, 0.7);
      s.blowCount = sand ? 0.0 : real(1, 6);
      s.plasticityIndex = sand ? 0.0 : real(10, 50);
      s.coneResistance = real(5000, 300000) * stress;
      s.userUnitFriction = rng() % 4 == 0 ? real(200, 2000) * stress : 0.0;
      s.userUnitBearing = s.userUnitFriction > 0 ? real(10000, 100000) * stress : 0.0;
      s.lrfdFrictionFactor = real(0.7, 1);
      s.lrfdBearingFactor = real(0.7, 1);
      s.tipMovementParameter = rng() % 3 == 0 ? real(0.1, 2) : 0.0;
      in.soil.push_back(s);
      depth += real(3, 40) * length;
      if (layered) {
        // The bottom row of the layer, its values on; the next layer starts at its depth.
        s.depth = depth;
        s.effectiveUnitWeight *= real(0.9, 1.1);
        s.frictionAngle += sand ? real(0, 3) : 0.0;
        s.undrainedShearStrength *= real(1, 2);
        s.remoldedShearStrength *= real(1, 2);
        s.coneResistance *= real(1, 2);
        in.soil.push_back(s);
      }
    }
    in.soil.back().depth = std::max(in.soil.back().depth, p.totalLength + real(10, 30) * length);
    in.bottomDepth = in.soil.back().depth;
    for (int k = pick(0, 3); k > 0; --k) in.verificationDepths.push_back(real(1, p.totalLength));
    std::sort(in.verificationDepths.begin(), in.verificationDepths.end());
    if (p.areaMode >= 2) {
      for (int k = 0, n = pick(1, 4); k < n; ++k)
        in.areaTable.push_back({p.totalLength * k / n, p.crossSectionArea * real(0.8, 1.2)});
    }
    double z = 0;
    for (int k = pick(0, 60); k > 0; --k) {
      a.cpt.points.push_back({z, real(5000, 400000) * stress});
      z += real(0.2, 3) * length;
    }
    a.files = {"0.1.0", "random.inp", "random.out", "random.plt", "random.cpt"};

    const InputRun original = run(a);
    const TomlAnalysis back = readBack(writeAnalysisToml(a));
    ASSERT_EQ(back.input, in);
    const InputRun again = run(back);
    ASSERT_EQ(again.report, original.report) << "round " << round;
    ASSERT_EQ(again.plot, original.plot) << "round " << round;
    ASSERT_EQ(again.completionCode, original.completionCode);

    MemoryRun classic;
    classic.files = back.files;
    classic.inputText = writeInput(back.input);
    classic.cptText = writeCptProfile(back.cpt);
    ASSERT_EQ(runInMemory(classic, fixedOptions()), original.completionCode) << "round " << round;
    ASSERT_EQ(classic.report, original.report) << "round " << round;
    ASSERT_EQ(classic.plot, original.plot) << "round " << round;

    // Schema 2, written from the values and from the schema 1 file read back: the same report
    // and plot, also from the classic texts of what it reads.
    for (const TomlAnalysis* from : {static_cast<const TomlAnalysis*>(&a), &back}) {
      const std::string text2 = writeAnalysisToml2(*from);
      const TomlAnalysis second = readBack(text2);
      const InputRun fromSchema2 = run(second);
      ASSERT_EQ(fromSchema2.report, original.report) << "round " << round << "\n" << text2;
      ASSERT_EQ(fromSchema2.plot, original.plot) << "round " << round;
      MemoryRun classic2;
      classic2.files = second.files;
      classic2.inputText = writeInput(second.input);
      classic2.cptText = writeCptProfile(second.cpt);
      ASSERT_EQ(runInMemory(classic2, fixedOptions()), original.completionCode) << "round " << round;
      ASSERT_EQ(classic2.report, original.report) << "round " << round;
      ASSERT_EQ(classic2.plot, original.plot) << "round " << round;
    }
    if (original.completionCode == kCompleted) ++completed;
  }
  EXPECT_GT(completed, 150);   // most of them run to the end, not just to an input error
}

// The least a hand-written file needs; everything else takes its documented default.
const char* const kMinimal = R"(unitSystem = "english"

[pile]
pileType = 1
outsideDiameter = 24
insideDiameter = 23
elasticModulus = 29e6
totalLength = 62
lengthIncrement = 1

[methods]
methodOn = [1, 1, 1, 1, 0, 0, 0, 0, 0]
loadTransferMethod = 4

[[soil]]
depth = 0
soilType = 2
effectiveUnitWeight = 115
undrainedShearStrength = 600

[[soil]]
depth = 80
soilType = 2
effectiveUnitWeight = 115
undrainedShearStrength = 2000
)";

TEST(AnalysisToml, MissingKeysTakeTheirDefaults) {
  const TomlAnalysis a = loadAnalysisToml(kMinimal, "site/pile.toml", ".");
  const AnalysisInput& in = a.input;
  EXPECT_EQ(in.unitSystem, 1);
  EXPECT_EQ(in.titles.title, "");
  EXPECT_EQ(in.output.printInterval, 1);
  EXPECT_EQ(in.pile.outsideDiameter, 24.0);
  EXPECT_EQ(in.pile.enhancedEndLength, 0.0);
  EXPECT_EQ(in.pile.areaMode, 0);
  EXPECT_EQ(in.methods.cptMethods, 0);
  EXPECT_EQ(in.load.loadingType, 0);
  EXPECT_EQ(in.load.tensionReductionFactor, 1.0);
  ASSERT_EQ(in.soil.size(), 2u);
  EXPECT_EQ(in.soil[1].lrfdFrictionFactor, 1.0);
  EXPECT_EQ(in.soil[1].lrfdBearingFactor, 1.0);
  EXPECT_EQ(in.soil[1].maxUnitFriction, 0.0);
  EXPECT_EQ(in.bottomDepth, 80.0);   // the deepest soil row
  EXPECT_TRUE(in.verificationDepths.empty());
  EXPECT_TRUE(in.areaTable.empty());
  EXPECT_TRUE(a.cpt.points.empty());
  // File names follow the name of the file; the version text is the tool's.
  EXPECT_EQ(a.files.inputPath, "pile.inp");
  EXPECT_EQ(a.files.reportPath, "pile.out");
  EXPECT_EQ(a.files.plotPath, "pile.plt");
  EXPECT_EQ(a.files.cptPath, "pile.cpt");
  EXPECT_EQ(a.files.versionText, versionString());
  // Values keep the line they came from, so later checks point into the file.
  EXPECT_EQ(in.source.file, "site/pile.toml");
  EXPECT_EQ(in.source.lineOf("pile.totalLength"), 8);
  EXPECT_EQ(in.source.lineOf("soil[1].undrainedShearStrength"), 25);
  EXPECT_EQ(in.source.lineOf("methods.methodOn[3]"), 12);
  EXPECT_EQ(run(a).completionCode, kCompleted);
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("fixture text not found: " + from);
  return text.replace(at, from.size(), to);
}

std::vector<std::string> problemsOf(const std::string& text, const fs::path& folder = ".") {
  std::vector<std::string> lines;
  for (const Problem& p : readAnalysisToml(text, "a.toml", folder).problems) lines.push_back(p.describe());
  return lines;
}

TEST(AnalysisToml, ProblemsNameFileLineAndKey) {
  const std::string base = kMinimal;
  struct Case {
    std::string what;
    std::string text;
    std::vector<std::string> problems;
  };
  const std::vector<Case> cases = {
      {"misspelt key", replaced(base, "outsideDiameter = 24", "outsideDiamter = 24"),
       {"a.toml:3: pile.outsideDiameter: expected a value (in), found none",
        "a.toml:5: pile.outsideDiamter: expected a key of [pile] (outsideDiameter?), found an unknown key"}},
      {"unknown key and table", replaced(base, "[pile]", "colour = \"red\"\n[piles]\nx = 1\n[pile]"),
       {"a.toml:3: colour: expected a key of analysis.toml, found an unknown key",
        "a.toml:4: piles: expected a key of analysis.toml (pile?), found an unknown key"}},
      {"missing required key", replaced(base, "totalLength = 62\n", ""),
       {"a.toml:3: pile.totalLength: expected a value (ft), found none"}},
      {"missing soil key", replaced(base, "depth = 80\n", ""),
       {"a.toml:21: soil[1].depth: expected a value (ft), found none"}},
      {"missing table", replaced(base, "[methods]\nmethodOn = [1, 1, 1, 1, 0, 0, 0, 0, 0]\nloadTransferMethod = 4\n", ""),
       {"a.toml:1: methods: expected a table [methods], found none"}},
      // What is missing from the top level is reported at the top of the file.
      {"missing unit system", replaced(base, "unitSystem = \"english\"\n", ""),
       {"a.toml:1: unitSystem: expected a value, found none"}},
      {"empty file", "",
       {"a.toml:1: unitSystem: expected a value, found none", "a.toml:1: pile: expected a table [pile], found none",
        "a.toml:1: methods: expected a table [methods], found none"}},
      {"text for a number", replaced(base, "effectiveUnitWeight = 115\nundrainedShearStrength = 2000",
                                     "effectiveUnitWeight = \"115\"\nundrainedShearStrength = 2000"),
       {"a.toml:24: soil[1].effectiveUnitWeight: expected a number (pcf), found text \"115\" (a number in quotes: "
        "write 115)"}},
      {"fraction for a whole number", replaced(base, "pileType = 1", "pileType = 1.5"),
       {"a.toml:4: pile.pileType: expected a whole number, found 1.5"}},
      {"eight switches", replaced(base, "[1, 1, 1, 1, 0, 0, 0, 0, 0]", "[1, 1, 1, 1, 0, 0, 0, 0]"),
       {"a.toml:12: methods.methodOn: expected a list of 9 switches (FHWA, USACE, Revised Lambda, API RP 2A, "
        "General, NGI, ICP/MTD, FUGRO, UWA), found 8 values"}},
      {"unit system", replaced(base, "\"english\"", "\"imperial\""),
       {"a.toml:1: unitSystem: expected \"english\" or \"si\", found \"imperial\""}},
      // A long text is quoted to 60 bytes and never cut inside a character.
      {"long unit system", replaced(base, "\"english\"", "\"" + std::string(59, 'e') + "\u00e9" + std::string(500, 'x') + "\""),
       {"a.toml:1: unitSystem: expected \"english\" or \"si\", found \"" + std::string(59, 'e') + "...\""}},
      {"not finite", replaced(base, "totalLength = 62", "totalLength = nan"),
       {"a.toml:8: pile.totalLength: expected a finite number, found nan"}},
      {"TOML syntax", replaced(base, "lengthIncrement = 1", "lengthIncrement = "),
       {"a.toml:9: expected TOML, found an error: Error while parsing key-value pair: expected value, saw '\\n'"}},
      // The two slips that are not TOML, named at their key with the cure.
      {"a unit beside the value", replaced(base, "totalLength = 62", "totalLength = 62.5 ft"),
       {"a.toml:8: pile.totalLength: expected a number without its unit (the file's unit system sets it), "
        "found '62.5 ft' (write 62.5)"}},
      {"a decimal comma", replaced(base, "lengthIncrement = 1", "lengthIncrement = 1,5"),
       {"a.toml:9: pile.lengthIncrement: expected a number, found '1,5' (a decimal comma? write 1.5)"}},
      {"a CPT file that is not there", base + "[cpt]\nfile = \"none.cpt\"\n",
       {"none.cpt: expected a readable CPT data file, found none"}},
      {"location of a classic file", base + "[cpt]\nfile = \"none.cpt\"\nlocation = \"CPT01\"\n",
       {"a.toml:27: cpt.file: expected an AGS4 or GEF file for a location, test or spacing, found a "
        "classic CPT data file"}},
      {"points of different counts", base + "[cpt]\ndepth = [0, 1]\nconeResistance = [5]\n",
       {"a.toml:28: cpt.coneResistance: expected 2 values as cpt.depth has, found 1"}},
      // Latin letters where the parser looks for whitespace: an error, never undefined
      // behaviour in the TOML parser (the sanitizer build stops on that).
      {"a letter after a value", replaced(base, "pileType = 1", "pileType = 1\u00e9"),
       {"a.toml:4: expected TOML, found an error: Error while parsing decimal integer: expected digit, saw "
        "'\u00e9'"}},
      {"a letter in a quoted key", replaced(base, "pileType = 1", "\"p\u00e8le\" = 1"),
       {"a.toml:3: pile.pileType: expected a value, found none",
        "a.toml:4: pile.p\u00e8le: expected a key of [pile], found an unknown key"}},
  };
  for (const Case& c : cases) EXPECT_EQ(problemsOf(c.text), c.problems) << c.what;
}

// A CPT from an AGS4 file: converted to the units of the analysis, each point keeping its line
// in that file for the checks of the run.
TEST(AnalysisToml, CptSourceFromAnExchangeFile) {
  const fs::path data = sourcePath("tests/data/cpt");
  const std::string text = replaced(kMinimal, "unitSystem = \"english\"", "unitSystem = \"si\"") +
                           "[cpt]\nfile = \"site-si.ags\"\nlocation = \"CPT02\"\n";
  const TomlAnalysis a = loadAnalysisToml(text, "a.toml", data);
  ASSERT_EQ(a.cpt.points.size(), 3u);
  EXPECT_EQ(a.cpt.points[2].coneResistance, 1100.0);
  EXPECT_EQ(a.cpt.source.file, "site-si.ags");
  EXPECT_EQ(a.cpt.source.lineOf("points[2].depth"), 32);
  EXPECT_EQ(a.files.cptPath, "a.cpt");
  EXPECT_EQ(problemsOf(replaced(text, "CPT02", "CPT03"), data),
            std::vector<std::string>{"site-si.ags:21: LOCA_ID: expected a location of the file (CPT01, CPT02), found CPT03"});
  // Written back as the same source, which reads back to the same points.
  const std::string written = writeAnalysisToml(a);
  EXPECT_NE(written.find("[cpt]\nfile = \"site-si.ags\"\nlocation = \"CPT02\"\n"), std::string::npos);
  const TomlAnalysis again = loadAnalysisToml(written, "a.toml", data);
  EXPECT_EQ(again.cpt, a.cpt);
  EXPECT_EQ(writeAnalysisToml(again), written);
  // The words of the source are read in any case, as every coded word is; a slip is named.
  const std::string worded = text + "format = \"AGS4\"\nresistance = \"QC\"\n";
  EXPECT_EQ(problemsOf(worded, data), std::vector<std::string>{});
  EXPECT_EQ(loadAnalysisToml(worded, "a.toml", data).cpt.points, a.cpt.points);
  EXPECT_EQ(problemsOf(replaced(worded, "\"QC\"", "\"qe\""), data),
            std::vector<std::string>{"a.toml:30: cpt.resistance: expected \"qc\" or \"qt\", found \"qe\""});
  EXPECT_EQ(problemsOf(replaced(worded, "\"AGS4\"", "\"ags\""), data),
            std::vector<std::string>{"a.toml:29: cpt.format: expected \"classic\", \"ags4\" or \"gef\", found \"ags\""});
}

// What the import of the source read as it stands (a header that disagrees with its scans, a
// line that is no keyword) is said by the checks of the values, at its line of the CPT file.
TEST(AnalysisToml, CptSourceWarningsReachTheChecks) {
  const fs::path data = sourcePath("tests/data/cpt");
  const TomlAnalysis a = loadAnalysisToml(std::string(kMinimal) + "[cpt]\nfile = \"mismatched-header.gef\"\n", "a.toml", data);
  std::vector<std::string> said;
  for (const Problem& p : checkInput(a.input, a.cpt))
    if (p.severity == Severity::Warning && p.file == "mismatched-header.gef") said.push_back(p.describe());
  EXPECT_EQ(said, (std::vector<std::string>{
                      "mismatched-header.gef:3: warning: expected a header line #KEYWORD= ..., found \"Project: "
                      "North Quay, berth 3\"; line skipped",
                      "mismatched-header.gef:10: #LASTSCAN: warning: #LASTSCAN= 9, found 5 scans; the scans are read",
                      "mismatched-header.gef:5: #COLUMN: warning: #COLUMN= 10, found 3 values in the scan on line "
                      "12; the scans are read"}));
}

// Points written in the file are checked as a CPT data file's are, at their line in the file.
TEST(AnalysisToml, InlinePointsAreCheckedAtTheirLine) {
  const TomlAnalysis a = loadAnalysisToml(std::string(kMinimal) + "[cpt]\ndepth = [0, 2,\n  1]\n"
                                          "coneResistance = [5, 6, 7]\n", "a.toml", ".");
  const std::vector<Problem> problems = validateInput(a.input, a.cpt);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].file, "a.toml");
  EXPECT_EQ(problems[0].line, 28);
  EXPECT_EQ(problems[0].path, "points[2].depth");
}

TEST(AnalysisToml, WriterRefusesWhatNoTomlFileHolds) {
  TomlAnalysis a = loadAnalysisToml(kMinimal, "a.toml", ".");
  a.input.titles.designer = "caf\xE9";   // Latin-1, not UTF-8
  EXPECT_THROW(writeAnalysisToml(a), InputError);
  a.input.titles.designer = "";
  a.input.soil[0].frictionAngle = std::numeric_limits<double>::infinity();
  try {
    writeAnalysisToml(a);
    ADD_FAILURE() << "written";
  } catch (const InputError& e) {
    EXPECT_EQ(e.describe(), "a.toml: soil[0].frictionAngle: expected a finite number, found inf");
  }
}

// docs/input.md describes every key the reader knows, each in a row of its table.
TEST(AnalysisToml, EveryKeyIsDocumented) {
  const std::string docs = TempFolder::readFile(sourcePath("docs/input.md"));
  std::vector<std::string_view> keys{"unitSystem", "bottomDepth", "verificationDepths", "methodOn"};
  auto add = [&](auto fields) {
    for (const auto& f : fields) keys.push_back(f.name);
  };
  add(titleKeys());
  add(outputKeys());
  add(pileKeys());
  add(methodKeys());
  add(loadKeys());
  add(soilKeys());
  add(areaKeys());
  add(fileKeys());
  for (std::string_view k : kCptKeys) keys.push_back(k);
  for (std::string_view k : keys)
    EXPECT_NE(docs.find("| `" + std::string(k) + "` |"), std::string::npos) << k;
}

}  // namespace
}  // namespace torva

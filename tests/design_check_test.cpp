// SPDX-License-Identifier: Apache-2.0
// Design actions: where hand-made capacity curves reach the demand (a plain crossing, a weaker
// layer below a stronger one, not reached, exactly at a computed point), the factors and the
// design penetration of a run, [design] in analysis.toml, and one run of an example with it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "formats/analysis_toml.hpp"
#include "formats/html_report.hpp"
#include "formats/summary.hpp"
#include "run/design_check.hpp"
#include "run_fixture.hpp"

namespace torva {
namespace {

using formats::readAnalysisToml;
using formats::writeAnalysisToml;

std::vector<CapacityPoint> curve(const std::vector<std::pair<double, double>>& points) {
  std::vector<CapacityPoint> out;
  for (const auto& [penetration, capacity] : points) {
    CapacityPoint p;
    p.penetration = p.verticalDepth = penetration;
    p.totalCapacity = capacity;
    out.push_back(p);
  }
  return out;
}

RequiredPenetration read(const std::vector<std::pair<double, double>>& points, double demand) {
  RequiredPenetration rp;
  readRequiredPenetration(curve(points), demand, "m", "kN", rp);
  return rp;
}

TEST(RequiredPenetration, CrossingsOfHandMadeCurves) {
  const double nan = std::nan("");
  struct Case {
    const char* what;
    std::vector<std::pair<double, double>> points;
    double demand;
    DesignStatus status;
    double penetration, firstReached, fallsBelow;
  };
  const std::vector<Case> cases = {
      {"plain crossing, linear between points", {{1, 100}, {2, 200}, {3, 300}}, 250, DesignStatus::kReached, 2.5, 2.5, nan},
      {"weak layer below a strong one", {{1, 100}, {2, 300}, {3, 200}, {4, 400}}, 250, DesignStatus::kReachedAfterDrop,
       3.25, 1.75, 2.5},
      {"not reached", {{1, 100}, {2, 150}}, 200, DesignStatus::kNotReached, nan, nan, nan},
      {"reached above, not at the tip", {{1, 100}, {2, 300}, {3, 150}}, 250, DesignStatus::kNotReached, nan, 1.75,
       2 + 1.0 / 3},
      {"exactly at a computed point", {{1, 100}, {2, 250}, {3, 300}}, 250, DesignStatus::kReached, 2, 2, nan},
      {"exactly the tip capacity", {{1, 100}, {2, 250}}, 250, DesignStatus::kReached, 2, 2, nan},
      {"touching the demand from above is no drop", {{1, 100}, {2, 300}, {3, 250}, {4, 400}}, 250,
       DesignStatus::kReached, 1.75, 1.75, nan},
      {"reached at the first computed point", {{1, 300}, {2, 400}}, 250, DesignStatus::kReached, 1, 1, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RequiredPenetration rp = read(c.points, c.demand);
    EXPECT_EQ(rp.status, c.status);
    auto same = [](double got, double want) { return std::isnan(want) ? std::isnan(got) : std::abs(got - want) < 1e-12; };
    EXPECT_TRUE(same(rp.penetration, c.penetration)) << rp.penetration;
    EXPECT_TRUE(same(rp.firstReached, c.firstReached)) << rp.firstReached;
    EXPECT_TRUE(same(rp.fallsBelow, c.fallsBelow)) << rp.fallsBelow;
    EXPECT_DOUBLE_EQ(rp.utilisation, c.demand / c.points.back().second);
  }
  // Exactly at a point is that point itself, not a rounding of the interpolation.
  EXPECT_EQ(read({{0.3, 0.1}, {0.7, 0.7}, {1.1, 0.9}}, 0.7).penetration, 0.7);
}

TEST(RequiredPenetration, ReasonsSayWhatACrossingDoesNot) {
  EXPECT_EQ(read({{1, 100}, {2, 200}, {3, 300}}, 250).reason, "");
  EXPECT_EQ(read({{1, 100}, {2, 300}, {3, 200}, {4, 400}}, 250).reason,
            "the capacity reaches the demand at 1.75 m but falls below it from 2.50 m (a weaker layer below a "
            "stronger one) and stays at or above it only from 3.25 m");
  const RequiredPenetration short_ = read({{1, 100}, {2, 180}, {3, 150}}, 200);
  EXPECT_EQ(short_.largestCapacity, 180);
  EXPECT_EQ(short_.largestAt, 2);
  EXPECT_EQ(short_.reason, "the capacity at the tip, 150 kN, is below 200 kN; the largest is 180 kN at 2.00 m");
  EXPECT_EQ(read({}, 10).status, DesignStatus::kNotReached);
}

AnalysisResults twoMethods(bool tension) {
  AnalysisResults r;
  r.tension = tension;
  r.units.length = "m";
  r.units.force = "kN";
  MethodCurves a;
  a.designMethod = 1;
  a.shortName = "FHWA";
  a.printed = true;
  a.points = curve({{10, 1000}, {20, 3000}, {30, 5000}});
  MethodCurves b = a;
  b.designMethod = 4;
  b.shortName = "API RP 2A";
  b.points = curve({{10, 500}, {20, 2000}, {30, 4000}});
  MethodCurves hidden = a;   // computed, not selected: no say in the design penetration
  hidden.designMethod = 5;
  hidden.shortName = "General";
  hidden.printed = false;
  hidden.points = curve({{10, 100}, {20, 200}, {30, 300}});
  r.methods = {hidden, a, b};
  return r;
}

TEST(DesignCheck, FactorsBasisAndTheDesignPenetration) {
  DesignActions d;
  d.actions.compression = 1000;
  d.actions.tension = 800;
  DesignCheck c = checkDesign(twoMethods(false), d);
  ASSERT_TRUE(c.applies);
  ASSERT_EQ(c.methods.size(), 3u);
  EXPECT_EQ(c.methods[1].factor, 2.5);   // the default in compression
  EXPECT_EQ(c.methods[1].demand, 2500);
  EXPECT_DOUBLE_EQ(c.methods[1].penetration, 17.5);
  EXPECT_DOUBLE_EQ(c.methods[2].penetration, 22.5);
  EXPECT_EQ(c.methods[0].status, DesignStatus::kNotReached);
  EXPECT_EQ(c.governingName, "API RP 2A");   // the deepest selected; General is not selected
  EXPECT_DOUBLE_EQ(c.designPenetration, 22.5);

  // Tension: the tensile action, 3.0 by default; a method's own factor.
  d.methodSafetyFactors = {{1, {std::nullopt, 2.0}}};
  c = checkDesign(twoMethods(true), d);
  EXPECT_EQ(c.action, 800);
  EXPECT_EQ(c.methods[2].factor, 3.0);
  EXPECT_EQ(c.methods[1].factor, 2.0);
  EXPECT_DOUBLE_EQ(c.methods[1].penetration, 13);

  // The method named heads the summary, even when not the deepest.
  d.designMethod = 1;
  c = checkDesign(twoMethods(true), d);
  EXPECT_EQ(c.governingName, "FHWA");
  EXPECT_DOUBLE_EQ(c.designPenetration, 13);

  // Factored: the factored capacity against the action itself.
  AnalysisResults factored = twoMethods(false);
  factored.factors.frictionMin = 0.7;
  DesignActions f;
  f.actions.compression = 3000;
  f.basis = DesignBasis::kFactored;
  f.safetyFactor.compression = 9;   // not used on this basis
  c = checkDesign(factored, f);
  EXPECT_EQ(c.methods[1].factor, 1);
  EXPECT_DOUBLE_EQ(c.methods[1].penetration, 20);
  EXPECT_DOUBLE_EQ(c.methods[2].penetration, 25);
  EXPECT_TRUE(c.notes.empty());
  // ... which unfactored capacities do not suit: said.
  c = checkDesign(twoMethods(false), f);
  ASSERT_EQ(c.notes.size(), 1u);
  EXPECT_NE(c.notes[0].find("carry no LRFD factors"), std::string::npos);

  // Any selected method not reached: the design penetration is not reached.
  d = {};
  d.actions.compression = 1800;
  c = checkDesign(twoMethods(false), d);
  EXPECT_EQ(c.status, DesignStatus::kNotReached);
  EXPECT_EQ(c.governingName, "API RP 2A");
  EXPECT_TRUE(std::isnan(c.designPenetration));
}

TEST(DesignCheck, NoActionForTheRunsLoadingShowsNothing) {
  DesignActions d;
  d.actions.tension = 800;
  const DesignCheck c = checkDesign(twoMethods(false), d);
  EXPECT_FALSE(c.applies);
  EXPECT_TRUE(c.methods.empty());
  ASSERT_EQ(c.notes.size(), 1u);
  EXPECT_EQ(c.notes[0], "no compressive action is given for this compression run: no required penetration");
  EXPECT_TRUE(checkDesign(twoMethods(false), {}).notes.empty());

  AnalysisResults r = twoMethods(false);
  r.design = c;
  const formats::RunSummary s = formats::summarize(r, {});
  const std::string csv = formats::summaryCsv(s);
  EXPECT_NE(csv.find("required_penetration_m"), std::string::npos);
  EXPECT_NE(csv.find("\n1,FHWA,"), std::string::npos);
  for (const formats::MethodSummary& m : s.methods) EXPECT_FALSE(m.design);
}

// The page: the design penetration heads the summary, the chart marks the demand and each
// selected method's crossing; a run that stopped before any capacity has no design line (it
// once read "nan m, by ").
TEST(DesignPage, HeadingColumnsAndMarks) {
  AnalysisResults r = twoMethods(false);
  r.units.unitSystem = 2;
  DesignActions d;
  d.actions.compression = 1000;
  d.methodSafetyFactors = {{4, {2.0, std::nullopt}}};
  r.design = checkDesign(r, d);
  const std::string page = formats::htmlReport(r);
  EXPECT_NE(page.find("Design penetration for a compressive action of 1000.0 kN (working basis): <strong>20.00 m"
                      "</strong>, by API RP 2A, the deepest of the selected methods."),
            std::string::npos);
  EXPECT_NE(page.find("action \u00d7 2.5 = 2500.0 kN"), std::string::npos);
  EXPECT_NE(page.find("action \u00d7 2.0 = 2000.0 kN"), std::string::npos);
  // One ring per selected method that reaches its demand, on the capacity chart and on the
  // method's own panel with its own demand line: not for General (not selected).
  const std::size_t panels = page.find("<h2>Capacity by method</h2>");
  ASSERT_NE(panels, std::string::npos);
  const auto count = [](std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
    return n;
  };
  const std::string_view ground = std::string_view(page).substr(0, panels), own = std::string_view(page).substr(panels);
  EXPECT_EQ(count(ground, "class=\"point-mark\""), 2u);
  EXPECT_NE(ground.find("<title>API RP 2A: required penetration 20.00 m</title>"), std::string::npos);
  EXPECT_EQ(count(own, "class=\"point-mark\""), 2u);
  EXPECT_EQ(count(own, "<title>required penetration 20.00 m</title>"), 1u);
  EXPECT_EQ(count(own, ">action \u00d7 2.0 = 2000.0<"), 1u);   // API RP 2A's own factor
  EXPECT_EQ(count(own, ">action \u00d7 2.5 = 2500.0<"), 1u);   // FHWA's; General, not selected, has none

  // An action no selected method carries: the heading names each of them, not the first alone
  // (it once read "FHWA falls short" as if API RP 2A carried it).
  DesignActions heavy;
  heavy.actions.compression = 10000;
  r.design = checkDesign(r, heavy);
  EXPECT_NE(formats::htmlReport(r).find("within the embedded length of 30.00 m: FHWA, API RP 2A fall short."),
            std::string::npos);

  AnalysisResults stopped;
  stopped.units = r.units;
  stopped.design = checkDesign(stopped, d);
  EXPECT_TRUE(stopped.design.applies);
  EXPECT_EQ(formats::htmlReport(stopped).find("Design penetration"), std::string::npos);
}

const char* const kDesignTable =
    "[design]\n"
    "compression = 4000\n"
    "tension = 800.5\n"
    "basis = \"working\"\n"
    "safetyFactor = { compression = 2.0, tension = 3.5 }\n"
    "methodSafetyFactors = { \"api rp 2a\" = { compression = 2.2 }, FHWA = 3 }\n"
    "designMethod = \"ICP/MTD\"\n";

std::string exampleToml() {
  return testing::TempFolder::readFile(std::filesystem::path(TORVA_SOURCE_DIR) / "examples/english-pipe/analysis.toml");
}

TEST(DesignToml, ReadsEveryKeyAndWritesThemBack) {
  const std::string folder = std::string(TORVA_SOURCE_DIR) + "/examples/english-pipe";
  const formats::TomlRead read = readAnalysisToml(exampleToml() + kDesignTable, "a.toml", folder);
  ASSERT_TRUE(read.problems.empty()) << read.problems.front().describe();
  const DesignActions& d = read.analysis.design;
  EXPECT_EQ(d.actions.compression, 4000);
  EXPECT_EQ(d.actions.tension, 800.5);
  EXPECT_EQ(d.basis, DesignBasis::kWorking);
  EXPECT_EQ(d.safetyFactor.compression, 2.0);
  EXPECT_EQ(d.safetyFactor.tension, 3.5);
  ASSERT_EQ(d.methodSafetyFactors.size(), 2u);
  EXPECT_EQ(d.methodSafetyFactors[0].designMethod, 1);   // in the methods' order
  EXPECT_EQ(d.methodSafetyFactors[0].factors.tension, 3);
  EXPECT_EQ(d.methodSafetyFactors[1].designMethod, 4);
  EXPECT_EQ(d.methodSafetyFactors[1].factors.compression, 2.2);
  EXPECT_FALSE(d.methodSafetyFactors[1].factors.tension);
  EXPECT_EQ(d.designMethod, 7);

  const std::string written = writeAnalysisToml(read.analysis);
  const formats::TomlRead back = readAnalysisToml(written, "a.toml", folder);
  ASSERT_TRUE(back.problems.empty()) << written;
  EXPECT_EQ(back.analysis.design, d);
  EXPECT_EQ(writeAnalysisToml(back.analysis), written);
  // Without [design] the file is written as before.
  EXPECT_EQ(writeAnalysisToml(readAnalysisToml(exampleToml(), "a.toml", folder).analysis).find("[design]"),
            std::string::npos);
}

TEST(DesignToml, ProblemsNameLineAndKey) {
  const std::string folder = std::string(TORVA_SOURCE_DIR) + "/examples/english-pipe";
  const std::string base = exampleToml();
  const int line = static_cast<int>(std::count(base.begin(), base.end(), '\n')) + 2;   // under [design]
  auto problems = [&](const std::string& table) {
    std::vector<std::string> out;
    for (const Problem& p : readAnalysisToml(base + "[design]\n" + table, "a.toml", folder).problems)
      out.push_back(p.describe());
    return out;
  };
  const std::string at = "a.toml:" + std::to_string(line) + ": design.";
  EXPECT_EQ(problems("compresion = 10\n"),
            std::vector<std::string>{at + "compresion: expected a key of [design] (compression, tension, basis, "
                                          "safetyFactor, methodSafetyFactors, designMethod), found an unknown key"});
  EXPECT_EQ(problems("compression = -5\n"),
            std::vector<std::string>{at + "compression: expected an action above 0 and at most 1e+12 (kip), found -5"});
  // So large that action x factor would not be a number.
  EXPECT_EQ(problems("compression = 1e308\n"),
            std::vector<std::string>{at + "compression: expected an action above 0 and at most 1e+12 (kip), found 1e+308"});
  EXPECT_EQ(problems("safetyFactor = { tension = 1e308 }\n"),
            std::vector<std::string>{at + "safetyFactor.tension: expected a safety factor of 1 or more (the capacity is "
                                          "divided by it) and at most 1000, found 1e+308"});
  // Method names are case-blind: one method twice would otherwise take one of the factors unsaid.
  const std::vector<std::string> twice = problems("methodSafetyFactors = { \"API RP 2A\" = 2, \"api rp 2a\" = 3 }\n");
  ASSERT_EQ(twice.size(), 1u);
  EXPECT_NE(twice[0].find("expected each design method once"), std::string::npos) << twice[0];
  EXPECT_EQ(problems("tension = \"800\"\n"),
            std::vector<std::string>{at + "tension: expected a number (kip), found text \"800\" (a number in quotes: "
                                          "write 800)"});
  EXPECT_EQ(problems("safetyFactor = 0.8\n"),
            std::vector<std::string>{at + "safetyFactor: expected a safety factor of 1 or more (the capacity is "
                                          "divided by it) and at most 1000, found 0.8"});
  EXPECT_EQ(problems("safetyFactor = { compresion = 2 }\n"),
            std::vector<std::string>{at + "safetyFactor.compresion: expected a key of design.safetyFactor "
                                          "(compression, tension), found an unknown key"});
  EXPECT_EQ(problems("basis = \"lrfd\"\n"),
            std::vector<std::string>{at + "basis: expected \"working\" or \"factored\", found \"lrfd\""});
  EXPECT_EQ(problems("designMethod = \"API\"\n"),
            std::vector<std::string>{at + "designMethod: expected a design method (\"FHWA\", \"USACE\", \"Revised "
                                          "Lambda\", \"API RP 2A\", \"General\", \"NGI\", \"ICP/MTD\", \"FUGRO\", "
                                          "\"UWA\"), found \"API\""});
  EXPECT_EQ(problems("methodSafetyFactors = { ICP = 2 }\n").size(), 1u);
  EXPECT_EQ(problems("compression = 10\ntension = 5\n"), std::vector<std::string>{});
}

// An example with [design] run as `torva run` runs it: the summary, summary.csv and the page
// give the required penetrations, and the report stays that of the run without it.
TEST(DesignRun, ExampleWithDesignActions) {
  testing::TempFolder plain, design;
  plain.copyExample("english-pipe");
  design.copyExample("english-pipe");
  std::filesystem::remove(design / "names.dat");
  design.write("analysis.toml", design.read("analysis.toml") + "[design]\ncompression = 250\nsafetyFactor = 2.0\n");
  std::filesystem::remove(plain / "names.dat");
  const testing::CliOutcome o = testing::runCli("run " + testing::shellQuoted(design / "analysis.toml") + " --csv " +
                                                testing::shellQuoted(design / "csv") + " --html " +
                                                testing::shellQuoted(design / "page.html"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  ASSERT_EQ(testing::runCli("run " + testing::shellQuoted(plain / "analysis.toml")).exitCode, 0);
  EXPECT_EQ(testing::withoutDateLine(design.read("pipe24.out")), testing::withoutDateLine(plain.read("pipe24.out")));

  const std::string csv = design.read("csv/summary.csv");
  const std::string header = csv.substr(0, csv.find('\n'));
  for (const char* column : {"design_action_kip", "safety_factor", "required_penetration_ft", "utilisation",
                             "design_status", "design_penetration_ft"})
    EXPECT_NE(header.find(column), std::string::npos) << column;
  EXPECT_NE(csv.find(",250,2,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",reached,"), std::string::npos) << csv;

  const std::string page = design.read("page.html");
  EXPECT_NE(page.find("Design penetration for a compressive action of 250.0 kip"), std::string::npos);
  EXPECT_NE(page.find("Required<br>penetration (ft)"), std::string::npos);
  EXPECT_NE(page.find("action \u00d7 2.0 = 500.0 kip"), std::string::npos);
  EXPECT_NE(page.find("class=\"point-mark\""), std::string::npos);

  // The command line replaces the file's action; a tension-only action shows nothing.
  const testing::CliOutcome t = testing::runCli("run " + testing::shellQuoted(design / "analysis.toml") +
                                                " --design-load tension=100 --design-load compression=260 --csv " +
                                                testing::shellQuoted(design / "csv"));
  ASSERT_EQ(t.exitCode, 0) << t.err;
  EXPECT_NE(design.read("csv/summary.csv").find(",260,2,"), std::string::npos);
  EXPECT_EQ(testing::runCli("run " + testing::shellQuoted(plain / "analysis.toml") + " --design-load tension=x").exitCode,
            64);
}

// Hostile values on the command line: a usage error (64) that says what is wrong, never a value
// that overflows or a key given twice of which the later one is silently taken.
TEST(DesignRun, CommandLineValuesRefused) {
  testing::TempFolder f;
  f.copyExample("english-pipe");
  std::filesystem::remove(f / "names.dat");
  const std::string run = "run " + testing::shellQuoted(f / "analysis.toml") + " ";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"--design-load compression=nan", "expected compression=VALUE, tension=VALUE or a number"},
      {"--design-load inf", "expected compression=VALUE, tension=VALUE or a number"},
      {"--design-load compression=-1", "expected a value above 0"},
      {"--design-load 0", "expected a value above 0"},
      {"--design-load compression=1e308", "expected a value of at most 1e+12"},
      {"--design-load 100 --safety-factor 1e300", "expected a value of at most 1000"},
      {"--design-load 100 --safety-factor 0.9", "expected a value of at least 1"},
      {"--design-load compression=100,compression=200", "expected compression and tension once each"},
      {"--design-load 100,tension=50", "expected compression and tension once each"},
      {"--design-load compression=100 --design-load compression=200",
       "expected compression and tension once each, found compression again in 'compression=200'"},
      {"--design-load 100 --safety-factor 2 --safety-factor tension=3",
       "expected compression and tension once each, found tension again in 'tension=3'"},
      {"--design-load 100 --design-method API", "expected a method's short name"},
      {"--design-load 100 --design-method 10", "expected a method's short name (FHWA, \"API RP 2A\" ...) or number 1 to 9"},
      {"--accept W999", "expected a rule id"},
  };
  for (const auto& [args, words] : cases) {
    const testing::CliOutcome o = testing::runCli(run + args);
    EXPECT_EQ(o.exitCode, 64) << args << "\n" << o.err;
    EXPECT_NE(o.err.find(words), std::string::npos) << args << "\n" << o.err;
  }
  // Each kind once across options is fine; a method by its number as in [design].
  EXPECT_EQ(testing::runCli(run + "--design-load compression=100 --design-load tension=50").exitCode, 0);
  const testing::CliOutcome numbered =
      testing::runCli(run + "--design-load 100 --design-method 2 --csv " + testing::shellQuoted(f / "csv"));
  ASSERT_EQ(numbered.exitCode, 0) << numbered.err;
  EXPECT_NE(f.read("csv/summary.csv").find(",USACE,0,"), std::string::npos) << f.read("csv/summary.csv");
}

// What the design check could not do as asked is said on stderr, not on the page alone.
TEST(DesignRun, NotesOfTheCheckOnStderr) {
  testing::TempFolder f;
  f.copyExample("english-pipe");
  std::filesystem::remove(f / "names.dat");
  const testing::CliOutcome o = testing::runCli("run " + testing::shellQuoted(f / "analysis.toml") +
                                                " --design-load tension=50 --design-basis factored");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.err.find("torva: design: no compressive action is given for this compression run"), std::string::npos)
      << o.err;
  const testing::CliOutcome g = testing::runCli("run " + testing::shellQuoted(f / "analysis.toml") +
                                                " --design-load 100 --design-basis factored --design-method General");
  ASSERT_EQ(g.exitCode, 0) << g.err;
  EXPECT_NE(g.err.find("torva: design: the factored basis compares the action with factored capacities, but the "
                       "capacities of this run carry no LRFD factors"),
            std::string::npos)
      << g.err;
  EXPECT_NE(g.err.find("torva: design: designMethod General was not computed in this run"), std::string::npos) << g.err;
}

}  // namespace
}  // namespace torva

// SPDX-License-Identifier: Apache-2.0
// `torva check` of a slip that also makes the soil profile too short: the warning of the value
// that is the cause stands beside the error of the consequence, the error says what the run
// then does and names the key that gave the soil's bottom, and the run agrees with it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli_fixture.hpp"

namespace torva {
namespace {

using testing::CliOutcome;
using testing::runCli;
using testing::shellQuoted;
using testing::TempFolder;

// A 30 m pipe of 0.9 m in one sand layer from 0 to 40 m, with bottomDepth on line 3.
constexpr const char* kSi = R"(schema = 2
units = "si"
bottomDepth = 40.0

[pile]
type = "steel pipe"
tip = "open"
outsideDiameter = 0.9
wallThickness = 0.025
length = 30.0
elasticModulus = 2.1e8
lengthIncrement = 0.5

[analysis]
methods = ["API RP 2A"]
loadTransfer = "API RP 2A"

[[layer]]
top = 0.0
bottom = 40.0
type = "sand"
effectiveUnitWeight = 10.0
lateralEarthPressure = 0.8
frictionAngle = 34.0
bearingCapacityFactor = 40.0
maxUnitFriction = 96.0
maxUnitBearing = 10000.0
)";

// A 100 ft pipe of 36 in in two layers to 120 ft, without bottomDepth: the last bottom is on line 28.
constexpr const char* kEnglish = R"(schema = 2
units = "english"

[pile]
type = "steel pipe"
tip = "open"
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
bottom = 20.0
type = "clay"
effectiveUnitWeight = 50.0
lateralEarthPressure = 1.0
undrainedShearStrength = 1.0
remoldedShearStrength = 0.3

[[layer]]
top = 20.0
bottom = 120.0
type = "sand"
effectiveUnitWeight = 60.0
lateralEarthPressure = 0.8
frictionAngle = 33.0
bearingCapacityFactor = 40.0
maxUnitFriction = 2.0
maxUnitBearing = 200.0
)";

struct Case {
  const char* what;
  const char* base;
  std::vector<std::pair<std::string, std::string>> edits;   // each replaced once
  std::vector<std::string> lines;                           // the check's lines on stderr, whole
};

std::string edited(const Case& c) {
  std::string text = c.base;
  for (const auto& [from, to] : c.edits) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
  }
  return text;
}

const std::string kStops = ": a run stops there, before any result (completion code 1)";

TEST(CheckCauses, TheCauseStandsBesideTheShortSoilInTheFilesWords) {
  const Case cases[] = {
      {"a diameter in mm", kSi, {{"outsideDiameter = 0.9", "outsideDiameter = 900"}, {"wallThickness = 0.025", "wallThickness = 25"}},
       {"analysis.toml:3: bottomDepth: expected the soil profile to reach two pile diameters below the tip, 1830 m, "
        "found 40 m" + kStops,
        // No W020 "carried down": the run stops there.
        "analysis.toml:8: pile.outsideDiameter: warning: outside diameter 900 m is above 10 m, the largest driven "
        "pile: did you mean 900 mm = 0.9 m? [W001]"}},
      {"a length in mm", kSi, {{"length = 30.0", "length = 30000"}},
       {"analysis.toml:3: bottomDepth: expected the soil profile to reach two pile diameters below the tip, 30001.8 m, "
        "found 40 m" + kStops,
        "analysis.toml:12: pile.lengthIncrement: expected at most 500 penetration points along the embedded length "
        "30000 m, found 60001",
        "analysis.toml:10: pile.length: warning: pile length 30000 m is above 200 m: did you mean 30000 mm = 30 m? "
        "[W003]"}},
      {"a diameter in mm in English units, no bottomDepth", kEnglish, {{"outsideDiameter = 36.0", "outsideDiameter = 914"}, {"wallThickness = 1.0", "wallThickness = 25"}},
       {"analysis.toml:28: layer[1].bottom: expected the soil profile to reach two pile diameters below the tip, "
        "252.333 ft, found 120 ft" + kStops,
        "analysis.toml:7: pile.outsideDiameter: warning: outside diameter 914 in is above 400 in, the largest driven "
        "pile: did you mean 914 mm = 35.9843 in? [W001]"}},
      {"bottomDepth above the tip plus two diameters", kSi, {{"bottomDepth = 40.0", "bottomDepth = 31.0"}},
       {"analysis.toml:3: bottomDepth: expected the soil profile to reach two pile diameters below the tip, 31.8 m, "
        "found 31 m" + kStops}},
      {"the last layer above it, no bottomDepth", kSi, {{"bottomDepth = 40.0\n", ""}, {"bottom = 40.0", "bottom = 30.5"}},
       {"analysis.toml:19: layer[0].bottom: expected the soil profile to reach two pile diameters below the tip, 31.8 m, "
        "found 30.5 m" + kStops}},
      {"an increment longer than the last layer's bottom", kSi,
       {{"bottomDepth = 40.0\n", ""}, {"length = 30.0", "length = 3.0"}, {"bottom = 40.0", "bottom = 5.0"},
        {"lengthIncrement = 0.5", "lengthIncrement = 6.0"}},
       {"analysis.toml:11: pile.lengthIncrement: expected an increment not longer than layer[0].bottom 5 m, found 6 m",
        "analysis.toml:11: pile.lengthIncrement: note: expected an increment shorter than the embedded length 3 m, "
        "found 6 m (no load-settlement analysis)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    folder.write("analysis.toml", edited(c));
    const CliOutcome check = runCli("check " + shellQuoted(folder / "analysis.toml"));
    std::string expected;
    for (const std::string& line : c.lines) expected += line + "\n";
    EXPECT_EQ(check.err, expected);
    EXPECT_EQ(check.exitCode, 2);
  }
}

// The run of the same file stops where the check said, with the cause on stderr and no word of
// values carried down.
TEST(CheckCauses, TheRunStopsWhereTheCheckSaysAndWarnsOfTheCause) {
  TempFolder folder;
  std::string text = kSi;
  text.replace(text.find("outsideDiameter = 0.9"), 21, "outsideDiameter = 900");
  text.replace(text.find("wallThickness = 0.025"), 21, "wallThickness = 25");
  folder.write("analysis.toml", text);
  const CliOutcome run = runCli("run " + shellQuoted(folder.path()));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("analysis.toml:8: pile.outsideDiameter: warning: outside diameter 900 m"), std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find("W020"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("torva: the analysis stopped early: COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL"),
            std::string::npos) << run.err;
}

}  // namespace
}  // namespace torva

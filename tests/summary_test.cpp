// SPDX-License-Identifier: Apache-2.0
// The summary at the pile tip: the capacities, the LRFD basis and the head load read on the
// load-settlement curve.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "formats/csv_export.hpp"
#include "formats/summary.hpp"
#include "run_fixture.hpp"
#include "torva/results.hpp"
#include "torva/torva.hpp"

namespace torva {
namespace {

using testing::TempFolder;

AnalysisResults runExample(const std::string& example,
                           const std::function<void(const TempFolder&)>& edit = nullptr) {
  TempFolder folder;
  folder.copyExample(example);
  if (edit) edit(folder);
  AnalysisResults results;
  RunOptions options;
  options.workingFolder = folder.path();
  options.results = &results;
  runFromNamesFile(options);
  return results;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

TEST(HeadLoadAt, ReadsTheHeadCurveFromTheOrigin) {
  const std::vector<LoadSettlementRow> rows = {{100, 0.1, 0, 0}, {180, 0.3, 0, 0}, {200, 0.6, 0, 0}};
  struct Case {
    double settlement;
    bool within;
    double load;
  };
  for (const Case& c : {Case{0.0, true, 0.0},       // at the origin
                        Case{0.05, true, 50.0},     // before the first row: from the origin
                        Case{0.1, true, 100.0},     // on a row
                        Case{0.2, true, 140.0},     // between rows
                        Case{0.6, true, 200.0},     // the last row
                        Case{0.61, false, 0.0}}) {  // beyond the computed curve
    const formats::HeadLoadAt h = formats::headLoadAt(rows, c.settlement);
    EXPECT_EQ(h.withinCurve, c.within) << c.settlement;
    EXPECT_NEAR(h.headLoad, c.load, 1e-9) << c.settlement;
  }
  EXPECT_FALSE(formats::headLoadAt({}, 0.1).withinCurve);
}

TEST(Summary, EnglishPipeAtTheTip) {
  const AnalysisResults r = runExample("english-pipe");
  ASSERT_EQ(r.completionCode, 0);
  const formats::RunSummary s = formats::summarize(r, {0.25, 100.0});
  EXPECT_FALSE(s.factored);
  EXPECT_STREQ(formats::capacityBasis(s), "unfactored");
  EXPECT_EQ(s.movementUnit, "in");
  ASSERT_EQ(s.methods.size(), r.methods.size());
  int marked = 0;
  for (std::size_t k = 0; k < s.methods.size(); ++k) {
    const formats::MethodSummary& m = s.methods[k];
    const CapacityPoint& tip = r.methods[k].points.back();
    EXPECT_EQ(m.designMethod, r.methods[k].designMethod);
    EXPECT_EQ(m.penetration, tip.penetration);
    EXPECT_DOUBLE_EQ(m.penetration, 60.0);
    EXPECT_EQ(m.ultimateCapacity, tip.totalCapacity);
    EXPECT_NEAR(m.skinFriction + m.tipResistance, m.ultimateCapacity, 1e-6 * m.ultimateCapacity);
    EXPECT_FALSE(m.selfWeight);
    if (m.loadTransferMethod) {
      ++marked;
      EXPECT_EQ(m.designMethod, r.loadTransferMethod);
      ASSERT_EQ(m.headLoads.size(), 2u);
      EXPECT_TRUE(m.headLoads[0].withinCurve);
      EXPECT_GT(m.headLoads[0].headLoad, 0);
      EXPECT_FALSE(m.headLoads[1].withinCurve);   // 100 in is far beyond the nine movements
    } else {
      EXPECT_TRUE(m.headLoads.empty());
    }
  }
  EXPECT_EQ(marked, 1);
}

TEST(Summary, SiSettlementsAreAskedInMillimetres) {
  const AnalysisResults r = runExample("si-pipe");
  ASSERT_TRUE(r.settlementPerformed);
  const double lastMetres = r.loadSettlement.back().topMovement;
  const formats::RunSummary s = formats::summarize(r, {lastMetres * 1000});
  EXPECT_EQ(s.movementUnit, "mm");
  for (const formats::MethodSummary& m : s.methods) {
    if (!m.loadTransferMethod) continue;
    ASSERT_EQ(m.headLoads.size(), 1u);
    EXPECT_TRUE(m.headLoads[0].withinCurve);
    EXPECT_NEAR(m.headLoads[0].headLoad, r.loadSettlement.back().topLoad, 1e-6);
    EXPECT_EQ(m.headLoads[0].settlement, lastMetres * 1000);
  }
}

TEST(Summary, LrfdFactorsMakeTheRunFactored) {
  const AnalysisResults r = runExample("english-pipe", [](const TempFolder& f) {
    std::string text = f.read("pipe24.inp");
    replaceAll(text, " 1.0 1.0 0.0\n", " 0.8 0.9 0.0\n");
    f.write("pipe24.inp", text);
  });
  ASSERT_EQ(r.completionCode, 0);
  const formats::RunSummary s = formats::summarize(r, {});
  EXPECT_TRUE(s.factored);
  EXPECT_STREQ(formats::capacityBasis(s), "factored");
  EXPECT_DOUBLE_EQ(s.factors.frictionMin, 0.8);
  EXPECT_DOUBLE_EQ(s.factors.frictionMax, 0.8);
  EXPECT_DOUBLE_EQ(s.factors.bearingAtTip, 0.9);
  const std::string csv = formats::summaryCsv(s);
  EXPECT_NE(csv.find(",factored,0.8,0.8,0.9,,,,,,,,,0"), std::string::npos) << csv;
  const std::string capacity = formats::capacityCsv(r);
  EXPECT_EQ(capacity.find(",unfactored\n"), std::string::npos);
  EXPECT_NE(capacity.find(",factored\n"), std::string::npos);
}

TEST(Summary, TensionTipIsTheSelfWeightAndColumnsStayTheSame) {
  const AnalysisResults compression = runExample("english-pipe");
  const AnalysisResults tension = runExample("english-pipe", [](const TempFolder& f) {
    std::string text = f.read("pipe24.inp");
    text.replace(text.find("\n2 1.0\n"), 7, "\n1 1.0\n");
    f.write("pipe24.inp", text);
  });
  const formats::RunSummary c = formats::summarize(compression, {0.5});
  const formats::RunSummary t = formats::summarize(tension, {0.5});
  EXPECT_EQ(formats::summaryCsvColumns(c), formats::summaryCsvColumns(t));
  EXPECT_EQ(formats::summaryCsvColumns(c).back(), "head_load_at_0.5in_kip");
  ASSERT_FALSE(t.methods.empty());
  EXPECT_TRUE(t.methods[0].selfWeight);
  const auto rows = formats::summaryCsvRows(t);
  EXPECT_EQ(rows[0][8], "self_weight");
  EXPECT_EQ(formats::summaryCsvRows(c)[0][8], "end_bearing");
}

// The soil ends above the pile tip: the run stops with code 1 before any capacity. With
// `zeroFactor` the first soil row has an LRFD friction factor of 0 as well (warning W030).
AnalysisResults stoppedEnglishPipe(bool zeroFactor = false) {
  return runExample("english-pipe", [zeroFactor](const TempFolder& f) {
    std::string text = f.read("pipe24.inp");
    text.replace(text.find("\n80.0 1.0 0.8 65.0 36.0 40.0\n"), 29, "\n58.0 1.0 0.8 65.0 36.0 40.0\n");
    text.replace(text.find("\n80.0 0.0\n"), 10, "\n58.0 0.0\n");
    if (zeroFactor) text.replace(text.find(" 12000.0 0.0 0.0 1.0 "), 21, " 12000.0 0.0 0.0 0.0 ");
    f.write("pipe24.inp", text);
  });
}

TEST(Summary, StoppedRunCarriesItsReason) {
  const AnalysisResults r = stoppedEnglishPipe();
  ASSERT_EQ(r.completionCode, 1);
  EXPECT_NE(r.stopReason.find("COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST SOIL PROFILE"), std::string::npos) << r.stopReason;
  const formats::RunSummary s = formats::summarize(r, {0.5});
  EXPECT_TRUE(s.methods.empty());
  EXPECT_EQ(s.stopReason, r.stopReason);
}

TEST(Summary, StoppedRunWritesItsCompletionCodeInOneRow) {
  // A pipeline reads completion_code from summary.csv: a run with no capacity has one row with
  // the code, the ids of its warnings (a factor of 0; the stop itself is no warning) and every
  // other field empty, not the header alone.
  const formats::RunSummary s = formats::summarize(stoppedEnglishPipe(true), {0.5});
  const std::vector<std::string> columns = formats::summaryCsvColumns(s);
  const auto rows = formats::summaryCsvRows(s);
  ASSERT_EQ(rows.size(), 1u);
  ASSERT_EQ(rows[0].size(), columns.size());
  for (std::size_t k = 0; k < columns.size(); ++k)
    EXPECT_EQ(rows[0][k], columns[k] == "completion_code" ? "1" : columns[k] == "warnings" ? "W030" : "") << columns[k];
  const std::string csv = formats::summaryCsv(s);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2) << csv;
}

TEST(Summary, MethodsInTheOrderOfTheirNumbers) {
  // The SI report prints the General method first; the summary and summary.csv go by number.
  const AnalysisResults r = runExample("offshore-si");
  ASSERT_EQ(r.methods.size(), 9u);
  ASSERT_EQ(r.methods.front().designMethod, 5);
  const formats::RunSummary s = formats::summarize(r, {});
  const auto rows = formats::summaryCsvRows(s);
  ASSERT_EQ(s.methods.size(), 9u);
  ASSERT_EQ(rows.size(), 9u);
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(s.methods[k].designMethod, k + 1);
    EXPECT_EQ(rows[k][0], std::to_string(k + 1));
  }
}

}  // namespace
}  // namespace torva

// The summary table of many analyses: its columns, one row per computed method, CSV quoting, and
// the single row of an analysis that computed nothing.

#include <gtest/gtest.h>

#include <string>

#include "formats/batch_summary.hpp"
#include "torva/results.hpp"

namespace torva {
namespace {

// Two methods at a 60 ft tip; API RP 2A carries the load transfer, its head curve reaching
// 0.5 in at 300 kip.
AnalysisResults twoMethods() {
  AnalysisResults r;
  r.completionCode = 0;
  r.title = "PIPE 24\", LAYERED, CASE 1   ";
  r.units.unitSystem = 1;
  r.units.length = "ft";
  r.units.force = "kip";
  r.loadTransferMethod = 4;
  r.settlementPerformed = true;
  r.loadSettlement = {{100, 0.1, 0, 0}, {300, 0.5, 0, 0}};
  MethodCurves fhwa{1, "FHWA", "FHWA", true, {}};
  fhwa.points = {{30, 30, 10, 5, 15, 0, 0, true}, {60, 60, 120.5, 40.25, 160.75, 0, 1, true}};
  MethodCurves api{4, "API RP-2A (2010)", "API RP 2A", true, {}};
  api.points = {{60, 60, 200, 80, 280, 0, 2, true}};
  r.methods = {fhwa, api};
  return r;
}

TEST(BatchSummary, HeaderWithTheStudyFields) {
  EXPECT_EQ(formats::batchSummaryHeader({}),
            "folder,title,units,design_method,method,penetration,skin_friction,tip_resistance,"
            "tip_kind,ultimate_capacity,capacity_basis,load_transfer_method,settlement,head_load,"
            "completion_code\n");
  EXPECT_EQ(formats::batchSummaryHeader({"pile.totalLength", "soil[1].frictionAngle"})
                .rfind("folder,pile.totalLength,soil[1].frictionAngle,title,", 0),
            0u);
}

TEST(BatchSummary, OneRowPerMethodQuotedWhereNeeded) {
  const AnalysisResults r = twoMethods();
  EXPECT_EQ(formats::batchSummaryRows("runs/a,b", {}, 0, &r, 0.3),
            "\"runs/a,b\",\"PIPE 24\"\", LAYERED, CASE 1\",\"English (ft, kip, in)\",1,FHWA,60,120.5,"
            "40.25,end_bearing,160.75,unfactored,0,0.3,,0\n"
            "\"runs/a,b\",\"PIPE 24\"\", LAYERED, CASE 1\",\"English (ft, kip, in)\",4,API RP 2A,60,200,"
            "80,end_bearing,280,unfactored,1,0.3,200,0\n");

  // A study's values follow the folder; no settlement asked: both settlement columns empty; a
  // pile in tension carries its self weight; LRFD factors make the capacities factored.
  AnalysisResults t = twoMethods();
  t.tension = true;
  t.factors.bearingAtTip = 0.7;
  t.methods.resize(1);
  EXPECT_EQ(formats::batchSummaryRows("case-07", {"36", "1.5D1"}, 0, &t, std::nullopt),
            "case-07,36,1.5D1,\"PIPE 24\"\", LAYERED, CASE 1\",\"English (ft, kip, in)\",1,FHWA,60,"
            "120.5,40.25,self_weight,160.75,factored,0,,,0\n");

  // Beyond the computed head curve there is no load to read.
  EXPECT_EQ(formats::batchSummaryRows("a", {}, 0, &r, 0.8).find(",0.8,200,"), std::string::npos);
}

TEST(BatchSummary, AnalysisWithoutMethodsKeepsOneRow) {
  AnalysisResults stopped;
  stopped.title = "SHORT SOIL";
  stopped.completionCode = 1;
  const std::string empties(12, ',');
  EXPECT_EQ(formats::batchSummaryRows("x", {}, 1, &stopped, 0.5), "x,SHORT SOIL," + empties + "1\n");
  EXPECT_EQ(formats::batchSummaryRows("y", {"24"}, 2, nullptr, std::nullopt), "y,24,," + empties + "2\n");
}

}  // namespace
}  // namespace torva

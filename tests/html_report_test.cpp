// The page of charts: its structure, its values and that it fetches nothing.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "formats/html_report.hpp"
#include "run_fixture.hpp"
#include "formats/svg_chart.hpp"
#include "torva/results.hpp"

namespace torva {
namespace {

using testing::TempFolder;

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A small run by hand: two printed methods, one computed but not printed, a settlement part.
AnalysisResults handResults() {
  AnalysisResults r;
  r.title = "PILE <A> & \"B\"";
  r.designer = "O'BRIEN";
  r.jobNumber = "J-1";
  r.units = {1, "FT.", "KIP", "KSF", "ft", "kip", "ksf", "in", "psi"};
  r.loadTransferMethod = 4;
  r.loadTransferMethodName = "API RP-2A (2010)";
  for (int m : {1, 3, 4}) {
    MethodCurves c;
    c.designMethod = m;
    c.name = m == 1 ? "FED. HWY. METHOD" : m == 3 ? "LAMBDA 2 METHOD" : "API RP-2A (2010)";
    c.shortName = m == 1 ? "FHWA" : m == 3 ? "Revised Lambda" : "API RP 2A";
    c.printed = m != 3;
    for (int k = 0; k < 3; ++k) {
      CapacityPoint p;
      p.penetration = 5.0 * k;
      p.skinFriction = 10.0 * k * m;
      p.tipResistance = 2.5 + k;
      p.totalCapacity = p.skinFriction + p.tipResistance;
      c.points.push_back(p);
    }
    r.methods.push_back(c);
  }
  r.settlementPerformed = true;
  for (int m = 0; m < 9; ++m) {
    r.loadSettlement.push_back({10.0 * (m + 1), 0.01 * (m + 1), 1.0 * (m + 1), 0.001 * (m + 1)});
    LoadDistribution d;
    d.tipMovement = 0.001 * (m + 1);
    d.segments = {{1, 9.5, 1.0, 0.001}, {2, 4.5, 5.0, 0.002}};
    r.distributions.push_back(d);
  }
  r.tzCurves.push_back({1, 0.0, 2, {{0, 0}, {1.5, 0.1}, {2.0, 0.2}}});
  r.tipCurve = {{0, 0}, {20, 0.5}};
  return r;
}

TEST(HtmlReport, StructureTitlesAndAxisLabels) {
  const std::string page = formats::htmlReport(handResults());
  // Capacity, one per printed method, load-settlement, distribution, t-z, tip curve.
  EXPECT_EQ(count(page, "<svg "), 7);
  EXPECT_EQ(count(page, "</svg>"), 7);
  EXPECT_NE(page.find("<h1>PILE &lt;A&gt; &amp; &quot;B&quot;</h1>"), std::string::npos);
  EXPECT_EQ(page.find("<A>"), std::string::npos);
  EXPECT_NE(page.find("O&#39;BRIEN"), std::string::npos);
  EXPECT_NE(page.find(">FED. HWY. METHOD</text>"), std::string::npos);
  EXPECT_NE(page.find(">API RP-2A (2010)</text>"), std::string::npos);
  EXPECT_EQ(page.find("LAMBDA 2 METHOD"), std::string::npos);   // not printed
  EXPECT_NE(page.find(">Ultimate capacity (kip)</text>"), std::string::npos);
  EXPECT_NE(page.find(">Pile penetration (ft)</text>"), std::string::npos);
  EXPECT_NE(page.find(">Movement (in)</text>"), std::string::npos);
  EXPECT_NE(page.find(">Unit load transfer (psi)</text>"), std::string::npos);
  EXPECT_NE(page.find(">Distance from the pile head (ft)</text>"), std::string::npos);
  EXPECT_EQ(count(page, "data-name=\"tip movement"), 9);
}

TEST(HtmlReport, PolylinesCarryThePoints) {
  const std::string page = formats::htmlReport(handResults());
  // API RP 2A ultimate capacity against penetration: (2.5, 0), (43.5, 5), (84.5, 10).
  EXPECT_NE(page.find("data-name=\"API RP 2A\" data-values=\"2.5,0 43.5,5 84.5,10\""),
            std::string::npos);
  EXPECT_NE(page.find("data-name=\"Pile head\" data-values=\"10,0.01 20,0.02 30,0.03"),
            std::string::npos);
  // Depth downward: the first point (penetration 0) is drawn at the top of the plot area.
  const std::regex first("data-name=\"FHWA\" data-values=\"[^\"]*\"[^>]*points=\"[0-9.]+,([0-9.]+) ");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(page, m, first));
  EXPECT_EQ(m[1], "40.0");
}

TEST(HtmlReport, NothingIsFetched) {
  const std::string page = formats::htmlReport(handResults());
  EXPECT_EQ(page.find("<script"), std::string::npos);
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("href"), std::string::npos);
  EXPECT_EQ(page.find("url("), std::string::npos);
  EXPECT_EQ(page.find("@import"), std::string::npos);
  // The only address is the SVG namespace name, which is never loaded.
  EXPECT_EQ(count(page, "http"), count(page, "xmlns=\"http://www.w3.org/2000/svg\""));
}

TEST(HtmlReport, RunWithoutSettlementSaysSo) {
  AnalysisResults r = handResults();
  r.settlementPerformed = false;
  const std::string page = formats::htmlReport(r);
  EXPECT_EQ(count(page, "<svg "), 3);
  EXPECT_NE(page.find("load-settlement analysis was not performed"), std::string::npos);
}

TEST(SvgChart, LongLegendEndsWithACount) {
  formats::ChartSpec chart;
  chart.title = "t-z curves";
  for (int k = 1; k <= 40; ++k)
    chart.series.push_back({"curve " + std::to_string(k), {{0, 0}, {1, 1.0 * k}}});
  const std::string svg = formats::svgChart(chart);
  EXPECT_EQ(count(svg, "<polyline"), 40);   // every curve is drawn
  EXPECT_NE(svg.find(">curve 23</text>"), std::string::npos);
  EXPECT_EQ(svg.find(">curve 24</text>"), std::string::npos);
  EXPECT_NE(svg.find(">and 17 more</text>"), std::string::npos);
}

TEST(SvgChart, TicksAreRoundSteps) {
  struct Case { double lo, hi, step, top; int decimals; };
  for (const Case& c : {Case{0, 290.6, 50, 300, 0}, Case{0, 0.43, 0.1, 0.5, 1},
                        Case{0, 60, 10, 60, 0}, Case{-12.3, 40, 10, 40, 0}, Case{0, 0, 0.2, 0.6, 1}}) {
    const formats::AxisTicks t = formats::axisTicks(c.lo, c.hi);
    EXPECT_DOUBLE_EQ(t.step, c.step) << c.hi;
    EXPECT_NEAR(t.hi, c.top, 1e-12) << c.hi;
    EXPECT_LE(t.lo, c.lo);
    EXPECT_EQ(t.decimals, c.decimals) << c.hi;
  }
}

TEST(HtmlReport, CommandWritesPageAndTables) {
  TempFolder folder;
  folder.copyExample("english-pipe");
  const std::string cmd = "'" + std::string(TORVA_CLI_PATH) + "' run '" + folder.path().string() +
                          "' --html '" + (folder / "charts.html").string() + "' --csv '" +
                          (folder / "tables").string() + "' > /dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  const std::string page = folder.read("charts.html");
  EXPECT_EQ(page.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(page.find("<h1>OPEN-ENDED STEEL PIPE PILE 24 IN OD X 0.5 IN WALL, 60 FT EMBEDDED</h1>"),
            std::string::npos);
  EXPECT_EQ(page.find("*  API RP-2A"), std::string::npos);   // the title words, without the box
  EXPECT_NE(page.find(">API RP-2A (2010)</text>"), std::string::npos);
  for (const char* name : {"capacity.csv", "load_settlement.csv", "load_distribution.csv",
                           "tz_curves.csv", "tip_curve.csv"})
    EXPECT_TRUE(folder.has(std::string("tables/") + name)) << name;
}

TEST(Help, DocumentsEveryOption) {
  TempFolder capture;
  const std::string cmd = "'" + std::string(TORVA_CLI_PATH) + "' --help > '" +
                          (capture / "out").string() + "' 2>&1 && '" + TORVA_CLI_PATH +
                          "' run --help >> '" + (capture / "out").string() + "' 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string help = capture.read("out");
  for (const char* word : {"run [OPTIONS] [DIR]", "check", "--html FILE", "--csv FOLDER", "--help",
                           "--version", "capacity.csv", "load_settlement.csv",
                           "load_distribution.csv", "tz_curves.csv", "Exit status"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
}

}  // namespace
}  // namespace torva

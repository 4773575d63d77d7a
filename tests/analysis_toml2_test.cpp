// SPDX-License-Identifier: Apache-2.0
// analysis.toml of schema 2: the examples and random analyses through it exactly, the decimal
// digits carried between units, and the problems of a hand-written file.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "formats/analysis_toml.hpp"
#include "formats/classic_folder.hpp"
#include "formats/decimal_text.hpp"
#include "formats/toml_schema2.hpp"
#include "analysis_toml_fixture.hpp"
#include "run_fixture.hpp"
#include "torva/input.hpp"
#include "torva/torva.hpp"

namespace torva {
namespace {

namespace fs = std::filesystem;
using namespace formats;
using testing::TempFolder;

// Takes analyses through writeAnalysisToml2 and the reader and demands the same values back, with
// exact equality and no tolerance. Analyses come from the example folders, from a seeded random
// generator and from the hand-written text kSiPile, which several tests load and then change by
// one detail. The decimal helpers are tested on their own, because the exact round trip rests on
// them. Faults are tested on both sides: the reader returns a list of problems for a text, while
// the writer throws an InputError for values it cannot express. The last tests tie the format to
// docs/input.md, so the documentation has to change together with the keys.
constexpr const char* kExampleFile = "analysis-schema2.toml";
using testing::exampleFolders;
using testing::fixedOptions;
using testing::readBack;
using testing::run;
using testing::sourcePath;

// The report and plot of the classic texts of `a`, as convert --to writes them.
MemoryRun classicRunOf(const TomlAnalysis& a) {
  // Goes through the classic texts instead of handing the values over directly, so two analyses
  // give the same report only if their classic files lead to the same run. Both runs of a
  // comparison use fixedOptions(), so the options cannot make them differ.
  MemoryRun m;
  m.files = a.files;
  m.inputText = writeInput(a.input);
  m.cptText = writeCptProfile(a.cpt);
  runInMemory(m, fixedOptions());
  return m;
}

// Each example: classic -> schema 2 -> classic gives its report and plot byte for byte, the
// schema 2 file beside its classic files is the one convert writes, and schema 1 -> schema 2
// reads to the same values.
TEST(AnalysisToml2, ExamplesGiveTheReportOfTheirClassicRun) {
  for (const fs::path& folder : exampleFolders()) {
    SCOPED_TRACE(folder.filename().string());
    const TomlAnalysis classic = readClassicFolder(folder);
    const std::string text = writeAnalysisToml2(classic);
    // The stored example must equal the writer's output to the byte, so a change of layout,
    // spacing or comments in the writer fails here until the example files are written again with
    // the command in the message.
    EXPECT_EQ(TempFolder::readFile(folder / kExampleFile), text)
        << "regenerate with: torva convert " << folder.string() << " --to-schema 2 --force --output "
        << (folder / kExampleFile).string();
    // The folder is passed along with the text here and for the schema 1 file below, so that both
    // are read in the context of the same example.
    const TomlAnalysis back = readBack(text, folder);
    EXPECT_EQ(back.schema, 2);
    // Compression is written by its word: every loading code but 1 (tension) reads back as 0.
    AnalysisInput expected = classic.input;
    if (expected.load.loadingType != 1) expected.load.loadingType = 0;
    EXPECT_EQ(back.input, expected);
    EXPECT_EQ(back.cpt, classic.cpt);
    // Writing what was read must give the same text again. This catches a value that compares
    // equal but is written in another form the second time.
    EXPECT_EQ(writeAnalysisToml2(back), text);

    const MemoryRun original = classicRunOf(classic);
    const MemoryRun again = classicRunOf(back);
    EXPECT_EQ(again.report, original.report);
    EXPECT_EQ(again.plot, original.plot);
    // Two empty reports would also compare equal, so this shows that the classic run really
    // produced its input section.
    EXPECT_NE(original.report.find("INPUT INFORMATION"), std::string::npos);

    // The schema 1 file of the same folder is a second way to the same values. Both sides of the
    // input comparison have passed through schema 2, so the loading code needs no adjustment here
    // as it did above.
    const TomlAnalysis schema1 = readBack(TempFolder::readFile(folder / "analysis.toml"), folder);
    const TomlAnalysis upgraded = readBack(writeAnalysisToml2(schema1), folder);
    EXPECT_EQ(upgraded.input, back.input);
    EXPECT_EQ(run(upgraded).report, run(schema1).report);
  }
}

// A real with every digit of a double, a power of two far from 1, or a short decimal.
double oddReal(std::mt19937_64& rng) {
  // The choice and the value come from the same generator, so each call advances the sequence that
  // later fields depend on.
  switch (rng() % 4) {
    case 0: return std::uniform_real_distribution<double>(-1, 1)(rng);
    case 1: return std::uniform_real_distribution<double>(-1e6, 1e6)(rng);
    // The exponent runs from -100 to 99. The remainder is cast to int before 100 is taken away,
    // because the generator's result is unsigned and would wrap round below zero.
    case 2: return std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng), static_cast<int>(rng() % 200) - 100);
    // Eighths from -125 to 125: a remainder of 1001 gives 1 / 8 = 0.125. Eighths are exact in
    // binary and need at most three decimals.
    default: return static_cast<double>(static_cast<int>(rng() % 2001) - 1000) / 8;
  }
}

// Every number as odd as a double gets, in both unit systems, through the decimal shifts of
// schema 2 and back exactly; soil rows in pairs and alone.
TEST(AnalysisToml2, RandomValuesReadBackExactly) {
  // The fixed seed makes a failing round repeatable. Adding, removing or moving a draw changes all
  // the values drawn after it, so a failure seen before such an edit may move to another round or
  // vanish.
  std::mt19937_64 rng(25);
  for (int round = 0; round < 200; ++round) {
    TomlAnalysis a;
    AnalysisInput& in = a.input;
    in.unitSystem = 1 + static_cast<int>(rng() % 2);
    // The titles put the string quoting to the test: one holds double quotes and a two-byte UTF-8
    // character, and one is empty and must still keep its place in the list.
    in.titles = {std::string("T").append(std::to_string(round)), "D \"q\" \xC3\xA9", ""};
    in.output.printInterval = 1 + static_cast<int>(rng() % 5);
    PileInput& p = in.pile;
    // Types 1 to 7 are the ones schema 2 has words for; the writer refuses 8, as the conversion
    // test shows.
    p.pileType = 1 + static_cast<int>(rng() % 7);
    p.endCondition = static_cast<int>(rng() % 2);
    p.plugCondition = static_cast<int>(rng() % 3);
    p.areaMode = static_cast<int>(rng() % 3);
    // About one value in five is exactly 0, so that zero dimensions are covered too; a continuous
    // draw would hardly ever give one. The others may be negative, since only the round trip is
    // tested here and no run is made.
    for (double* v : {&p.perimeter, &p.tipArea, &p.outsideDiameter, &p.insideDiameter, &p.elasticModulus, &p.totalLength,
                      &p.stickupLength, &p.enhancedEndLength, &p.enhancedEndInsideDiameter, &p.batterAngle,
                      &p.zeroFrictionLength, &p.lengthIncrement, &p.taperAngle, &p.crossSectionArea})
      *v = rng() % 5 == 0 ? 0.0 : oddReal(rng);
    // Piles whose values contradict their words are refused (ConversionRefusesWhatSchema2CannotHold):
    // an open pipe has a bore, an H-pile none and its perimeter and tip area together.
    if (p.pileType == 1 && p.endCondition == 0 && p.insideDiameter == 0) p.insideDiameter = 0.5;
    if (p.pileType == 6) {
      p.insideDiameter = p.enhancedEndInsideDiameter = 0;
      // If both are 0 the pile stays as it is, given by its outside diameter alone. Otherwise both
      // must be above 0, and the negated comparisons replace negative draws as well as zeros: a
      // perimeter of -0.3 with a tip area of 0 becomes 0.5 and 0.25.
      if (p.perimeter != 0 || p.tipArea != 0) {
        if (!(p.perimeter > 0)) p.perimeter = 0.5;
        if (!(p.tipArea > 0)) p.tipArea = 0.25;
      }
    }
    MethodInput& m = in.methods;
    for (int& on : m.methodOn) on = static_cast<int>(rng() % 2);
    // Codes 1 to 9 only, as 0 is refused by the writer.
    m.loadTransferMethod = 1 + static_cast<int>(rng() % 9);
    m.cptMethods = static_cast<int>(rng() % 3);
    m.reducedSideFriction = static_cast<int>(rng() % 2);
    m.icpDrainedClay = static_cast<int>(rng() % 2);
    m.longPileOption = static_cast<int>(rng() % 2);
    m.criticalDepthMethod = static_cast<int>(rng() % 3);
    m.criticalDepth = oddReal(rng);
    // Only the loading codes 0 and 1 are drawn. Another code would be written as compression and
    // read back as 0, and the exact comparison below would fail.
    in.load = {static_cast<int>(rng() % 2), oddReal(rng)};
    double depth = -5;
    // From 0 to 11 layers, so an analysis without soil rows is covered as well.
    for (int k = static_cast<int>(rng() % 12); k > 0; --k) {
      // A pair is two rows of one type, the top and bottom of a layer; a single row becomes a
      // layer without a bottom. The type is drawn once per layer, outside the row loop, because
      // the two rows of a pair must share it.
      const bool pair = rng() % 2 == 0;
      const int type = 1 + static_cast<int>(rng() % 3);
      for (int row = 0; row < (pair ? 2 : 1); ++row) {
        SoilRow s;
        s.depth = depth;
        // The step lies between 1/256 and 1000 and is never 0, so depths only grow, as the writer
        // requires. Starting at -5 with steps 2 and 3, a pair gets rows at -5 and -3, and depth
        // then stands at 0, past the bottom, which is why a pair sets it back to -3 afterwards.
        depth += std::ldexp(1.0 + static_cast<double>(rng() % 1000), -static_cast<int>(rng() % 9));
        s.soilType = type;
        // Only the keys that this soil type has receive a value. A number in any other column,
        // such as a friction angle in a clay row, makes the writer throw, so those fields keep
        // their defaults.
        for (const LayerKey& key : kLayerKeys)
          if (key.types & soilTypeBit(type)) s.*key.member = oddReal(rng);
        in.soil.push_back(s);
      }
      if (pair) depth = in.soil.back().depth;   // the next layer starts at this one's bottom
    }
    in.bottomDepth = oddReal(rng);
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) in.verificationDepths.push_back(oddReal(rng));
    for (int k = static_cast<int>(rng() % 4); k > 0; --k) in.areaTable.push_back({oddReal(rng), oddReal(rng)});
    a.cpt.reserved = static_cast<int>(rng() % 3);
    for (int k = static_cast<int>(rng() % 20); k > 0; --k) a.cpt.points.push_back({oddReal(rng), oddReal(rng)});
    // The space and the apostrophe in the file names have to survive the quoting of the strings.
    a.files = {std::string("v").append(std::to_string(round)), "in.inp", "out put.out", "plot'.plt", "in.cpt"};

    const std::string text = writeAnalysisToml2(a);
    const TomlAnalysis back = readBack(text);
    // The assertions end the test at the first bad round and print the text that was written,
    // which is enough to follow the failure by hand.
    ASSERT_EQ(back.input, in) << text;
    ASSERT_EQ(back.cpt, a.cpt) << text;
    ASSERT_EQ(back.files.plotPath, a.files.plotPath);
    ASSERT_EQ(writeAnalysisToml2(back), text);
  }
}

// Units move by the decimal point of the digits as written, never by a product of doubles.
TEST(AnalysisToml2, UnitsMoveTheDecimalPointOfTheDigitsWritten) {
  struct Case {
    const char* text;
    int places;
    double expected;
  };
  // The rows also cover the spelling of numbers: in 1_500e-3 the underscore only separates digits,
  // so it is 1.5 and three places give 1500, while -2.5E+2 is -250 and three places the other way
  // give -0.25. The 30-digit row shows that digits beyond the range of a 64-bit integer are kept
  // until the shift is done.
  const Case cases[] = {
      {"0.125", 3, 125.0},          // 0.125 * 1000.0 is 125 too, but:
      {"0.0571", 3, 57.1},          // 0.0571 * 1000.0 == 57.099999999999994
      {"1.1", 3, 1100.0},           // 1.1 * 1000.0 == 1100.0000000000002
      {"4.35", 3, 4350.0},          // 4.35 * 1000.0 == 4349.999999999999
      {"1_500e-3", 3, 1500.0},
      {"-2.5E+2", -3, -0.25},
      {"+7", 3, 7000.0},
      {"-0.0", 3, -0.0},
      {"123456789012345678901234567890", -20, 1234567890.1234567890},
  };
  for (const Case& c : cases) {
    const auto d = parseDecimal(c.text);
    ASSERT_TRUE(d) << c.text;
    const double v = toDouble(shifted(*d, c.places));
    EXPECT_EQ(v, c.expected) << c.text;
    // -0.0 equals 0.0 in a comparison, so the sign of zero needs a check of its own.
    EXPECT_EQ(std::signbit(v), std::signbit(c.expected)) << c.text;
  }
  // The C function strtod would accept several of these, such as inf, nan and 0x1F, or would stop
  // at the first bad character. parseDecimal has to refuse the whole text instead.
  for (const char* bad : {"", "inf", "nan", "0x1F", "1e", "1.2.3", "--1", "1 2"}) EXPECT_FALSE(parseDecimal(bad)) << bad;
  // Exact differences and halves: the wall of a pipe and back.
  const Decimal outside = *parseDecimal("1.5"), wall = *parseDecimal("0.0571");
  // 2 x 0.0571 is 0.1142, and 1.5 - 0.1142 is 1.3858. The next check goes back: 1.5 - 1.3858 is
  // 0.1142, and half of it is 0.0571 again, so a wall thickness survives being stored as an inside
  // diameter.
  EXPECT_EQ(decimalText(difference(outside, twice(wall))), "1.3858");
  EXPECT_EQ(decimalText(half(difference(outside, *parseDecimal("1.3858")))), "0.0571");
  EXPECT_EQ(decimalText(difference(*parseDecimal("2"), *parseDecimal("3.25"))), "-1.25");
  // The values range from the smallest positive double, 5e-324, to 1e300. The text of decimalOf
  // must hold enough digits to lead back to the very same double.
  for (const double v : {1e300, 5e-324, 0.1, 123456.789, -1e-7, 2.5e15})
    EXPECT_EQ(toDouble(*parseDecimal(decimalText(decimalOf(v)))), v) << v;
}

// What an engineer writes from docs/input.md: a 1.5 m pipe in sand over clay, English and SI.
const char* const kSiPile = R"(schema = 2
units = "si"

[pile]
type = "Steel Pipe"
tip = "open"
outsideDiameter = 1.5
wallThickness = 0.0571
length = 30
elasticModulus = 2.1e8
lengthIncrement = 0.5

[analysis]
methods = ["api rp 2a", "ICP/MTD"]
loadTransfer = "API RP 2A"

[[layer]]
top = 0
bottom = 10
type = "sand"
effectiveUnitWeight = 9.5
frictionAngle = { top = 30, bottom = 32 }
sptN = 12

[[layer]]
top = 10
bottom = 40
type = "CLAY"
effectiveUnitWeight = 8
undrainedShearStrength = { top = 40, bottom = 160 }
yieldStressRatio = 1.5

[design]
compression = 4000.0
)";

// Checks by hand-worked numbers how words, units and layers turn into the classic fields, which a
// round trip alone cannot show: a reader and writer that were wrong in the same way would still
// agree with each other.
TEST(AnalysisToml2, LayersBecomeThePairedSoilRows) {
  const TomlAnalysis a = loadAnalysisToml(kSiPile, "site.toml", ".");
  const AnalysisInput& in = a.input;
  EXPECT_EQ(a.schema, 2);
  EXPECT_EQ(in.unitSystem, 2);
  EXPECT_EQ(in.pile.pileType, 1);
  EXPECT_EQ(in.pile.outsideDiameter, 1500.0);   // mm, as the classic file holds it
  EXPECT_EQ(in.pile.insideDiameter, 1385.8);    // 1500 - 2 x 57.1 on the digits
  EXPECT_EQ(in.pile.totalLength, 30.0);
  // A method's place in this array is its code less one: API RP 2A is method 4 and ICP/MTD is
  // method 7, so places 3 and 6 are set. The sample writes the first in lower case, so this also
  // shows that letter case does not matter.
  EXPECT_EQ(in.methods.methodOn, (std::array<int, 9>{0, 0, 0, 1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(in.methods.loadTransferMethod, 4);
  // Two layers with top and bottom give four rows, and the boundary at 10 m appears twice, once as
  // the bottom of the sand and once as the top of the clay. The size is asserted because the lines
  // below index into the rows.
  ASSERT_EQ(in.soil.size(), 4u);
  const double depths[] = {0, 10, 10, 40};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(in.soil[k].depth, depths[k]);
  EXPECT_EQ(in.soil[0].soilType, 1.0);
  EXPECT_EQ(in.soil[1].frictionAngle, 32.0);
  EXPECT_EQ(in.soil[1].remoldedShearStrength, 12.0);   // a sand row's N in the remolded column
  EXPECT_EQ(in.soil[2].soilType, 2.0);
  EXPECT_EQ(in.soil[3].undrainedShearStrength, 160.0);
  // In a clay row the blowCount field carries the yield stress ratio, so the field's name does not
  // tell its meaning without the soil type.
  EXPECT_EQ(in.soil[3].blowCount, 1.5);
  // The sample gives no such factor, so this is the default of a row, which must be 1 and not 0.
  EXPECT_EQ(in.soil[3].lrfdFrictionFactor, 1.0);
  // The sample has no bottomDepth key; the value here is the bottom of its last layer.
  EXPECT_EQ(in.bottomDepth, 40.0);
  // Later checks of the values point to the lines of the layers.
  EXPECT_EQ(in.source.lineOf("soil[1].frictionAngle"), 22);
  // A bottom row's depth points to the bottom key of its layer, and the inside diameter to
  // wallThickness, the key it was worked out from. These positions, like those in the expected
  // problems further down, count the lines of kSiPile and shift when a line is added to it.
  EXPECT_EQ(in.source.lineOf("soil[3].depth"), 27);
  EXPECT_EQ(in.source.lineOf("pile.insideDiameter"), 8);
  EXPECT_EQ(run(a).completionCode, kCompleted);
  // [design] is the table of both schemas, written back with the rest.
  ASSERT_TRUE(a.design.actions.compression);
  EXPECT_EQ(*a.design.actions.compression, 4000.0);
  EXPECT_EQ(loadAnalysisToml(writeAnalysisToml2(a), "site.toml", ".").design.actions.compression, a.design.actions.compression);

  // The same pile in English units: stresses in ksf are held in psf, moduli in ksi in psi.
  const TomlAnalysis e = loadAnalysisToml(
      "schema = 2\nunits = \"english\"\n[pile]\ntype = \"h-pile\"\noutsideDiameter = 14\nlength = 60\n"
      "elasticModulus = 29000\nlengthIncrement = 1\n[analysis]\nmethods = [\"FHWA\"]\nloadTransfer = \"fhwa\"\n"
      "loading = \"Tension\"\ncptMethods = \"table only\"\nreducedSideFriction = true\n"
      "[[layer]]\ntop = 0\nbottom = 80\ntype = \"silt\"\neffectiveUnitWeight = 55\n"
      "undrainedShearStrength = { top = 0.125, bottom = 1.1 }\nmaxUnitFriction = 4.35\nconeResistance = 0.0571\n",
      "e.toml", ".");
  // 29000 ksi moves three places to 29000000 psi.
  EXPECT_EQ(e.input.pile.elasticModulus, 29e6);
  // The H-pile is given by its outside diameter alone and counts as a solid circle, so no bore may
  // be derived for it.
  EXPECT_EQ(e.input.pile.insideDiameter, 0.0);
  EXPECT_EQ(e.input.load.loadingType, 1);
  EXPECT_EQ(e.input.methods.cptMethods, 2);
  EXPECT_EQ(e.input.methods.reducedSideFriction, 1);
  EXPECT_EQ(e.input.soil[0].undrainedShearStrength, 125.0);
  EXPECT_EQ(e.input.soil[1].undrainedShearStrength, 1100.0);
  // A single value holds for both rows of its layer, so the bottom row has it too.
  EXPECT_EQ(e.input.soil[1].maxUnitFriction, 4350.0);
  EXPECT_EQ(e.input.soil[0].coneResistance, 57.1);
  // The classic text shows whether the digits stayed short: 4.35 * 1000.0 in doubles would be
  // 4349.999999999999, and this piece of the row would not be found.
  EXPECT_NE(writeInput(e.input).find("4350 0 125 0 0 0 57.1 "), std::string::npos);
}

// Classic rows that do not pair (a row at each depth of a profile, a last row of its own type)
// become layers without a bottom, and read back to the same rows.
TEST(AnalysisToml2, UnpairedRowsBecomeLayersWithoutBottom) {
  TomlAnalysis a = loadAnalysisToml(kSiPile, "a.toml", ".");
  std::vector<SoilRow>& rows = a.input.soil;   // sand 0 to 10 m, clay 10 to 40 m
  // A copy, not a reference: push_back may move the vector's storage, and the depth of the
  // original row must stay at 10.
  SoilRow last = rows[1];
  last.depth = 40;
  rows.push_back(last);                        // and a sand row at 40 m
  const std::string text = writeAnalysisToml2(a);
  // The five rows are sand at 0 and 10, clay at 10 and 40, and sand at 40. The clay still pairs
  // and has a bottom, while in the next check the type follows the top directly, so the lone sand
  // row has none. The searched text includes the writer's column spacing and unit comment.
  EXPECT_NE(text.find("[[layer]]\ntop = 10.0                              # m\nbottom = 40.0"), std::string::npos) << text;
  EXPECT_NE(text.find("[[layer]]\ntop = 40.0                              # m\ntype = \"sand\""), std::string::npos) << text;
  EXPECT_EQ(loadAnalysisToml(text, "a.toml", ".").input, a.input);

  // Erasing the two clay rows and the changes below leave sand at 0, sand at 12.5 and clay at 40.
  // The first two share a type, but a layer from 0 to 12.5 followed by one at 40 would leave a
  // gap, which the reader refuses, so no bottom may be written.
  rows.erase(rows.begin() + 2, rows.begin() + 4);   // sand at 0, 10 and 40 m: no row pairs
  rows[1].depth = 12.5;                              // with the next row at another depth
  rows[2].soilType = 2;
  // The row was copied from the sand and has just become clay. Its sand values have to go to 0, or
  // the writer would refuse them in a clay row.
  rows[2].frictionAngle = rows[2].bearingCapacityFactor = rows[2].remoldedShearStrength = 0;
  const std::string single = writeAnalysisToml2(a);
  // The space before the equals sign matters: a bottomDepth key does not match this search.
  EXPECT_EQ(single.find("bottom ="), std::string::npos) << single;
  EXPECT_EQ(loadAnalysisToml(single, "a.toml", ".").input, a.input);
}

// Replaces the first occurrence only, in its own copy of the text. It throws if the text is
// missing, because a case would otherwise test the unchanged sample without anyone noticing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  if (at == std::string::npos) throw std::logic_error("fixture text not found: " + from);
  return text.replace(at, from.size(), to);
}

// Uses readAnalysisToml, which hands back the problems it gathered, so a text with several faults
// yields all its messages in the order they were reported.
std::vector<std::string> problemsOf(const std::string& text) {
  std::vector<std::string> lines;
  for (const Problem& e : readAnalysisToml(text, "a.toml", ".").problems) lines.push_back(e.describe());
  return lines;
}

// Each case spoils kSiPile in one respect and lists the complete messages. The whole list is
// compared, so a further problem that merely follows from the first one fails the case just as a
// missing one does.
TEST(AnalysisToml2, ProblemsNameFileLineAndKey) {
  const std::string base = kSiPile;
  struct Case {
    std::string what;
    std::string text;
    std::vector<std::string> problems;
  };
  // Some cases sit exactly on a limit. A wall of 0.75 m is half of the 1.5 m diameter and leaves a
  // bore of 0, so an open tip is refused; a layer top of 11 m under a bottom of 10 m is a gap, and
  // 9.5 m an overlap.
  const std::vector<Case> cases = {
      {"unknown soil type", replaced(base, "\"sand\"", "\"gravel\""),
       {"a.toml:20: layer[0].type: expected \"sand\", \"clay\" or \"silt\", found \"gravel\""}},
      {"unknown method", replaced(base, "\"ICP/MTD\"]", "\"ICP\"]"),
       {"a.toml:14: analysis.methods[1]: expected one of \"FHWA\", \"USACE\", \"Revised Lambda\", \"API RP 2A\", "
        "\"General\", \"NGI\", \"ICP/MTD\", \"FUGRO\" or \"UWA\", found \"ICP\""}},
      // A near miss of a word is answered as a misspelt key is.
      {"a near miss of a soil type", replaced(base, "\"sand\"", "\"Sandy\""),
       {"a.toml:20: layer[0].type: expected \"sand\", \"clay\" or \"silt\", found \"Sandy\" (sand?)"}},
      {"a near miss of a method", replaced(base, "\"ICP/MTD\"]", "\"ICP MTD\"]"),
       {"a.toml:14: analysis.methods[1]: expected one of \"FHWA\", \"USACE\", \"Revised Lambda\", \"API RP 2A\", "
        "\"General\", \"NGI\", \"ICP/MTD\", \"FUGRO\" or \"UWA\", found \"ICP MTD\" (ICP/MTD?)"}},
      {"a code where a word belongs", replaced(base, "type = \"Steel Pipe\"", "type = 1"),
       {"a.toml:5: pile.type: expected \"steel pipe\", \"timber\", \"precast concrete\", \"raymond step-taper\", "
        "\"raymond uniform taper\", \"h-pile\" or \"monotube taper\", found a whole number"}},
      {"a sand key in clay", replaced(base, "yieldStressRatio = 1.5", "sptN = 4"),
       {"a.toml:31: layer[1].sptN: expected a key of a clay layer, found sptN, a key of sand layers"}},
      {"a clay key in sand", replaced(base, "sptN = 12", "plasticityIndex = 20"),
       {"a.toml:23: layer[0].plasticityIndex: expected a key of a sand layer, found plasticityIndex, a key of clay "
        "and silt layers"}},
      {"gap", replaced(base, "top = 10\n", "top = 11\n"),
       {"a.toml:26: layer[1].top: expected the bottom of layer[0] (10 m), found 11 m: a gap between layer[0] and "
        "layer[1]"}},
      {"overlap", replaced(base, "top = 10\n", "top = 9.5\n"),
       {"a.toml:26: layer[1].top: expected the bottom of layer[0] (10 m), found 9.5 m: an overlap of layer[0] and "
        "layer[1]"}},
      {"bottom above top", replaced(base, "bottom = 40", "bottom = 5"),
       {"a.toml:27: layer[1].bottom: expected a depth below the top (10 m), found 5"}},
      {"linear value of a one-row layer", replaced(base, "bottom = 10\n", ""),
       {"a.toml:21: layer[0].frictionAngle: expected one value (a layer without bottom is one soil row), found "
        "{ top, bottom }"}},
      {"half a linear value", replaced(base, "{ top = 30, bottom = 32 }", "{ top = 30, botom = 32 }"),
       {"a.toml:22: layer[0].frictionAngle.botom: expected a key of { top, bottom } (bottom?), found an unknown key",
        "a.toml:22: layer[0].frictionAngle.bottom: expected a value (degrees), found none"}},
      {"wall and inside diameter", replaced(base, "wallThickness = 0.0571", "wallThickness = 0.0571\ninsideDiameter = 1.4"),
       {"a.toml:8: pile.wallThickness: expected wallThickness or insideDiameter, found both"}},
      {"open pipe without a wall", replaced(base, "wallThickness = 0.0571\n", ""),
       {"a.toml:4: pile.wallThickness: expected the wall thickness (or insideDiameter) of an open steel pipe, found "
        "neither"}},
      // An open tip with no bore would be computed closed-ended (the API tip some 20 % higher).
      {"open pipe with an inside diameter of 0", replaced(base, "wallThickness = 0.0571", "insideDiameter = 0.0"),
       {"a.toml:8: pile.insideDiameter: expected an inside diameter above 0 for an open tip, found 0 m: a pipe without "
        "a bore is computed closed-ended (tip = \"closed\")"}},
      {"open pipe with a wall of half the diameter", replaced(base, "wallThickness = 0.0571", "wallThickness = 0.75"),
       {"a.toml:8: pile.wallThickness: expected a wall thickness below half the outside diameter (0.75 m) for an open "
        "tip, found 0.75 m: a pipe without a bore is computed closed-ended (tip = \"closed\")"}},
      // An H-pile with a wall would be computed as an open pipe with a soil plug.
      {"h-pile with a wall", replaced(base, "type = \"Steel Pipe\"", "type = \"h-pile\""),
       {"a.toml:8: pile.wallThickness: expected a key of an h-pile, found wallThickness, a key of steel pipe and "
        "precast concrete piles: an h-pile is given by its perimeter and tipArea (or by outsideDiameter alone, a "
        "solid circle)"}},
      {"h-pile with an inside diameter and the enhanced end's",
       replaced(replaced(base, "type = \"Steel Pipe\"", "type = \"h-pile\""), "wallThickness = 0.0571",
                "insideDiameter = 1.4\nenhancedEndInsideDiameter = 1.3"),
       {"a.toml:8: pile.insideDiameter: expected a key of an h-pile, found insideDiameter, a key of steel pipe and "
        "precast concrete piles: an h-pile is given by its perimeter and tipArea (or by outsideDiameter alone, a "
        "solid circle)",
        "a.toml:9: pile.enhancedEndInsideDiameter: expected a key of an h-pile, found enhancedEndInsideDiameter, a key "
        "of steel pipe and precast concrete piles: an h-pile is given by its perimeter and tipArea (or by "
        "outsideDiameter alone, a solid circle)"}},
      {"h-pile with a perimeter and no tip area",
       replaced(replaced(base, "type = \"Steel Pipe\"", "type = \"h-pile\""), "wallThickness = 0.0571", "perimeter = 1.2"),
       {"a.toml:4: pile.tipArea: expected the tip area of the h-pile section (m2) with its perimeter, found none"}},
      {"h-pile with a tip area of 0 and no perimeter",
       replaced(replaced(base, "type = \"Steel Pipe\"", "type = \"h-pile\""), "wallThickness = 0.0571", "tipArea = 0"),
       {"a.toml:4: pile.perimeter: expected the perimeter of the h-pile section (m) with its tipArea, found none",
        "a.toml:8: pile.tipArea: expected the tip area of the h-pile section above 0, found 0 m2"}},
      {"schema 1 key", replaced(base, "length = 30", "totalLength = 30"),
       {"a.toml:4: pile.length: expected a value (m), found none",
        "a.toml:9: pile.totalLength: expected a key of [pile], found an unknown key"}},
      {"units", replaced(base, "\"si\"", "\"metric\""),
       {"a.toml:2: units: expected \"si\" or \"english\", found \"metric\""}},
      {"switch", replaced(base, "loadTransfer = \"API RP 2A\"", "loadTransfer = \"API RP 2A\"\nlongPileOption = 1"),
       {"a.toml:16: analysis.longPileOption: expected true or false, found a whole number"}},
  };
  // A failed case does not stop the loop, and its description is printed to tell which one it was.
  for (const Case& c : cases) EXPECT_EQ(problemsOf(c.text), c.problems) << c.what;
  // A schema this tool does not know is said first; the file then reads as schema 1.
  EXPECT_EQ(problemsOf(replaced(base, "schema = 2", "schema = 3")).front(), "a.toml:1: schema: expected 1 or 2, found 3");
}

// What schema 2 cannot hold, the conversion refuses, naming the key.
TEST(AnalysisToml2, ConversionRefusesWhatSchema2CannotHold) {
  // The starting point is valid, so each refusal below comes from the one change made to it. Its
  // rows 0 and 1 are sand and rows 2 and 3 are clay, which is what the row numbers in the cases
  // refer to.
  const TomlAnalysis good = loadAnalysisToml(kSiPile, "a.toml", ".");
  struct Case {
    std::string what;
    // A plain function pointer is enough because the lambdas capture nothing; adding a capture to
    // one would stop it from converting.
    void (*change)(AnalysisInput&);
    std::string error;
  };
  const Case cases[] = {
      {"soil type", [](AnalysisInput& in) { in.soil[2].soilType = 1.5; },
       "a.toml: soil[2].soilType: expected 1, 2 or 3 (sand, clay, silt), found 1.5"},
      {"friction angle of clay", [](AnalysisInput& in) { in.soil[3].frictionAngle = 25; },
       "a.toml: soil[3].frictionAngle: expected 0 in a clay row (a clay layer has no frictionAngle), found 25"},
      {"pile type", [](AnalysisInput& in) { in.pile.pileType = 8; },
       "a.toml: pile.pileType: expected a pile type that schema 2 names (\"steel pipe\", \"timber\", \"precast "
       "concrete\", \"raymond step-taper\", \"raymond uniform taper\", \"h-pile\" or \"monotube taper\"), found 8"},
      {"load-transfer method", [](AnalysisInput& in) { in.methods.loadTransferMethod = 0; },
       "a.toml: methods.loadTransferMethod: expected a method 1 to 9 that schema 2 names, found 0"},
      {"depth order", [](AnalysisInput& in) { in.soil[2].depth = 5; },
       "a.toml: soil[2].depth: expected a depth not above the row before it (10), found 5"},
      {"not finite", [](AnalysisInput& in) { in.soil[1].effectiveUnitWeight = std::numeric_limits<double>::quiet_NaN(); },
       "a.toml: soil[1].effectiveUnitWeight: expected a finite number, found nan"},
      // What the reader of schema 2 refuses as contradicting its words.
      {"open pipe without a bore", [](AnalysisInput& in) { in.pile.insideDiameter = 0; },
       "a.toml: pile.insideDiameter: expected an inside diameter above 0 for an open-ended pipe (endCondition 0), "
       "found 0: the run computes it closed-ended (endCondition 1)"},
      {"h-pile with a bore", [](AnalysisInput& in) { in.pile.pileType = 6; },
       "a.toml: pile.insideDiameter: expected 0 for an H-pile (pileType 6), found 1385.8: schema 2 gives an H-pile no "
       "bore"},
      {"h-pile by its perimeter alone", [](AnalysisInput& in) {
         in.pile.pileType = 6;
         // The pipe's bore has to go first, since an H-pile with a bore is an error of its own.
         // What remains wrong is the perimeter without a tip area.
         in.pile.insideDiameter = 0;
         in.pile.perimeter = 1200;
       },
       "a.toml: pile.tipArea: expected a value above 0 for an H-pile (pileType 6) given by its section, found 0: schema "
       "2 gives its perimeter and tip area together"},
  };
  for (const Case& c : cases) {
    // Each case changes a fresh copy, so no change carries over into the next.
    TomlAnalysis a = good;
    c.change(a.input);
    try {
      writeAnalysisToml2(a);
      // Reached only when the writer accepted the values, which is the failure this test looks
      // for. An exception other than InputError is not caught here and fails the test as well.
      ADD_FAILURE() << c.what << ": written";
    } catch (const InputError& e) {
      EXPECT_EQ(e.describe(), c.error) << c.what;
    }
  }
}

// The worked example of docs/input.md is the example folder's file, and runs with its AGS4 CPT.
TEST(AnalysisToml2, TheWorkedExampleRunsWithItsAgs4Cpt) {
  const fs::path folder = sourcePath("examples/offshore-ags4");
  const std::string text = TempFolder::readFile(folder / "analysis.toml");
  const std::string docs = TempFolder::readFile(sourcePath("docs/input.md"));
  // The file is compared from its schema key on, so whatever stands above that key need not be in
  // the documentation. The closing fence must follow the file's last character directly, so the
  // file has to end with a newline and the block may hold nothing more.
  EXPECT_NE(docs.find("```toml\n" + text.substr(text.find("schema = 2")) + "```"), std::string::npos);
  const TomlAnalysis a = readBack(text, folder);
  // The file gives a diameter of 2.0 m and a wall of 0.06 m: 2.0 - 2 x 0.06 = 1.88 m, held as 1880
  // mm.
  EXPECT_EQ(a.input.pile.insideDiameter, 1880.0);
  EXPECT_EQ(a.input.soil.size(), 8u);
  EXPECT_GT(a.cpt.points.size(), 90u);   // both pushes of the location
  const InputRun r = run(a);
  EXPECT_EQ(r.completionCode, kCompleted);
  EXPECT_NE(r.report.find("ICP"), std::string::npos);
  const TomlAnalysis again = readBack(writeAnalysisToml2(a), folder);
  EXPECT_EQ(again.input, a.input);
  // The CPT points must also come through the writer unchanged, not just the pile and the soil.
  EXPECT_EQ(again.cpt, a.cpt);
}

// docs/input.md describes every key of schema 2, each in a row of its table.
TEST(AnalysisToml2, EveryKeyIsDocumented) {
  const std::string docs = TempFolder::readFile(sourcePath("docs/input.md"));
  // These names are kept by hand, so a new key that is in neither of the two tables below has to
  // be added here. Keys in the tables are picked up by the loops and need their row in the
  // documentation at once.
  std::vector<std::string_view> keys{"schema", "units", "bottomDepth", "verificationDepths", "type", "tip", "plug",
                                     "areaMode", "wallThickness", "methods", "loadTransfer", "loading",
                                     "tensionReductionFactor", "cptMethods", "reducedSideFriction", "icpDrainedClay",
                                     "longPileOption", "criticalDepthMethod", "criticalDepth", "top", "bottom"};
  for (const PileNumberKey& k : kPileNumberKeys) keys.push_back(k.name);
  for (const LayerKey& k : kLayerKeys) keys.push_back(k.name);
  // The search includes the bars and backquotes of a table cell, so a key that is only mentioned
  // in running text does not count as documented.
  for (std::string_view k : keys)
    EXPECT_NE(docs.find("| `" + std::string(k) + "` |"), std::string::npos) << k;
}

}  // namespace
}  // namespace torva

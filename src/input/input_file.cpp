#include "input/input_file.hpp"

#include <algorithm>
#include <charconv>
#include <vector>

#include "model/single.hpp"
#include "input/list_reader.hpp"

namespace torva {
namespace {

using Fields = std::vector<ListField>;

// The shortest text that reads back as the value (independent of the host's locale).
std::string numberText(double v) {
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

std::string rowField(int row, const char* name) {
  return "soil row " + std::to_string(row) + " " + name;
}

// A count read from the file, checked against its limit before anything is written.
void checkCountLimit(const ListReader& r, const ListField& f, int count, int limit) {
  if (count > limit) {
    r.fail(f.line, f.name, "expected at most " + std::to_string(limit) + ", found " + std::to_string(count));
  }
}

// Records 10a and 10b of one soil row, with the reader's conversions and defaults.
void readSoilRow(ListReader& r, AnalysisContext& ctx, int i) {
  SoilLayer& s = ctx.soil.rows[i];
  s.frictionLimitDefaulted = false;
  s.bearingLimitDefaulted = false;
  Fields a{realField(rowField(i, "depth"), s.depth),
           realField(rowField(i, "soilType"), s.soilType),
           realField(rowField(i, "lateralEarthPressure"), s.lateralEarthPressure),
           realField(rowField(i, "effectiveUnitWeight"), s.effectiveUnitWeight),
           realField(rowField(i, "frictionAngle"), s.frictionAngle),
           realField(rowField(i, "bearingCapacityFactor"), s.bearingCapacityFactor)};
  r.readRecord(a);
  Fields b{realField(rowField(i, "maxUnitFriction"), s.maxUnitFriction),
           realField(rowField(i, "maxUnitBearing"), s.maxUnitBearing),
           realField(rowField(i, "undrainedShearStrength"), s.undrainedShearStrength),
           realField(rowField(i, "remoldedShearStrength"), s.remoldedShearStrength),
           realField(rowField(i, "blowCount"), s.blowCount),
           realField(rowField(i, "plasticityIndex"), s.plasticityIndex),
           realField(rowField(i, "coneResistance"), s.coneResistance),
           realField(rowField(i, "userUnitFriction"), s.userUnitFriction),
           realField(rowField(i, "userUnitBearing"), s.userUnitBearing),
           realField(rowField(i, "lrfdFrictionFactor"), s.lrfdFrictionFactor),
           realField(rowField(i, "lrfdBearingFactor"), s.lrfdBearingFactor),
           realField(rowField(i, "tipMovementParameter"), s.tipMovementParameter)};
  r.readRecord(b);

  // A SAND row carries its blow count in the remolded-strength column.
  if (s.soilType == 1.0) {
    s.blowCount = s.remoldedShearStrength;
    s.remoldedShearStrength = 0;
  }
  // The water table is the depth of the first row with a submerged unit weight.
  if (ctx.soil.waterTableDepth >= kNoWaterTable) {
    const double submergedBelow = ctx.english() ? 75.0 : 12.0;
    if (s.effectiveUnitWeight < submergedBelow) ctx.soil.waterTableDepth = s.depth;
  }
  if (ctx.english()) {   // psf to ksf
    s.maxUnitFriction /= 1000.0;
    s.maxUnitBearing /= 1000.0;
    s.undrainedShearStrength /= 1000.0;
    s.remoldedShearStrength /= 1000.0;
  }
  if (s.maxUnitFriction < 1e-10) {
    s.frictionLimitDefaulted = true;
    s.maxUnitFriction = kNoLimit;
  }
  if (s.maxUnitBearing < 1e-10) {
    s.bearingLimitDefaulted = true;
    s.maxUnitBearing = kNoLimit;
  }
}

}  // namespace

void readInputFile(AnalysisContext& ctx, const std::string& text, const std::string& fileName) {
  ListReader r(text, fileName);
  PileProperties& pile = ctx.pile;
  MethodSelection& m = ctx.methods;

  // Records 1-3: the titles.
  ctx.titles.title = r.readText(72, "title");
  ctx.titles.designer = r.readText(72, "designer");
  ctx.titles.jobNumber = r.readText(72, "jobNumber");

  // Record 4.
  int rowCount = 0;
  Fields rec4{intField("UnitSystem", ctx.unitSystem), intField("printInterval", ctx.output.printInterval),
              intField("number of soil rows", rowCount), intField("endCondition", pile.endCondition)};
  r.readRecord(rec4);
  if (ctx.unitSystem != kEnglish && ctx.unitSystem != kSI) {
    r.fail(rec4[0].line, rec4[0].name,
           "expected 1 (English) or 2 (SI), found " + std::to_string(ctx.unitSystem));
  }
  if (ctx.output.printInterval < 1) {
    r.fail(rec4[1].line, rec4[1].name,
           "expected at least 1, found " + std::to_string(ctx.output.printInterval));
  }
  checkCountLimit(r, rec4[2], rowCount, kMaxSoilRows);
  if (rowCount < 2) {
    r.fail(rec4[2].line, rec4[2].name, "expected at least 2, found " + std::to_string(rowCount));
  }

  // Record 5.
  Fields rec5{realField("perimeter", pile.perimeter), realField("tipArea", pile.tipArea),
              realField("outsideDiameter", pile.outsideDiameter), realField("insideDiameter", pile.insideDiameter),
              realField("elasticModulus", pile.elasticModulus), realField("totalLength", pile.totalLength),
              realField("stickupLength", pile.stickupLength)};
  r.readRecord(rec5);
  pile.tipAreaAsRead = pile.tipArea;
  pile.outsideDiameterAsRead = pile.outsideDiameter;
  if (ctx.english()) pile.tipArea /= 144.0;   // in2 to ft2
  if (pile.perimeter > 1e-10) {
    // Noncircular section: the equivalent diameter.
    pile.outsideDiameter = pile.perimeter / kPiEquivalent;
    pile.insideDiameter = 0;
  }

  // Record 6.
  Fields rec6{realField("enhancedEndLength", pile.enhancedEndLength),
              realField("enhancedEndInsideDiameter", pile.enhancedEndInsideDiameter),
              realField("batterAngle", pile.batterAngle)};
  r.readRecord(rec6);
  if (pile.enhancedEndLength < 1e-5) {
    // No enhanced end: the whole pile has the internal diameter of its section.
    pile.enhancedEndInsideDiameter = pile.insideDiameter;
    pile.enhancedEndLength = pile.totalLength - 1e-7;
  }

  // Records 7, 8, 9.
  Fields rec7{realField("zeroFrictionLength", pile.zeroFrictionLength),
              realField("lengthIncrement", pile.lengthIncrement), intField("pileType", pile.pileType),
              realField("taperAngle", pile.taperAngle), intField("loadTransferMethod", m.loadTransferMethod),
              intField("cptMethods", m.cptMethods), intField("reducedSideFriction", m.reducedSideFriction)};
  r.readRecord(rec7);
  if (!(pile.lengthIncrement > 0)) {
    r.fail(rec7[1].line, rec7[1].name, "expected a positive length, found " + numberText(pile.lengthIncrement));
  }
  Fields rec8;
  for (int k = 1; k <= 9; ++k) rec8.push_back(intField("methodOn[" + std::to_string(k) + "]", m.methodOn[k]));
  r.readRecord(rec8);
  Fields rec9{realField("bottomDepth", ctx.soil.bottomDepth), realField("crossSectionArea", pile.crossSectionArea)};
  r.readRecord(rec9);

  // Records 10a/10b: the soil table.
  ctx.soil.rowCount = rowCount;
  for (int i = 1; i <= rowCount; ++i) readSoilRow(r, ctx, i);

  // Record 11: depths of the verification t-z curves.
  int verificationSwitch = 0;
  Fields rec11{intField("t-z verification switch", verificationSwitch)};
  r.readRecord(rec11);
  ctx.verification.count = 0;
  if (verificationSwitch == 1) {
    int depthCount = 0;
    Fields rec11a{intField("number of verification depths", depthCount)};
    r.readRecord(rec11a);
    checkCountLimit(r, rec11a[0], depthCount, kMaxVerificationDepths);
    for (int k = 1; k <= depthCount; ++k) {
      Fields rec11b{realField("verification depth " + std::to_string(k), ctx.verification.depth[k])};
      r.readRecord(rec11b);
    }
    ctx.verification.count = depthCount > 0 ? depthCount : 0;
  }

  // Records 12 to 15.
  Fields rec12{intField("loadingType", ctx.load.loadingType),
               realField("tensionReductionFactor", ctx.load.tensionReductionFactor)};
  r.readRecord(rec12);
  Fields rec13{intField("icpDrainedClay", m.icpDrainedClay), intField("plugCondition", pile.plugCondition),
               intField("longPileOption", m.longPileOption)};
  r.readRecord(rec13);
  int areaRows = 0;
  Fields rec14{intField("number of area rows", areaRows), intField("areaMode", pile.areaMode)};
  r.readRecord(rec14);
  checkCountLimit(r, rec14[0], areaRows, kMaxAreaRows);
  for (int k = 1; k <= areaRows; ++k) {
    const std::string row = "area row " + std::to_string(k) + " ";
    Fields rec14a{realField(row + "distance", ctx.areaTable.distance[k]),
                  realField(row + "area", ctx.areaTable.area[k])};
    r.readRecord(rec14a);
  }
  ctx.areaTable.rowCount = areaRows > 0 ? areaRows : 0;
  Fields rec15{intField("criticalDepthMethod", m.criticalDepthMethod), realField("criticalDepth", m.criticalDepth)};
  r.readRecord(rec15);
  // Nothing after record 15 is read.
}

void readCptFile(AnalysisContext& ctx, const std::string& text, const std::string& fileName) {
  ListReader r(text, fileName);
  int reserved = 0;
  int pointCount = 0;
  Fields rec1{intField("reserved number", reserved), intField("number of CPT points", pointCount)};
  r.readRecord(rec1);
  checkCountLimit(r, rec1[1], pointCount, kMaxCptPoints);
  CptProfile& cpt = ctx.cpt;
  for (int k = 1; k <= pointCount; ++k) {
    const std::string point = "CPT point " + std::to_string(k) + " ";
    Fields rec2{realField(point + "depth", cpt.depth[k]), realField(point + "coneResistance", cpt.coneResistance[k])};
    r.readRecord(rec2);
  }
  cpt.pointCount = pointCount > 0 ? pointCount : 0;
  cpt.depthsIncreasing = std::is_sorted(cpt.depth.begin() + 1, cpt.depth.begin() + 1 + cpt.pointCount);
}

}  // namespace torva

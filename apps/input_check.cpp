#include "input_check.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <system_error>

#include "model/single.hpp"
#include "model/context.hpp"
#include "run/files.hpp"
#include "run/output_clash.hpp"
#include "input/data_file.hpp"
#include "input/input_error.hpp"
#include "input/input_file.hpp"
#include "input/list_reader.hpp"
#include "input/run_control.hpp"

namespace torva::cli {
namespace {

namespace fs = std::filesystem;

std::string num(double v) {
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

// The line of every field of the input data file, found by walking its records the way the
// reader does. Only used once the reader has accepted the file.
class FieldLines {
 public:
  FieldLines(const std::string& text, const std::string& name) {
    ListReader r(text, name);
    for (const char* f : {"title", "designer", "jobNumber"}) {
      lines_[f] = r.nextLine();
      r.readText(72, f);
    }
    int i = 0, rows = 0;
    double x = 0;
    record(r, {intField("UnitSystem", i), intField("printInterval", i),
               intField("number of soil rows", rows), intField("endCondition", i)});
    record(r, {realField("perimeter", x), realField("tipArea", x), realField("outsideDiameter", x),
               realField("insideDiameter", x), realField("elasticModulus", x),
               realField("totalLength", x), realField("stickupLength", x)});
    record(r, {realField("enhancedEndLength", x), realField("enhancedEndInsideDiameter", x),
               realField("batterAngle", x)});
    record(r, {realField("zeroFrictionLength", x), realField("lengthIncrement", x),
               intField("pileType", i), realField("taperAngle", x),
               intField("loadTransferMethod", i), intField("cptMethods", i),
               intField("reducedSideFriction", i)});
    std::vector<ListField> rec8;
    for (int k = 1; k <= 9; ++k) rec8.push_back(intField("methodOn[" + std::to_string(k) + "]", i));
    record(r, std::move(rec8));
    record(r, {realField("bottomDepth", x), realField("crossSectionArea", x)});
    for (int row = 1; row <= rows; ++row) {
      const std::string p = "soil row " + std::to_string(row) + " ";
      std::vector<ListField> a, b;
      for (const char* f : {"depth", "soilType", "lateralEarthPressure", "effectiveUnitWeight",
                            "frictionAngle", "bearingCapacityFactor"})
        a.push_back(realField(p + f, x));
      for (const char* f : {"maxUnitFriction", "maxUnitBearing", "undrainedShearStrength",
                            "remoldedShearStrength", "blowCount", "plasticityIndex",
                            "coneResistance", "userUnitFriction", "userUnitBearing",
                            "lrfdFrictionFactor", "lrfdBearingFactor", "tipMovementParameter"})
        b.push_back(realField(p + f, x));
      record(r, std::move(a));
      record(r, std::move(b));
    }
    int verification = 0, depths = 0;
    record(r, {intField("t-z verification switch", verification)});
    if (verification == 1) {
      record(r, {intField("number of verification depths", depths)});
      for (int k = 1; k <= depths; ++k)
        record(r, {realField("verification depth " + std::to_string(k), x)});
    }
    record(r, {intField("loadingType", i), realField("tensionReductionFactor", x)});
    record(r, {intField("icpDrainedClay", i), intField("plugCondition", i),
               intField("longPileOption", i)});
    int areaRows = 0;
    record(r, {intField("number of area rows", areaRows), intField("areaMode", i)});
    for (int k = 1; k <= areaRows; ++k) {
      const std::string p = "area row " + std::to_string(k) + " ";
      record(r, {realField(p + "distance", x), realField(p + "area", x)});
    }
    record(r, {intField("criticalDepthMethod", i), realField("criticalDepth", x)});
  }

  int operator[](const std::string& field) const {
    const auto it = lines_.find(field);
    return it == lines_.end() ? 0 : it->second;
  }

 private:
  void record(ListReader& r, std::vector<ListField> fields) {
    const int start = r.nextLine();
    r.readRecord(fields);
    // A field a slash skipped belongs to the line the record started on.
    for (const ListField& f : fields) lines_[f.name] = f.given ? f.line : start;
  }
  std::map<std::string, int> lines_;
};

// The checks of the values the reader accepted.
class ValueChecks {
 public:
  ValueChecks(const AnalysisContext& ctx, const FieldLines& lines, std::vector<InputProblem>& out)
      : ctx_(ctx), lines_(lines), out_(out) {}

  // The problems in the order of the file's lines.
  void run() {
    const std::size_t first = out_.size();
    pile();
    soil();
    methods();
    grid();
    tables();
    std::stable_sort(out_.begin() + static_cast<std::ptrdiff_t>(first), out_.end(),
                     [](const InputProblem& a, const InputProblem& b) { return a.line < b.line; });
  }

 private:
  void problem(const std::string& field, const std::string& message, bool error = true) {
    out_.push_back({ctx_.files.inputPath, lines_[field], field, message, error});
  }
  std::string len() const { return ctx_.english() ? " ft" : " m"; }
  std::string small() const { return ctx_.english() ? " in" : " mm"; }

  void pile() {
    const PileProperties& p = ctx_.pile;
    if (p.pileType < 1 || p.pileType > 7)
      problem("pileType", "expected a pile type from 1 to 7, found " + std::to_string(p.pileType));
    if (p.endCondition != 0 && p.endCondition != 1)
      problem("endCondition", "expected 0 (open-ended) or 1 (closed-ended), found " +
                                  std::to_string(p.endCondition));
    if (p.perimeter > 1e-10) {
      if (!(p.tipArea > 0)) problem("tipArea", "expected a positive tip area for a noncircular section, found " + num(p.tipAreaAsRead));
    } else {
      if (!(p.outsideDiameter > 0))
        problem("outsideDiameter", "expected a positive diameter, found " + num(p.outsideDiameter) + small());
      else if (p.insideDiameter < 0 || p.insideDiameter >= p.outsideDiameter)
        problem("insideDiameter", "expected a diameter from 0 up to the outside diameter " +
                                      num(p.outsideDiameter) + small() + ", found " + num(p.insideDiameter) + small());
    }
    if (!(p.elasticModulus > 0))
      problem("elasticModulus", "expected a positive modulus of elasticity, found " + num(p.elasticModulus));
    if (!(p.totalLength > 0))
      problem("totalLength", "expected a positive pile length, found " + num(p.totalLength) + len());
    if (p.stickupLength < 0)
      problem("stickupLength", "expected a stick-up of 0 or more, found " + num(p.stickupLength) + len());
    else if (p.totalLength > 0 && p.stickupLength >= p.totalLength)
      problem("stickupLength", "expected a stick-up shorter than the pile length " + num(p.totalLength) +
                                   len() + ", found " + num(p.stickupLength) + len());
    if (!(std::fabs(p.batterAngle) < 90))
      problem("batterAngle", "expected a batter angle below 90 degrees, found " + num(p.batterAngle));
    if (p.zeroFrictionLength < 0)
      problem("zeroFrictionLength", "expected a length of 0 or more, found " + num(p.zeroFrictionLength) + len());
    if (p.plugCondition < 0 || p.plugCondition > 2)
      problem("plugCondition", "expected 0 (computed), 1 (plugged) or 2 (unplugged), found " +
                                   std::to_string(p.plugCondition));
  }

  void soil() {
    const int rows = ctx_.soil.rowCount;
    for (int i = 1; i <= rows; ++i) {
      const SoilLayer& s = ctx_.soil.rows[i];
      const std::string row = "soil row " + std::to_string(i) + " ";
      if (s.soilType != 1.0 && s.soilType != 2.0 && s.soilType != 3.0)
        problem(row + "soilType", "expected 1 (sand), 2 (clay) or 3 (silt), found " + num(s.soilType));
      if (!(s.effectiveUnitWeight > 0))
        problem(row + "effectiveUnitWeight", "expected a positive unit weight, found " + num(s.effectiveUnitWeight));
      if (i > 1 && s.depth < ctx_.soil.rows[i - 1].depth)
        problem(row + "depth", "expected a depth not above soil row " + std::to_string(i - 1) + " (" +
                                   num(ctx_.soil.rows[i - 1].depth) + len() + "), found " + num(s.depth) + len());
      if (i == 1 && s.depth != 0)
        problem(row + "depth", "expected the first row at the ground surface (0" + len() + "), found " +
                                   num(s.depth) + len(), false);
    }
  }

  void methods() {
    const MethodSelection& m = ctx_.methods;
    const int t = m.loadTransferMethod;
    bool any = false;
    for (int k = 1; k <= 9; ++k) any = any || m.methodOn[k] == 1;
    if (!any) problem("methodOn[1]", "expected at least one method switched on (1), found none: the report will hold no capacity table", false);
    if (t < 1 || t > 9) {
      problem("loadTransferMethod", "expected a design method from 1 to 9, found " + std::to_string(t));
    } else if (t >= kNgi && m.cptMethods != 1) {
      problem("loadTransferMethod", "expected a method that is computed, found " + std::to_string(t) +
                                        ", a CPT-based method while cptMethods is " + std::to_string(m.cptMethods) +
                                        " (set cptMethods to 1 or choose a method from 1 to 5)");
    } else if (t == kGeneral && !userLoadTransfers()) {
      problem("loadTransferMethod", "expected a method that is computed, found 5 (General) but no soil row "
                                    "gives a user unit skin friction or end bearing");
    }
    if (m.criticalDepthMethod == 2 && !(m.criticalDepth > 0))
      problem("criticalDepth", "expected a positive critical depth with criticalDepthMethod 2, found " +
                                   num(m.criticalDepth) + len());
  }

  bool userLoadTransfers() const {
    for (int i = 1; i <= ctx_.soil.rowCount; ++i) {
      const SoilLayer& s = ctx_.soil.rows[i];
      if (std::fabs(s.userUnitFriction) > 1e-10 || std::fabs(s.userUnitBearing) > 1e-10) return true;
    }
    return false;
  }

  // The checks the run makes before it computes: the soil below the tip and the grid sizes.
  void grid() {
    const PileProperties& p = ctx_.pile;
    const double dl = p.lengthIncrement;
    const double embedded = p.totalLength - p.stickupLength;
    const double beta = kPiBatter * p.batterAngle / 180;
    const double required = embedded * std::cos(beta) + 2 * p.outsideDiameter / (ctx_.english() ? 12 : 1000);
    if (required > ctx_.soil.bottomDepth)
      problem("bottomDepth", "expected the soil profile to reach two pile diameters below the tip, " +
                                 num(required) + len() + ", found " + num(ctx_.soil.bottomDepth) + len());
    const int rows = ctx_.soil.rowCount;
    if (rows >= 1 && required > ctx_.soil.rows[rows].depth)
      problem("soil row " + std::to_string(rows) + " depth",
              "expected the deepest soil row at least two pile diameters below the tip, " + num(required) +
                  len() + ", found " + num(ctx_.soil.rows[rows].depth) + len() +
                  " (the deepest row's values are extended)", false);
    if (!(dl > 0)) return;
    const double segments = std::floor(ctx_.soil.bottomDepth / dl + 1e-6);
    if (segments > kMaxSegments)
      problem("lengthIncrement", "expected at most 500 segments down to bottomDepth " +
                                     num(ctx_.soil.bottomDepth) + len() + ", found " + num(segments) +
                                     " with an increment of " + num(dl) + len());
    else if (segments < 1)
      problem("lengthIncrement", "expected an increment not longer than bottomDepth " +
                                     num(ctx_.soil.bottomDepth) + len() + ", found " + num(dl) + len());
    const double points = std::floor(embedded / dl + 1e-6) + 1;
    if (embedded > 0 && points > kMaxPoints)
      problem("lengthIncrement", "expected at most 500 penetration points along the embedded length " +
                                     num(embedded) + len() + ", found " + num(points));
    else if (embedded > 0 && points < 2)
      problem("lengthIncrement", "expected an increment shorter than the embedded length " + num(embedded) + len() +
                                     ", found " + num(dl) + len() + " (no load-settlement analysis)", false);
  }

  void tables() {
    const int rows = ctx_.soil.rowCount;
    const double deepest = rows >= 1 ? ctx_.soil.rows[rows].depth : 0;
    for (int k = 1; k <= ctx_.verification.count; ++k) {
      const double z = ctx_.verification.depth[k];
      if (z < 0 || z > deepest + 1e-6)
        problem("verification depth " + std::to_string(k),
                "expected a depth from 0 to the deepest soil row " + num(deepest) + len() + ", found " + num(z) +
                    len() + " (the curve is not printed)", false);
    }
    const AreaTable& a = ctx_.areaTable;
    if (ctx_.pile.areaMode >= 2 && a.rowCount < 2)
      problem("number of area rows", "expected at least 2 area rows with areaMode " +
                                         std::to_string(ctx_.pile.areaMode) + ", found " +
                                         std::to_string(a.rowCount) + " (the stiffness table needs two rows)", false);
    for (int k = 1; k <= a.rowCount; ++k) {
      const std::string row = "area row " + std::to_string(k) + " ";
      if (!(a.area[k] > 0) && ctx_.pile.areaMode >= 2)
        problem(row + "area", "expected a positive area, found " + num(a.area[k]));
      if (k > 1 && a.distance[k] <= a.distance[k - 1])
        problem(row + "distance", "expected a distance below area row " + std::to_string(k - 1) + " (" +
                                      num(a.distance[k - 1]) + len() + "), found " + num(a.distance[k]) + len());
    }
  }

  const AnalysisContext& ctx_;
  const FieldLines& lines_;
  std::vector<InputProblem>& out_;
};

InputProblem fromError(const InputError& e) { return {e.file, e.line, e.field, e.message, true}; }

void checkCpt(const AnalysisContext& ctx, const std::string& text, std::vector<InputProblem>& out) {
  // The CPT profile must go down: the methods interpolate in depth.
  ListReader r(text, ctx.files.cptPath);
  int reserved = 0, count = 0;
  std::vector<ListField> rec1{intField("reserved number", reserved), intField("number of CPT points", count)};
  r.readRecord(rec1);
  double depth = 0, qc = 0;
  for (int k = 1; k <= ctx.cpt.pointCount; ++k) {
    const std::string p = "CPT point " + std::to_string(k) + " ";
    std::vector<ListField> rec{realField(p + "depth", depth), realField(p + "coneResistance", qc)};
    r.readRecord(rec);
    if (k > 1 && ctx.cpt.depth[k] < ctx.cpt.depth[k - 1])
      out.push_back({ctx.files.cptPath, rec[0].line, rec[0].name,
                     "expected a depth not above CPT point " + std::to_string(k - 1) + " (" +
                         num(ctx.cpt.depth[k - 1]) + "), found " + num(ctx.cpt.depth[k])});
    if (ctx.cpt.coneResistance[k] < 0)
      out.push_back({ctx.files.cptPath, rec[1].line, rec[1].name,
                     "expected a cone resistance of 0 or more, found " + num(ctx.cpt.coneResistance[k])});
  }
}

}  // namespace

std::string InputProblem::describe() const {
  std::string s = InputError{file, line, field, error ? message : "note: " + message}.describe();
  return s;
}

int CheckResult::errorCount() const {
  int n = 0;
  for (const InputProblem& p : problems) n += p.error ? 1 : 0;
  return n;
}

CheckResult checkFolder(const fs::path& folder) {
  CheckResult result;
  std::vector<InputProblem>& out = result.problems;
  const fs::path names = folder / "names.dat";
  std::error_code ec;
  if (!fs::exists(names, ec)) {   // a FIFO or a folder is named by the reader below
    out.push_back({names.string(), 0, "", "expected the run-control file, found no such file"});
    return result;
  }
  result.namesFound = true;

  auto ctx = std::make_unique<AnalysisContext>();
  ctx->soil.waterTableDepth = kNoWaterTable;
  ctx->load.tensionReductionFactor = 1.0;
  try {
    readRunControl(*ctx, names);   // no console: a names.dat that ends early fails here
  } catch (const InputError& e) {
    if (e.file == "console") {
      out.push_back({names.string(), 0, e.field,
                     "expected eight lines with the four file names on lines 5 to 8, found fewer "
                     "(the run would ask for the names on the console)"});
    } else {
      out.push_back(fromError(e));
    }
    return result;
  }

  const RunFiles& files = ctx->files;
  const fs::path input = resolveRunPath(folder, files.inputPath);
  const fs::path cpt = resolveRunPath(folder, files.cptPath);
  // The same words as the run's refusal.
  for (const InputError& e : outputClashes(files, folder, names, {})) out.push_back(fromError(e));

  std::string inputText, cptText;
  bool inputRead = false;
  try {
    inputText = readDataFileOrThrow(input, files.inputPath, "inputPath", "a readable input data file");
    readInputFile(*ctx, inputText, files.inputPath);
    inputRead = true;
  } catch (const InputError& e) {
    out.push_back(fromError(e));
  }
  bool cptRead = false;
  try {
    cptText = readDataFileOrThrow(cpt, files.cptPath, "cptPath", "a readable CPT data file");
    readCptFile(*ctx, cptText, files.cptPath);
    cptRead = true;
  } catch (const InputError& e) {
    out.push_back(fromError(e));
  }
  if (inputRead) {
    const FieldLines lines(inputText, files.inputPath);
    ValueChecks(*ctx, lines, out).run();
  }
  if (cptRead && (!inputRead || ctx->methods.cptMethods >= 1)) checkCpt(*ctx, cptText, out);
  return result;
}

}  // namespace torva::cli

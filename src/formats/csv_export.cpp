#include "formats/csv_export.hpp"

#include <charconv>
#include <iterator>
#include <system_error>

#include "formats/summary.hpp"
#include "run/output_file.hpp"

namespace torva::formats {
namespace {

struct Columns {
  std::string text;
  void row(std::initializer_list<std::string> fields) {
    bool first = true;
    for (const std::string& f : fields) {
      if (!first) text += ',';
      text += f;
      first = false;
    }
    text += '\n';
  }
};

std::string n(double v) { return csvNumber(v); }
std::string n(int v) { return std::to_string(v); }

}  // namespace

std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + '"';
}

std::string csvNumber(double v) {
  if (v == 0) return "0";   // also -0
  char buf[64];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
  return ec == std::errc() ? std::string(buf, end) : std::string();
}

std::string capacityCsv(const AnalysisResults& r) {
  const ResultUnits& u = r.units;
  Columns c;
  // The same columns in compression and tension: end_bearing_kind says which the tip holds.
  c.row({"method", "design_method", "title", "penetration_" + u.length,
         "vertical_depth_" + u.length, "skin_friction_" + u.force, "end_bearing_" + u.force,
         "end_bearing_kind", "ultimate_capacity_" + u.force, "unit_side_resistance_" + u.stress,
         "plug_flag", "in_report_table", "capacity_basis"});
  const char* kind = r.tension ? "self_weight" : "end_bearing";
  const char* basis = r.factors.factored() ? "factored" : "unfactored";
  for (const MethodCurves& m : r.methods) {
    if (!m.printed) continue;
    for (const CapacityPoint& p : m.points) {
      c.row({csvField(m.shortName), n(m.designMethod), csvField(m.name), n(p.penetration),
             n(p.verticalDepth), n(p.skinFriction), n(p.tipResistance), kind,
             n(p.totalCapacity), n(p.unitSideResistance), n(p.plugFlag),
             p.printedRow ? "1" : "0", basis});
    }
  }
  return c.text;
}

std::string loadSettlementCsv(const AnalysisResults& r) {
  const ResultUnits& u = r.units;
  Columns c;
  c.row({"tip_movement_number", "top_load_" + u.force, "top_movement_" + u.movement,
         "tip_load_" + u.force, "tip_movement_" + u.movement});
  int k = 0;
  for (const LoadSettlementRow& p : r.loadSettlement)
    c.row({n(++k), n(p.topLoad), n(p.topMovement), n(p.tipLoad), n(p.tipMovement)});
  return c.text;
}

std::string loadDistributionCsv(const AnalysisResults& r) {
  const ResultUnits& u = r.units;
  Columns c;
  c.row({"tip_movement_number", "tip_movement_" + u.movement, "segment",
         "distance_from_head_" + u.length, "middle_load_" + u.force,
         "middle_movement_" + u.movement});
  int k = 0;
  for (const LoadDistribution& d : r.distributions) {
    ++k;
    for (const DistributionPoint& p : d.segments)
      c.row({n(k), n(d.tipMovement), n(p.segment), n(p.distanceFromHead), n(p.middleLoad),
             n(p.middleMovement)});
  }
  return c.text;
}

std::string tzCurvesCsv(const AnalysisResults& r) {
  const ResultUnits& u = r.units;
  Columns c;
  c.row({"curve_set", "curve", "depth_below_ground_" + u.length, "soil_kind", "point",
         "unit_transfer_" + u.transfer, "movement_" + u.movement});
  auto curves = [&](const char* set, const std::vector<TransferCurve>& list) {
    for (const TransferCurve& t : list) {
      int k = 0;
      for (const TransferPoint& p : t.points)
        c.row({set, n(t.number), n(t.depth), t.soilKind == 1 ? "sand" : "clay", n(++k),
               n(p.transfer), n(p.movement)});
    }
  };
  curves("layer", r.tzCurves);
  curves("node", r.nodeCurves);
  curves("verification", r.verificationCurves);
  return c.text;
}

std::string tipCurveCsv(const AnalysisResults& r) {
  const ResultUnits& u = r.units;
  Columns c;
  c.row({"point", "tip_load_" + u.force, "tip_movement_" + u.movement});
  int k = 0;
  for (const TipCurvePoint& p : r.tipCurve) c.row({n(++k), n(p.load), n(p.movement)});
  return c.text;
}

bool writeCsvFolder(const AnalysisResults& r, const std::filesystem::path& folder,
                    const std::vector<double>& settlements, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec && !std::filesystem::is_directory(folder)) {
    error = folder.string() + ": cannot create the folder: " + ec.message();
    return false;
  }
  const std::string texts[] = {summaryCsv(summarize(r, settlements)),
                               capacityCsv(r),
                               loadSettlementCsv(r),
                               loadDistributionCsv(r),
                               tzCurvesCsv(r),
                               tipCurveCsv(r)};
  static_assert(std::size(texts) == std::size(kCsvFileNames));
  for (std::size_t k = 0; k < std::size(texts); ++k) {
    const std::string& text = texts[k];
    const std::filesystem::path path = folder / kCsvFileNames[k];
    std::string reason;
    if (!writeFileAtomically(path, text, reason)) {
      error = path.string() + ": the file could not be written (" + reason + ")";
      return false;
    }
  }
  return true;
}

}  // namespace torva::formats

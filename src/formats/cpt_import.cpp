// SPDX-License-Identifier: Apache-2.0
#include "formats/cpt_import.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "formats/ags4_cpt.hpp"
#include "formats/gef_cpt.hpp"
#include "input/input_error.hpp"
#include "input/data_file.hpp"
#include "input/input_rules.hpp"

namespace torva::formats {

std::optional<CptFormat> cptFormatNamed(std::string_view name) { return valueOfWord(kCptFormatWords, name); }

std::string_view cptFormatName(CptFormat format) { return wordOfValue(kCptFormatWords, format); }

CptFormat cptFormatOfFile(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return std::tolower(c); });
  if (ext == ".ags") return CptFormat::kAgs4;
  if (ext == ".gef") return CptFormat::kGef;
  return CptFormat::kClassic;
}

ImportedCpt importCptFile(const std::filesystem::path& path, const std::string& fileName,
                          CptFormat format, const CptImportOptions& options) {
  if (format == CptFormat::kClassic)
    throw InputError{fileName, 0, "", "expected an AGS4 or GEF file, found a classic CPT data file"};
  const std::string text = readDataFileOrThrow(
      path, fileName, "", format == CptFormat::kAgs4 ? "a readable AGS4 file" : "a readable GEF file",
      kMaxExchangeFileBytes);
  if (format == CptFormat::kAgs4) return readAgs4Cpt(text, fileName, options);
  return readGefCpt(text, fileName, options);
}

CptData cptDataOf(const ImportedCpt& imported, const std::string& fileName, bool totalResistance) {
  CptData cpt;
  cpt.source.file = fileName;
  // What the import read as it stands is said by torva check, as a reader's warnings are.
  cpt.source.warnings = imported.account.lineWarnings;
  for (std::size_t k = 0; k < imported.depth.size(); ++k) {
    if (totalResistance && (imported.totalResistance.empty() || std::isnan(imported.totalResistance[k])))
      throw InputError{fileName, imported.line[k], "cpt.resistance",
                       std::string("expected qt = qc + u2 (1 - a) at every point, found none at depth ") +
                           numberText(imported.depth[k]) +
                           (imported.porePressure.empty() ? " (the file has no pore pressure u2)"
                                                          : " (no u2 or no cone area ratio there)")};
    cpt.points.push_back(CptPoint{imported.depth[k], totalResistance ? imported.totalResistance[k]
                                                                     : imported.coneResistance[k]});
    const std::string point = "points[" + std::to_string(k) + "].";
    cpt.source.lines[point + "depth"] = imported.line[k];
    cpt.source.lines[point + "coneResistance"] = imported.line[k];
  }
  return cpt;
}

}  // namespace torva::formats

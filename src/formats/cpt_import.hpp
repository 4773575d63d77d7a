// SPDX-License-Identifier: Apache-2.0
#pragma once
// CPT data from a file in one of the formats a run accepts: the classic CPT data file, AGS4
// or GEF. The format follows the file name (.ags AGS4, .gef GEF, anything else the classic
// file) unless it is given.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "formats/imported_cpt.hpp"
#include "formats/key_words.hpp"
#include "torva/input.hpp"

namespace torva::formats {

enum class CptFormat { kClassic, kAgs4, kGef };

// The words of cpt.format, read as written.
inline constexpr KeyWord<CptFormat> kCptFormatWords[] = {
    {"classic", CptFormat::kClassic}, {"ags4", CptFormat::kAgs4}, {"gef", CptFormat::kGef}};

// "classic", "ags4", "gef" and back; empty for another name.
std::optional<CptFormat> cptFormatNamed(std::string_view name);
std::string_view cptFormatName(CptFormat format);
CptFormat cptFormatOfFile(const std::filesystem::path& path);

// Reads an AGS4 or GEF file. `fileName` is the name the errors show. Throws InputError.
ImportedCpt importCptFile(const std::filesystem::path& path, const std::string& fileName,
                          CptFormat format, const CptImportOptions& options);

// The profile as the CPT data of a run (reserved number 0), each point keeping its line in
// `fileName` for the checks of the values; writeCptProfile gives its classic CPT data file.
// With `totalResistance` the cone resistance of each point is qt: throws InputError when a
// point has none (no u2, or no cone area ratio for its test).
CptData cptDataOf(const ImportedCpt& cpt, const std::string& fileName, bool totalResistance = false);

}  // namespace torva::formats

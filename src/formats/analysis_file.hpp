// SPDX-License-Identifier: Apache-2.0
#pragma once
// An analysis.toml on disk: read with the files it names, and run as a classic folder is run,
// the report and plot data file written in its folder.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/analysis_toml.hpp"
#include "run/folder_list.hpp"
#include "torva/results.hpp"
#include "torva/torva.hpp"

namespace torva::formats {

inline constexpr const char* kAnalysisFileName = "analysis.toml";

struct AnalysisFile {
  TomlAnalysis analysis;
  std::vector<Problem> problems;           // of the file and its CPT source; empty when usable
  std::filesystem::path folder;            // names in the file resolve here
  std::vector<std::filesystem::path> read; // analysis.toml and its CPT file: never overwritten
  std::string text;                        // analysis.toml as read
};

// Reads `path`; messages name it by its file name, as a run names its files. Throws InputError
// when the file itself cannot be read. A name in it that leads out of its folder (absolute, or
// with a ".." part) is one of its problems unless `allowPathsOutside`.
AnalysisFile readAnalysisFile(const std::filesystem::path& path, bool allowPathsOutside = false);

// As readAnalysisFile, from the text of the file at `path` (read already, or made from it).
AnalysisFile readAnalysisText(std::string text, const std::filesystem::path& path, bool allowPathsOutside = false);

// The analysis.toml that a run of `given` reads: `given` itself when it is a file, the folder's
// analysis.toml when the folder has no names.dat; empty when the run reads names.dat.
std::filesystem::path analysisFileOf(const std::filesystem::path& given);

// Why `given` is neither an analysis file (any file but names.dat, which is named for its folder)
// nor a folder, as the message of a refusal ("expected an analysis.toml or a folder, found no
// such file"); empty when it is one of them.
std::string analysisSourceProblem(const std::filesystem::path& given);

// The files a run of the entry reads and writes (`analysisFile` empty: the folder's names.dat
// names them); none when the names cannot be read, which the run then reports.
EntryFiles entryFiles(const std::filesystem::path& folder, const std::filesystem::path& analysisFile,
                      bool allowPathsOutside = false);

// Runs the analysis of `path`: its problems, or those of its values, on options.errors with
// completion code 2 and nothing written; else the run of its values as a names.dat folder is
// run (runValuesToFiles): the report and plot data file of [files] written by the same phases,
// with the same refusals (a file read, another output, a host output) and syncEachFile.
int32_t runAnalysisFile(const std::filesystem::path& path, const RunOptions& options, bool allowPathsOutside = false);

// Runs values already read, in memory: nothing is read or written. The results hold the
// channels and the account of an AGS4 or GEF source, as those of runAnalysisFile do; the rules
// of [check] accept give no warning.
InputRun runAnalysisInMemory(const TomlAnalysis& analysis, const RunOptions& options);

// The channels (fs, u2, qt, the measured qc) and the account of an AGS4 or GEF source beside the
// profile a run used, in the stress unit of the results; nothing when the run's profile is not
// the one imported (other depths). `totalResistance`: the methods read qt.
void keepCptImport(const ImportedCpt& cpt, int unitSystem, bool totalResistance, AnalysisResults& results);

}  // namespace torva::formats

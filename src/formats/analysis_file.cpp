// SPDX-License-Identifier: Apache-2.0
#include "formats/analysis_file.hpp"

#include <limits>
#include <ostream>

#include "formats/csv_export.hpp"
#include "input/data_file.hpp"
#include "model/context.hpp"
#include "run/files.hpp"
#include "run/names_file.hpp"
#include "run/values_run.hpp"
#include "torva/results.hpp"

namespace torva::formats {

namespace fs = std::filesystem;

namespace {

// Whether `name` leads out of the folder it resolves in: an absolute name or a ".." part.
bool leavesFolder(const std::string& name) {
  const fs::path p(name);
  if (p.is_absolute()) return true;
  for (const fs::path& part : p)
    if (part == "..") return true;
  return false;
}

// Analysis files are passed between people: a name in one that leads out of its folder could
// read or overwrite any file of whoever runs it, so it is refused unless that user allows it.
void refuseNamesOutside(const std::string& fileName, const TomlAnalysis& a, std::vector<Problem>& problems) {
  const std::pair<const char*, const std::string*> names[] = {
      {"files.inputPath", &a.files.inputPath}, {"files.reportPath", &a.files.reportPath},
      {"files.plotPath", &a.files.plotPath},   {"files.cptPath", &a.files.cptPath},
      {"cpt.file", &a.cptSource.file}};
  for (const auto& [field, name] : names) {
    if (!leavesFolder(*name)) continue;
    problems.emplace_back(fileName, 0, field, field,
                          "expected a name inside the folder of " + fileName + ", found '" + *name +
                              "' (allow names outside it with --allow-paths-outside)");
  }
}

}  // namespace

AnalysisFile readAnalysisText(std::string text, const fs::path& path, bool allowPathsOutside) {
  AnalysisFile f;
  const std::string name = path.filename().string();
  f.folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  TomlRead read = readAnalysisToml(text, name, f.folder);
  f.analysis = std::move(read.analysis);
  f.problems = std::move(read.problems);
  if (!allowPathsOutside && f.problems.empty()) refuseNamesOutside(name, f.analysis, f.problems);
  f.read.push_back(path);
  if (!f.analysis.cptSource.file.empty()) f.read.push_back(f.folder / f.analysis.cptSource.file);
  f.text = std::move(text);
  return f;
}

AnalysisFile readAnalysisFile(const fs::path& path, bool allowPathsOutside) {
  return readAnalysisText(readDataFileOrThrow(path, path.filename().string(), "", "a readable analysis.toml"), path,
                          allowPathsOutside);
}

fs::path analysisFileOf(const fs::path& given) {
  std::error_code ec;
  if (fs::is_regular_file(given, ec)) return given;
  if (fs::is_directory(given, ec) && !fs::exists(given / "names.dat", ec) &&
      fs::exists(given / kAnalysisFileName, ec))
    return given / kAnalysisFileName;
  return {};
}

std::string analysisSourceProblem(const fs::path& given) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(given, ec);
  const fs::file_status st = fs::status(given, ec);
  std::string found;
  if (!fs::exists(link)) found = "no such file";
  else if (!fs::exists(st)) found = "a link to no file";
  else if (fs::is_directory(st)) return "";
  else if (fs::is_regular_file(st)) {
    // Any other file is read as an analysis file, whatever its name, as it always was.
    if (given.filename() != "names.dat") return "";
    found = "names.dat (name the folder that holds it)";
  } else {
    found = fs::is_fifo(st) ? "a FIFO" : fs::is_socket(st) ? "a socket" : "a device";
  }
  return "expected an analysis.toml or a folder, found " + found;
}

EntryFiles entryFiles(const fs::path& folder, const fs::path& analysisFile, bool allowPathsOutside) {
  RunFiles files;
  fs::path base = folder;
  EntryFiles entry;
  if (analysisFile.empty()) {
    std::string error;
    const std::optional<RunFiles> named = readNamesFile(folder, error);
    if (!named) return {};
    files = *named;
    entry.reads.push_back({folder / "names.dat", "names.dat"});
    entry.reads.push_back({resolveRunPath(base, files.inputPath), files.inputPath});
    if (!files.cptPath.empty()) entry.reads.push_back({resolveRunPath(base, files.cptPath), files.cptPath});
  } else {
    try {
      const AnalysisFile f = readAnalysisFile(analysisFile, allowPathsOutside);
      if (!f.problems.empty()) return {};
      files = f.analysis.files;
      base = f.folder;
      for (const fs::path& read : f.read) entry.reads.push_back({read, read.filename().string()});
    } catch (const InputError&) {
      return {};
    }
  }
  entry.writes = {{resolveRunPath(base, files.reportPath), files.reportPath},
                  {resolveRunPath(base, files.plotPath), files.plotPath}};
  return entry;
}

void keepCptImport(const ImportedCpt& cpt, int unitSystem, bool totalResistance, AnalysisResults& results) {
  if (cpt.depth.empty() || results.cptProfile.size() != cpt.depth.size()) return;
  for (std::size_t k = 0; k < cpt.depth.size(); ++k)
    if (results.cptProfile[k].depth != cpt.depth[k]) return;   // another profile ran
  results.cptImportAccount = accountText(cpt.account);
  results.cptResamplingWindow = cpt.account.window;
  if (totalResistance) results.cptResistance = "qt";
  const double scale = unitSystem == kEnglish ? 1000 : 1;   // psf to ksf
  auto at = [&](const std::vector<double>& channel, std::size_t k) {
    return channel.empty() ? std::numeric_limits<double>::quiet_NaN() : channel[k] / scale;
  };
  for (std::size_t k = 0; k < cpt.depth.size(); ++k) {
    ConePoint& p = results.cptProfile[k];
    p.coneResistance = cpt.coneResistance[k] / scale;   // qc, also where the methods read qt
    p.sleeveFriction = at(cpt.sleeveFriction, k);
    p.porePressure = at(cpt.porePressure, k);
    p.totalResistance = at(cpt.totalResistance, k);
    p.pushStart = k > 0 && !cpt.push.empty() && cpt.push[k] != cpt.push[k - 1];
  }
}

namespace {

// The [cpt] table as given: the file and how it was read, or points given in the file.
void keepCptSource(const TomlAnalysis& a, AnalysisResults& results) {
  const TomlCptSource& c = a.cptSource;
  auto& out = results.cptSource;
  out.clear();
  if (!results.input) return;
  if (c.file.empty()) {
    if (!a.cpt.points.empty()) out.push_back({"points", std::to_string(a.cpt.points.size()) + " given in analysis.toml"});
    return;
  }
  out.push_back({"file", c.file});
  out.push_back({"format", std::string(cptFormatName(c.format))});
  if (c.format == CptFormat::kClassic) return;
  const char* length = a.input.unitSystem == kEnglish ? " ft" : " m";
  out.push_back({"location", c.import.location.empty() ? "the file's only one" : c.import.location});
  // The pushes and the seating of the cone are those of an AGS4 file; a GEF file is one push.
  if (c.format == CptFormat::kAgs4) out.push_back({"test", c.import.test.empty() ? "every push" : c.import.test});
  out.push_back({"resistance", c.totalResistance ? "qt" : "qc"});
  if (c.format == CptFormat::kAgs4)
    out.push_back({"seating", c.import.seating < 0 ? std::string("1 m") : csvNumber(c.import.seating) + length});
  out.push_back({"spacing", c.import.spacing > 0 ? csvNumber(c.import.spacing) + length : "0 (every point)"});
}

}  // namespace

int32_t runAnalysisFile(const fs::path& path, const RunOptions& options, bool allowPathsOutside) {
  auto say = [&](const std::string& line) {
    if (options.errors) *options.errors << line << '\n' << std::flush;
  };
  AnalysisFile f;
  try {
    f = readAnalysisFile(path, allowPathsOutside);
  } catch (const InputError& e) {
    say(e.describe());
    return kFailed;
  }
  for (const Problem& p : f.problems) say(p.describe());
  if (!f.problems.empty()) return kFailed;

  // The run's own phases write the files, as for a names.dat folder; analysis.toml and its CPT
  // source are files of the run that no output may replace.
  std::vector<ReadFile> read;
  for (const fs::path& data : f.read) read.push_back({data, data.filename().string()});
  RunOptions runOptions = options;
  runOptions.workingFolder = f.folder;
  runOptions.acceptedWarnings.insert(runOptions.acceptedWarnings.end(), f.analysis.acceptedWarnings.begin(),
                                     f.analysis.acceptedWarnings.end());
  runOptions.design = overlaid(f.analysis.design, options.design);   // the command line wins
  const int32_t status = runValuesToFiles(f.analysis.input, f.analysis.cpt, runOptions, f.analysis.files,
                                          read, OutputFields{"files.reportPath", "files.plotPath"});
  if (options.results) {
    keepCptImport(f.analysis.cptImport, f.analysis.input.unitSystem, f.analysis.cptSource.totalResistance,
                  *options.results);
    keepCptSource(f.analysis, *options.results);
  }
  return status;
}

InputRun runAnalysisInMemory(const TomlAnalysis& analysis, const RunOptions& options) {
  RunOptions runOptions = options;
  runOptions.acceptedWarnings.insert(runOptions.acceptedWarnings.end(), analysis.acceptedWarnings.begin(),
                                     analysis.acceptedWarnings.end());
  runOptions.design = overlaid(analysis.design, options.design);   // the caller's win, as on the command line
  InputRun run = runInput(analysis.input, analysis.cpt, runOptions, analysis.files);
  keepCptImport(analysis.cptImport, analysis.input.unitSystem, analysis.cptSource.totalResistance, run.results);
  return run;
}

}  // namespace torva::formats

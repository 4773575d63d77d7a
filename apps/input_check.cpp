// SPDX-License-Identifier: Apache-2.0
#include "input_check.hpp"

#include <memory>
#include <optional>

#include "model/context.hpp"
#include "model/single.hpp"
#include "run/files.hpp"
#include "run/output_clash.hpp"
#include "input/data_file.hpp"
#include "input/input_checks.hpp"
#include "input/input_error.hpp"
#include "input/input_file.hpp"
#include "input/run_control.hpp"

namespace torva::cli {
namespace {

namespace fs = std::filesystem;

Problem fromError(const InputError& e) { return Problem::fromError(e); }

// The lines of names.dat, for the note on the console fallback.
int namesFileLines(const fs::path& names) {
  try {
    const std::string text = readDataFileOrThrow(names, names.string(), "", "the run-control file");
    int lines = 0;
    for (std::size_t k = 0; k < text.size(); ++k) lines += text[k] == '\n' || k + 1 == text.size() ? 1 : 0;
    return lines;
  } catch (const InputError&) {
    return 0;
  }
}

}  // namespace

int CheckResult::errorCount() const {
  int n = 0;
  for (const Problem& p : problems) n += p.isError() ? 1 : 0;
  return n;
}

CheckResult checkFolder(const fs::path& folder, const std::vector<std::string>& accepted) {
  CheckResult result;
  std::vector<Problem>& out = result.problems;
  const fs::path names = folder / "names.dat";
  std::error_code ec;
  if (!fs::exists(names, ec)) {   // a FIFO or a folder is named by the reader below
    out.push_back({names.string(), 0, "", "", "expected the run-control file, found no such file"});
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
      // The console fallback: a run asks for the names, so there is nothing here to check.
      const int lines = namesFileLines(names);
      std::string message = "names.dat ends after line " + std::to_string(lines) +
                            ": a run asks on the console for the input, report and plot file names and "
                            "uses no CPT data file";
      if (lines > 4) message += " (the names on lines 5 to " + std::to_string(lines) + " are not used)";
      out.push_back({names.string(), 0, "", "", message, lines > 4 ? Severity::Warning : Severity::Note});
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

  // The data files read as a run reads them, then the values a run refuses and the checks of
  // an engineer.
  // Every problem the readers find, as the reader of analysis.toml gives them.
  std::optional<AnalysisInput> inputValues;
  try {
    const std::string text = readDataFileOrThrow(input, files.inputPath, "inputPath", "a readable input data file");
    InputRead read = readInputProblems(text, files.inputPath);
    out.insert(out.end(), read.problems.begin(), read.problems.end());
    if (read.problems.empty()) inputValues = std::move(read.input);
  } catch (const InputError& e) {
    out.push_back(fromError(e));
  }
  std::optional<CptData> cptValues;
  try {
    const std::string text = readDataFileOrThrow(cpt, files.cptPath, "cptPath", "a readable CPT data file");
    CptRead read = readCptProfileProblems(text, files.cptPath);
    out.insert(out.end(), read.problems.begin(), read.problems.end());
    if (read.problems.empty()) cptValues = std::move(read.cpt);
  } catch (const InputError& e) {
    out.push_back(fromError(e));
  }
  std::vector<Problem> checked;
  if (inputValues) checked = checkInputValues(*inputValues);
  if (cptValues) {
    std::vector<Problem> cptProblems = checkCptValues(*cptValues);
    checked.insert(checked.end(), cptProblems.begin(), cptProblems.end());
  }
  if (inputValues && cptValues) addPlausibility(checked, *inputValues, *cptValues, accepted);
  out.insert(out.end(), checked.begin(), checked.end());
  return result;
}

}  // namespace torva::cli

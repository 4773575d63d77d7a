#include "cli_commands.hpp"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "formats/csv_export.hpp"
#include "formats/html_report.hpp"
#include "input_check.hpp"
#include "run/output_file.hpp"
#include "torva/results.hpp"
#include "torva/torva.hpp"

namespace torva::cli {
namespace {

using formats::htmlReport;
using formats::writeCsvFolder;

namespace fs = std::filesystem;

// An extra output file named relative to the current folder, as shells name files.
bool writeText(const fs::path& path, const std::string& text, std::ostream& err) {
  std::string error;
  if (!writeFileAtomically(path, text, error)) {
    err << path.string() << ": the file could not be written (" << error << ")\n";
    return false;
  }
  return true;
}

}  // namespace

void explainMissingNames(const std::string& folder, std::ostream& err) {
  err << "torva: no names.dat in '" << folder << "'\n"
      << "A run starts from names.dat, eight lines naming the files of the analysis:\n"
      << "  1 version text          5 input data file\n"
      << "  2 reserved text         6 report file (written)\n"
      << "  3 reserved text         7 plot data file (written)\n"
      << "  4 a number (reserved)   8 CPT data file\n"
      << "To start, copy an example folder (examples/english-pipe in the source tree),\n"
      << "edit its input data file, check it with: torva check FOLDER\n"
      << "and run: torva run FOLDER --html FOLDER/charts.html\n"
      << "examples/README.md walks through one analysis record by record.\n";
}

bool parseSettlements(const std::string& text, std::vector<double>& out) {
  std::vector<double> values;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    std::string item = text.substr(start, end - start);
    const std::size_t first = item.find_first_not_of(' ');
    const std::size_t last = item.find_last_not_of(' ');
    if (first == std::string::npos) return false;
    item = item.substr(first, last + 1 - first);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
    if (ec != std::errc() || ptr != item.data() + item.size() || !std::isfinite(v) || v <= 0)
      return false;
    values.push_back(v);
    start = end + 1;
  }
  out.insert(out.end(), values.begin(), values.end());
  return true;
}

int runCommand(const RunRequest& request, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  const fs::path folder(request.folder);
  if (!fs::is_directory(folder, ec)) {
    err << "torva: '" << request.folder << "' is not a folder\n";
    return kInputError;
  }
  if (!fs::exists(folder / "names.dat", ec)) {   // one that is not a regular file is refused by the run
    explainMissingNames(request.folder, err);
    return kInputError;
  }
  AnalysisResults results;
  RunOptions options;
  options.workingFolder = folder;
  options.console = &out;
  options.consoleInput = &std::cin;
  options.errors = &err;
  const bool wantResults = !request.htmlPath.empty() || !request.csvFolder.empty();
  if (wantResults) options.results = &results;
  // The run refuses to start when the page or a table would land on one of its files.
  if (!request.htmlPath.empty()) options.hostOutputs.push_back({request.htmlPath, "--html"});
  if (!request.csvFolder.empty()) {
    for (const char* name : formats::kCsvFileNames)
      options.hostOutputs.push_back({fs::path(request.csvFolder) / name, "--csv"});
  }
  int status = runFromNamesFile(options);
  // A run that stopped on an input error has nothing to draw; one that stopped early (code 1)
  // still shows what it computed.
  if (!wantResults || status == kInputError) return status;
  if (!request.htmlPath.empty() && !writeText(request.htmlPath, htmlReport(results), err))
    status = kInputError;
  if (!request.csvFolder.empty()) {
    std::string error;
    if (!writeCsvFolder(results, request.csvFolder, request.settlements, error)) {
      err << error << '\n';
      status = kInputError;
    }
  }
  return status;
}

int checkCommand(const std::string& folder, std::ostream& out, std::ostream& err) {
  std::error_code ec;
  if (!fs::is_directory(fs::path(folder), ec)) {
    err << "torva: '" << folder << "' is not a folder\n";
    return kInputError;
  }
  const CheckResult result = checkFolder(folder);
  if (!result.namesFound) {
    explainMissingNames(folder, err);
    return kInputError;
  }
  for (const InputProblem& p : result.problems) err << p.describe() << '\n';
  err.flush();
  const int errors = result.errorCount();
  const int notes = static_cast<int>(result.problems.size()) - errors;
  if (errors == 0) {
    out << "torva check: no errors found in '" << folder << "'";
    if (notes > 0) out << " (" << notes << (notes == 1 ? " note" : " notes") << ")";
    out << '\n';
    return 0;
  }
  out << "torva check: " << errors << (errors == 1 ? " error" : " errors") << " found in '"
      << folder << "'\n";
  return kInputError;
}

}  // namespace torva::cli

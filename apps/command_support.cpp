// SPDX-License-Identifier: Apache-2.0
#include "command_support.hpp"

#include "input/input_rules.hpp"
#include "input/plausibility.hpp"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <ostream>
#include <system_error>

#include "formats/analysis_file.hpp"
#include "installed_files.hpp"
#include "run/output_file.hpp"

namespace torva::cli {

namespace fs = std::filesystem;

bool refusedSource(const std::string& given, std::ostream& err) {
  const std::string problem = formats::analysisSourceProblem(given);
  if (!problem.empty()) err << "torva: " << given << ": " << problem << '\n';
  return !problem.empty();
}

bool isRunFolder(const std::string& folder, std::ostream& err) {
  if (refusedSource(folder, err)) return false;
  std::error_code ec;
  if (!fs::is_directory(fs::path(folder), ec)) {
    err << "torva: " << folder << ": expected a folder of names.dat, found a file\n";
    return false;
  }
  if (!fs::exists(fs::path(folder) / "names.dat", ec)) {   // one that is not a regular file is refused by the run
    explainMissingNames(folder, err);
    return false;
  }
  return true;
}

bool findRunSource(const std::string& given, RunSource& source, std::ostream& err) {
  if (refusedSource(given, err)) return false;
  source.toml = formats::analysisFileOf(given);
  return !source.toml.empty() || isRunFolder(given, err);
}

void explainMissingNames(const std::string& folder, std::ostream& err) {
  const std::string examples = examplesFolder().string();
  err << "torva: no names.dat or analysis.toml in '" << folder << "'\n"
      << "A run reads an analysis.toml (the analysis in named keys) or, in a folder, names.dat:\n"
      << "eight lines naming the files of the analysis:\n"
      << "  1 version text          5 input data file\n"
      << "  2 reserved text         6 report file (written)\n"
      << "  3 reserved text         7 plot data file (written)\n"
      << "  4 a number (reserved)   8 CPT data file\n"
      << "To start, copy an example: cp -r " << examples << "/english-pipe my-pile\n"
      << "edit my-pile/analysis-schema2.toml, check it: torva check my-pile/analysis-schema2.toml\n"
      << "and run it: torva run my-pile/analysis-schema2.toml --html my-pile/charts.html\n"
      << "(the folder itself runs from its names.dat and input data file: torva run my-pile).\n"
      << (documentsFolder() / "input.md").string() << " describes every key of analysis.toml;\n"
      << examples << "/README.md walks through one analysis record by record.\n";
}

bool writeTextFile(const fs::path& path, const std::string& text, std::ostream& err) {
  std::string error;
  if (!writeFileAtomically(path, text, error)) {
    err << path.string() << ": the file could not be written (" << error << ")\n";
    return false;
  }
  return true;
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

void addSettlementOption(CLI::App& command, std::vector<std::string>& lists, const std::string& help) {
  command.add_option("--settlement", lists, help)
      ->type_name("S")
      ->allow_extra_args(false)
      ->check(CLI::Validator(
          [](std::string& text) -> std::string {
            std::vector<double> values;
            if (parseSettlements(text, values)) return "";
            return "expected positive numbers (in / mm) separated by commas";
          },
          ""));
}

void addAcceptOption(CLI::App& command, std::vector<std::string>& ids) {
  command.add_option("--accept", ids, "Accept a plausibility rule by its id (W001 ...): its warnings are not shown")
      ->type_name("ID")
      ->check(CLI::Validator(
          [](std::string& id) {
            return isPlausibilityRule(id) ? std::string() : "expected a rule id of docs/checks.md (W001 ...), found " + quotedToken(id);
          },
          "", ""));
}

std::vector<double> settlementsOf(const std::vector<std::string>& lists) {
  std::vector<double> values;
  for (const std::string& list : lists) parseSettlements(list, values);
  return values;
}

void tellWritten(std::ostream& out, const std::string& what, const fs::path& path) {
  out << what << " written to " << path.string() << '\n';
}

}  // namespace torva::cli

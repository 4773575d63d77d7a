// torva check [DIR]: every problem of the input files, without running the analysis.

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "command_support.hpp"
#include "commands.hpp"
#include "input_check.hpp"
#include "torva/torva.hpp"

namespace torva::cli {
namespace {

// Every problem on `err`, a summary on `out`. 0 when no error was found, 2 otherwise.
int checkCommand(const std::string& folder, Console& console) {
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(folder), ec)) {
    console.err << "torva: '" << folder << "' is not a folder\n";
    return kInputError;
  }
  const CheckResult result = checkFolder(folder);
  if (!result.namesFound) {
    explainMissingNames(folder, console.err);
    return kInputError;
  }
  for (const InputProblem& p : result.problems) console.err << p.describe() << '\n';
  console.err.flush();
  const int errors = result.errorCount();
  const int notes = static_cast<int>(result.problems.size()) - errors;
  if (errors == 0) {
    console.out << "torva check: no errors found in '" << folder << "'";
    if (notes > 0) console.out << " (" << notes << (notes == 1 ? " note" : " notes") << ")";
    console.out << '\n';
    return 0;
  }
  console.out << "torva check: " << errors << (errors == 1 ? " error" : " errors")
              << " found in '" << folder << "'\n";
  return kInputError;
}

}  // namespace

void addCheckCommand(CLI::App& app, Console& console) {
  auto folder = std::make_shared<std::string>(".");
  CLI::App* check =
      app.add_subcommand("check", "Report every problem of the input files, without running");
  check->add_option("DIR", *folder, "Folder of names.dat (default: the current folder)")
      ->type_name("");
  check->footer(
      "One line per problem: file:line: field: expected ..., found ...\n"
      "Exit status: 0 when no error was found (notes do not count), 2 otherwise.");
  check->callback([folder, &console] { console.status = checkCommand(*folder, console); });
}

}  // namespace torva::cli

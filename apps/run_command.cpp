// torva run [DIR...]: the analysis of DIR/names.dat, then the page and the tables asked for; with
// several folders (or --jobs, --summary) the analyses of all of them as a batch.

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "analysis_batch.hpp"
#include "batch_options.hpp"
#include "command_support.hpp"
#include "commands.hpp"
#include "formats/csv_export.hpp"
#include "formats/html_report.hpp"
#include "torva/results.hpp"
#include "torva/torva.hpp"

namespace torva::cli {
namespace {

using formats::htmlReport;
using formats::kCsvFileNames;
using formats::writeCsvFolder;

struct RunRequest {
  std::string folder = ".";
  std::string htmlPath;    // --html FILE, empty for none
  std::string csvFolder;   // --csv FOLDER, empty for none
  std::vector<double> settlements;            // head loads at these, in / mm
};

// The exit status: the completion code, or 2 when an extra output cannot be written.
int runCommand(const RunRequest& request, Console& console) {
  if (!isRunFolder(request.folder, console.err)) return kInputError;
  AnalysisResults results;
  RunOptions options;
  options.workingFolder = request.folder;
  options.console = &console.out;
  options.consoleInput = &console.in;
  options.errors = &console.err;
  options.results = &results;   // also names the files written and why a run stopped early
  int status = runFromNamesFile(options);
  if (!results.reportFile.empty()) tellWritten(console.out, "Report", results.reportFile);
  if (!results.plotFile.empty()) tellWritten(console.out, "Plot data", results.plotFile);
  if (status == kStoppedEarly)
    console.err << "torva: the analysis stopped early: " << results.stopReason << '\n';
  // A run that stopped on an input error has nothing to draw; one that stopped early (code 1)
  // still shows what it computed.
  if (status == kInputError) return status;
  if (!request.htmlPath.empty()) {
    if (writeTextFile(request.htmlPath, htmlReport(results), console.err))
      tellWritten(console.out, "Charts", request.htmlPath);
    else
      status = kInputError;
  }
  if (!request.csvFolder.empty()) {
    std::string error;
    if (writeCsvFolder(results, request.csvFolder, request.settlements, error)) {
      for (const char* name : kCsvFileNames)
        tellWritten(console.out, "Table", std::filesystem::path(request.csvFolder) / name);
    } else {
      console.err << error << '\n';
      status = kInputError;
    }
  }
  return status;
}

}  // namespace

void addRunCommand(CLI::App& app, Console& console) {
  struct Given {
    std::vector<std::string> folders;
    RunRequest single;
    BatchOptionValues batch;
  };
  auto given = std::make_shared<Given>();
  CLI::App* run = app.add_subcommand("run", "Analyse the pile of DIR/names.dat (of every DIR)");
  run->add_option("DIR", given->folders, "Folders of names.dat (default: the current folder)")
      ->type_name("");
  run->add_option("--html", given->single.htmlPath, "Also write the charts as one HTML page")
      ->type_name("FILE");
  run->add_option("--csv", given->single.csvFolder, "Also write the result tables as CSV files")
      ->type_name("FOLDER");
  addBatchOptions(*run, given->batch, false);
  run->footer(std::string(
      "Writes the report and plot data files named in names.dat; their names resolve\n"
      "relative to DIR. FILE and FOLDER resolve relative to the current folder.\n"
      "--html: one self-contained page of inline SVG, nothing fetched from the network.\n"
      "--csv: summary.csv, capacity.csv, load_settlement.csv, load_distribution.csv,\n"
      "tz_curves.csv and tip_curve.csv, with the units in the column names.\n"
      "--settlement: in for English runs, mm for SI; --settlement 10,25 --settlement 50.\n"
      "\n"
      "Exit status: 0 analysis complete; 1 stopped early (the reason on stderr and in the\n"
      "report); 2 fatal input error (file:line: field: message on stderr); 64 usage error.\n"
      "\n"
      "With several DIRs, --jobs or --summary the folders run as a batch, as 'torva batch'\n"
      "runs them (--html and --csv take a single DIR; no folder may ask for its file names\n"
      "on the console):\n") +
      kBatchOptionsHelp + kBatchExitHelp);
  run->callback([given, &console] {
    const bool batch = given->folders.size() > 1 || given->batch.jobs != 0 || !given->batch.summaryPath.empty();
    if (!batch) {
      if (!given->folders.empty()) given->single.folder = given->folders.front();
      given->single.settlements = settlementsOf(given->batch.settlementLists);
      console.status = runCommand(given->single, console);
      return;
    }
    if (!given->single.htmlPath.empty() || !given->single.csvFolder.empty()) {
      console.err << "torva: --html and --csv take a single DIR without --jobs and --summary "
                     "(see 'torva run --help')\n";
      console.status = kUsageError;
      return;
    }
    const std::vector<std::filesystem::path> folders(given->folders.begin(), given->folders.end());
    console.status = runFolderBatch(folders.empty() ? std::vector<std::filesystem::path>{"."} : folders,
                                    batchSettings(given->batch), console.out, console.err);
  });
}

}  // namespace torva::cli

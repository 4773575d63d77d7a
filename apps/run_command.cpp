// torva run [DIR]: the analysis of DIR/names.dat, then the page and the tables asked for.

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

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
    if (writeCsvFolder(results, request.csvFolder, error)) {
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
  auto request = std::make_shared<RunRequest>();
  CLI::App* run = app.add_subcommand("run", "Analyse the pile of DIR/names.dat");
  run->add_option("DIR", request->folder, "Folder of names.dat (default: the current folder)")
      ->type_name("");
  run->add_option("--html", request->htmlPath, "Also write the charts as one HTML page")
      ->type_name("FILE");
  run->add_option("--csv", request->csvFolder, "Also write the result tables as CSV files")
      ->type_name("FOLDER");
  run->footer(
      "Writes the report and plot data files named in names.dat; their names resolve\n"
      "relative to DIR. FILE and FOLDER resolve relative to the current folder.\n"
      "--html: one self-contained page of inline SVG, nothing fetched from the network.\n"
      "--csv: capacity.csv, load_settlement.csv, load_distribution.csv, tz_curves.csv and\n"
      "tip_curve.csv, with the units in the column names.\n"
      "\n"
      "Exit status: 0 analysis complete; 1 stopped early (the reason on stderr and in the\n"
      "report); 2 fatal input error (file:line: field: message on stderr); 64 usage error.");
  run->callback([request, &console] { console.status = runCommand(*request, console); });
}

}  // namespace torva::cli

// SPDX-License-Identifier: Apache-2.0
// torva run [DIR...]: the analysis of DIR/names.dat (or of an analysis.toml), then the page and the tables asked for; with
// several folders (or --jobs, --summary) the analyses of all of them as a batch.

#include <CLI/CLI.hpp>

#include <cctype>
#include <charconv>
#include <filesystem>
#include <cmath>
#include <iostream>
#include <string>
#include <vector>

#include "analysis_batch.hpp"
#include "batch_options.hpp"
#include "command_support.hpp"
#include "commands.hpp"
#include "page_links.hpp"
#include "pdf_print.hpp"
#include "formats/analysis_file.hpp"
#include "run/context_memory.hpp"
#include "formats/csv_export.hpp"
#include "formats/html_report.hpp"
#include "formats/springs_export.hpp"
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
  std::string pdfPath;     // --pdf FILE: the page printed through Chromium, empty for none
  std::string paper;       // --paper a4|letter; empty: A4 for SI runs, Letter for English ones
  std::vector<double> settlements;            // head loads at these, in / mm
  // Which of --html, --pdf and --csv were given: an empty name given is refused, not ignored.
  bool htmlGiven = false, pdfGiven = false, csvGiven = false;
  bool allowPathsOutside = false;   // names in analysis.toml may leave its folder
  std::string springsFolder;   // --springs DIR: the soil springs, empty for none
  std::string springsFormat = "csv";
  std::vector<std::string> accepted;          // --accept ID: plausibility rules not warned of
  DesignActions design;                       // --design-load ...
};

// A file written beside the page as a link from the page: relative to the page's folder.
std::string linkFromPage(const std::filesystem::path& page, const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path from = std::filesystem::absolute(page, ec).parent_path();
  const std::filesystem::path to = std::filesystem::absolute(file, ec).lexically_normal();
  const std::filesystem::path rel = to.lexically_relative(from);
  const std::string address = fileAddress(rel.empty() ? to : rel);
  return address.substr(std::string("file://").size());
}

// The exit status: the completion code, or 2 when an extra output cannot be written.
int runCommand(const RunRequest& request, Console& console) {
  RunSource source;
  if (!findRunSource(request.folder, source, console.err)) return kFailed;
  // Without a browser there is no PDF: said before the run, which then goes ahead.
  const std::filesystem::path chromium = request.pdfPath.empty() ? std::filesystem::path() : findChromium();
  if (!request.pdfPath.empty() && chromium.empty()) explainMissingChromium(console.err);
  AnalysisResults results;
  RunOptions options;
  options.workingFolder = request.folder;
  options.console = &console.out;
  options.consoleInput = &console.in;
  options.errors = &console.err;
  options.warnings = &console.err;   // never into the report
  options.acceptedWarnings = request.accepted;
  options.design = request.design;
  options.results = &results;   // also names the files written and why a run stopped early
  // The run refuses to start when the page or a table would land on one of its files.
  if (request.htmlGiven) options.hostOutputs.push_back({request.htmlPath, "--html"});
  if (request.pdfGiven) options.hostOutputs.push_back({request.pdfPath, "--pdf"});
  if (request.csvGiven && request.csvFolder.empty()) options.hostOutputs.push_back({"", "--csv"});
  if (!request.csvFolder.empty()) {
    for (const char* name : kCsvFileNames)
      options.hostOutputs.push_back({std::filesystem::path(request.csvFolder) / name, "--csv"});
  }
  const formats::SpringsFormat springsFormat =
      formats::springsFormatNamed(request.springsFormat).value_or(formats::SpringsFormat::Csv);
  if (!request.springsFolder.empty()) {
    for (const char* name : formats::springsFileNames(springsFormat))
      options.hostOutputs.push_back({std::filesystem::path(request.springsFolder) / name, "--springs"});
  }
  // One analysis in this process: its context may sit on a huge page (far fewer page faults).
  int status = source.toml.empty() ? runFromNamesFile(options, ContextMemory::HugePage)
                                   : formats::runAnalysisFile(source.toml, options, request.allowPathsOutside);
  if (!results.reportFile.empty()) tellWritten(console.out, "Report", results.reportFile);
  if (!results.plotFile.empty()) tellWritten(console.out, "Plot data", results.plotFile);
  if (status == kStoppedEarly)
    console.err << "torva: the analysis stopped early: " << results.stopReason << '\n';
  // What the design check could not do as asked (a basis that does not suit the capacities, no
  // action for the run's loading, a design method not computed) is said here too, not on the
  // page alone.
  for (const std::string& note : results.design.notes) console.err << "torva: design: " << note << '\n';
  // A run that stopped on an input error has nothing to draw; one that stopped early (code 1)
  // still shows what it computed.
  if (status == kFailed) return status;
  formats::HtmlOptions page;
  page.settlements = request.settlements;
  datePageAndLinkDocs(page);
  if (!request.springsFolder.empty() && results.settlementPerformed) {
    for (const char* name : formats::springsFileNames(springsFormat))
      page.springFiles.emplace_back(name, linkFromPage(request.htmlPath.empty() ? request.pdfPath : request.htmlPath,
                                                       std::filesystem::path(request.springsFolder) / name));
  }
  const bool wantPage = !request.htmlPath.empty() || !request.pdfPath.empty();
  const std::string html = wantPage ? htmlReport(results, page) : std::string();
  if (!request.htmlPath.empty()) {
    if (writeTextFile(request.htmlPath, html, console.err))
      tellWritten(console.out, "Charts", request.htmlPath);
    else
      status = kFailed;
  }
  if (!request.pdfPath.empty()) {
    const Paper paper = request.paper.empty() ? paperOfUnits(results.units.unitSystem)
                        : request.paper == "a4" || request.paper == "A4" ? Paper::A4
                                                 : Paper::Letter;
    if (!chromium.empty() && printPdf(chromium, html, paper, request.pdfPath, console.err))
      tellWritten(console.out, "PDF", request.pdfPath);
    else
      status = kFailed;
  }
  if (!request.csvFolder.empty()) {
    std::string error;
    if (writeCsvFolder(results, request.csvFolder, request.settlements, error)) {
      for (const char* name : kCsvFileNames)
        tellWritten(console.out, "Table", std::filesystem::path(request.csvFolder) / name);
    } else {
      console.err << error << '\n';
      status = kFailed;
    }
  }
  if (!request.springsFolder.empty()) {
    std::string error;
    if (writeSpringsFolder(results, request.springsFolder, springsFormat, error)) {
      for (const char* name : formats::springsFileNames(springsFormat))
        tellWritten(console.out, "Springs", std::filesystem::path(request.springsFolder) / name);
    } else {
      console.err << error << '\n';
      status = kFailed;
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
  CLI::App* run =
      app.add_subcommand("run", "Analyse the pile of DIR/names.dat (of every DIR) or of analysis.toml");
  run->add_option("DIR", given->folders,
                  "Folders of names.dat, or an analysis.toml or its folder (default: the current "
                  "folder)")
      ->type_name("");
  CLI::Option* html = run->add_option("--html", given->single.htmlPath,
                  "Also write the results page (summary, soil, charts)")
      ->type_name("FILE");
  CLI::Option* pdf = run->add_option("--pdf", given->single.pdfPath,
                  "Also print the results page to PDF (needs Chromium)")
      ->type_name("FILE");
  run->add_option("--paper", given->single.paper,
                  "The paper of the --pdf printout (default: A4 for SI runs, Letter for English runs)")
      ->type_name("a4|letter")
      ->check(CLI::IsMember({"a4", "letter"}, CLI::ignore_case).description(""));
  CLI::Option* csv = run->add_option("--csv", given->single.csvFolder, "Also write the result tables as CSV files")
      ->type_name("FOLDER");
  run->add_option("--springs", given->single.springsFolder,
                  "Also write the soil springs of the load-settlement solution")
      ->type_name("DIR");
  run->add_option("--springs-format", given->single.springsFormat,
                  "The form of the --springs files (default: csv)")
      ->type_name("csv|json|opensees-tcl|openseespy")
      ->check(CLI::IsMember({"csv", "json", "opensees-tcl", "openseespy"}).description(""));
  addAcceptOption(*run, given->single.accepted);
  addBatchOptions(*run, given->batch, false);
  run->add_flag("--allow-paths-outside", given->single.allowPathsOutside,
                "Allow names in analysis.toml that lead out of its folder (absolute, or with ..)");
  run->footer(std::string(
      "Writes the report and plot data files named in names.dat or in [files] of\n"
      "analysis.toml; their names resolve relative to DIR. A folder holding both is run\n"
      "from names.dat: name the file to run its analysis.toml, described in\n"
      TORVA_DOC_DIR "/input.md.\n"
      "FILE and FOLDER resolve relative to the current folder.\n"
      "--html: one self-contained page of inline SVG, nothing fetched from the network,\n"
      "with print styles for A4 and Letter.\n"
      "--pdf: needs Chromium (Debian: apt-get install chromium); printed on A4 for SI runs\n"
      "and on Letter for English runs, or on the paper --paper names.\n"
      "--csv: summary.csv, capacity.csv, load_settlement.csv, load_distribution.csv,\n"
      "tz_curves.csv, tip_curve.csv and cpt.csv, with the units in the column names.\n"
      "--settlement: in for English runs, mm for SI; --settlement 10,25 --settlement 50.\n"
      "--springs: the t-z and Q-z springs at the pile nodes and the pile's EA, in kN and m\n"
      "or kip and in (" TORVA_DOC_DIR "/springs.md): springs_nodes.csv, springs_tip.csv and\n"
      "springs_elements.csv; springs.json; an OpenSees model springs.tcl or springs.py.\n"
      "\n"
      "Exit status: 0 analysis complete; 1 stopped early (the reason on stderr and in the\n"
      "report); 2 failed: bad input, out of memory or a file not written (the reason on\n"
      "stderr); 64 usage error.\n"
      "\n"
      "With several DIRs, --jobs or --summary the folders run as a batch, as 'torva batch'\n"
      "runs them: each as a single run reads it (a names.dat may not ask for its file\n"
      "names on the console); --html, --pdf, --paper, --csv and --springs take a single DIR.\n") +
      kDesignOptionsHelp + kBatchOptionsHelp + kBatchExitHelp);
  run->callback([given, html, pdf, csv, &console] {
    given->single.htmlGiven = html->count() > 0;
    given->single.pdfGiven = pdf->count() > 0;
    given->single.csvGiven = csv->count() > 0;
    const bool batch = given->folders.size() > 1 || given->batch.jobs != 0 || given->batch.summaryOption->count() > 0;
    if (!batch) {
      if (!given->folders.empty()) given->single.folder = given->folders.front();
      given->single.settlements = settlementsOf(given->batch.settlementLists);
      given->single.design = designActionsOf(given->batch.design);
      console.status = runCommand(given->single, console);
      return;
    }
    const RunRequest& single = given->single;
    if (single.htmlGiven || single.pdfGiven || !single.paper.empty() || single.csvGiven ||
        !single.springsFolder.empty()) {
      console.err << "torva: --html, --pdf, --paper, --csv and --springs take a single DIR without --jobs and --summary "
                     "(see 'torva run --help')\n";
      console.status = kUsageError;
      return;
    }
    const std::vector<std::filesystem::path> folders(given->folders.begin(), given->folders.end());
    BatchSettings settings = batchSettings(given->batch);
    settings.allowPathsOutside = single.allowPathsOutside;
    settings.accepted = single.accepted;
    console.status = runFolderBatch(folders.empty() ? std::vector<std::filesystem::path>{"."} : folders,
                                    settings, console.out, console.err);
  });
}

}  // namespace torva::cli

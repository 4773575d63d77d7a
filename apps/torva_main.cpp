// torva: runs one analysis of the TORVA engine from the command line.
//
//   torva run [DIR]   reads DIR/names.dat (DIR defaults to the current folder) exactly as
//                     ITORVA(3) reads it in its working folder, writes the report and plot data
//                     files, and exits with the completion code (0, 1 or 2).
//   torva check [DIR] checks the input files without running the analysis.

#include <iostream>
#include <string>

#include "cli_commands.hpp"
#include "torva/torva.hpp"

namespace {

constexpr int kUsageError = 64;   // EX_USAGE

void printUsage(std::ostream& out) {
  out << "Usage: torva run [DIR] [--html FILE] [--csv FOLDER] [--settlement S]...\n"
         "       torva check [DIR]\n"
         "       torva --help | --version\n"
         "\n"
         "Runs one analysis of the axial capacity and short-term settlement of a driven pile.\n"
         "\n"
         "Commands:\n"
         "  run [DIR]    read DIR/names.dat (DIR defaults to the current folder), analyse,\n"
         "               and write the report and plot data files it names; file names\n"
         "               resolve relative to DIR\n"
         "  check [DIR]  report every problem of the input files named by DIR/names.dat,\n"
         "               without running the analysis: one line per problem, in the form\n"
         "               file:line: field: expected ..., found ...; exit 0 when no error\n"
         "               was found (notes do not count), 2 otherwise\n"
         "\n"
         "Options of run:\n"
         "  --html FILE    also write the capacity and settlement charts as one HTML page\n"
         "                 (inline SVG, nothing fetched from the network)\n"
         "  --csv FOLDER   also write the result tables as CSV files into FOLDER:\n"
         "                 summary.csv, capacity.csv, load_settlement.csv,\n"
         "                 load_distribution.csv, tz_curves.csv and tip_curve.csv;\n"
         "                 units in the column names\n"
         "  --settlement S the head load at settlement S (in for English runs, mm for SI)\n"
         "                 in the summary; repeat it or give a list: --settlement 10,25\n"
         "  FILE and FOLDER resolve relative to the current folder, not to DIR.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this help and exit\n"
         "  -V, --version  show the version and exit\n"
         "\n"
         "names.dat holds eight lines: version text, two reserved lines, a reserved number,\n"
         "then the input data file, report file, plot data file and CPT data file.\n"
         "\n"
         "Exit status: 0 analysis complete; 1 stopped early (reason in the report);\n"
         "2 fatal input error (file:line: field: message on stderr); 64 usage error.\n";
}

int usageError(const std::string& message) {
  std::cerr << "torva: " << message << "\n\n";
  printUsage(std::cerr);
  return kUsageError;
}

bool isHelp(const std::string& a) { return a == "-h" || a == "--help"; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usageError("missing command");
  const std::string command = argv[1];
  if (isHelp(command) || command == "help") {
    printUsage(std::cout);
    return 0;
  }
  if (command == "-V" || command == "--version") {
    std::cout << "torva " << torva::versionString() << '\n';
    return 0;
  }
  if (command != "run" && command != "check") {
    if (!command.empty() && command[0] == '-') return usageError("unknown option '" + command + "'");
    return usageError("unknown command '" + command + "'");
  }

  torva::cli::RunRequest request;
  bool folderGiven = false;
  bool optionsEnded = false;
  for (int k = 2; k < argc; ++k) {
    const std::string arg = argv[k];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
    } else if (!optionsEnded && isHelp(arg)) {
      printUsage(std::cout);
      return 0;
    } else if (!optionsEnded && command == "run" && (arg == "--html" || arg == "--csv")) {
      if (k + 1 >= argc) return usageError("option '" + arg + "' needs a value");
      (arg == "--html" ? request.htmlPath : request.csvFolder) = argv[++k];
    } else if (!optionsEnded && command == "run" && arg == "--settlement") {
      if (k + 1 >= argc) return usageError("option '" + arg + "' needs a value");
      if (!torva::cli::parseSettlements(argv[++k], request.settlements))
        return usageError("option '--settlement' expects positive numbers (in / mm), found '" +
                          std::string(argv[k]) + "'");
    } else if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      return usageError("unknown option '" + arg + "'");
    } else if (!folderGiven) {
      request.folder = arg;
      folderGiven = true;
    } else {
      return usageError("unexpected argument '" + arg + "'");
    }
  }
  if (command == "check") return torva::cli::checkCommand(request.folder, std::cout, std::cerr);
  return torva::cli::runCommand(request, std::cout, std::cerr);
}

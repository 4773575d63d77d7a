// torva: runs one analysis of the TORVA engine from the command line.
//
//   torva run [DIR]   reads DIR/names.dat (DIR defaults to the current folder) exactly as
//                     ITORVA(3) reads it in its working folder, writes the report and plot data
//                     files, and exits with the completion code (0, 1 or 2).

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "torva/torva.hpp"

namespace {

constexpr int kUsageError = 64;   // EX_USAGE

void printUsage(std::ostream& out) {
  out << "Usage: torva run [DIR]\n"
         "       torva --help | --version\n"
         "\n"
         "Runs one analysis of the axial capacity and short-term settlement of a driven pile.\n"
         "\n"
         "Commands:\n"
         "  run [DIR]    read DIR/names.dat (DIR defaults to the current folder), analyse,\n"
         "               and write the report and plot data files it names; file names\n"
         "               resolve relative to DIR\n"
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

int run(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder(dir);
  if (!fs::is_directory(folder, ec)) {
    std::cerr << "torva: '" << dir << "' is not a folder\n";
    return torva::kInputError;
  }
  if (!fs::is_regular_file(folder / "names.dat", ec)) {
    std::cerr << "torva: no names.dat in '" << dir << "'\n"
              << "A run starts from names.dat, eight lines naming the files of the analysis:\n"
              << "  1 version text          5 input data file\n"
              << "  2 reserved text         6 report file (written)\n"
              << "  3 reserved text         7 plot data file (written)\n"
              << "  4 a number (reserved)   8 CPT data file\n"
              << "To start, copy an example folder (examples/english-pipe in the source tree),\n"
              << "edit its input data file, and run: torva run FOLDER\n";
    return torva::kInputError;
  }
  torva::RunOptions options;
  options.workingFolder = folder;
  options.console = &std::cout;
  options.consoleInput = &std::cin;
  options.errors = &std::cerr;
  return torva::runFromNamesFile(options);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usageError("missing command");
  const std::string first = argv[1];
  if (first == "-h" || first == "--help" || first == "help") {
    printUsage(std::cout);
    return 0;
  }
  if (first == "-V" || first == "--version") {
    std::cout << "torva " << torva::versionString() << '\n';
    return 0;
  }
  if (first == "run") {
    std::string dir = ".";
    int k = 2;
    if (k < argc && std::strcmp(argv[k], "--") == 0) ++k;
    else if (k < argc && argv[k][0] == '-' && argv[k][1] != '\0') {
      const std::string option = argv[k];
      if (option == "-h" || option == "--help") {
        printUsage(std::cout);
        return 0;
      }
      return usageError("unknown option '" + option + "'");
    }
    if (k < argc) dir = argv[k++];
    if (k < argc) return usageError("unexpected argument '" + std::string(argv[k]) + "'");
    return run(dir);
  }
  if (!first.empty() && first[0] == '-') return usageError("unknown option '" + first + "'");
  return usageError("unknown command '" + first + "'");
}

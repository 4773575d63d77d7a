#pragma once
// The commands of the command-line tool, apart from the argument parsing of main().

#include <iosfwd>
#include <string>
#include <vector>

namespace torva::cli {

struct RunRequest {
  std::string folder = ".";
  std::string htmlPath;    // --html FILE, empty for none
  std::string csvFolder;   // --csv FOLDER, empty for none
  std::vector<double> settlements;   // --settlement S: head loads at these, in / mm
};

// Appends the settlements of one `--settlement` value: a number or a comma-separated list of
// positive numbers. False (nothing appended) when the text is not such a list.
bool parseSettlements(const std::string& text, std::vector<double>& out);

// `torva run`: the analysis of the folder's names.dat, then the page and the tables asked for.
// Returns the exit status: the completion code, or 2 when an extra output cannot be written.
int runCommand(const RunRequest& request, std::ostream& out, std::ostream& err);

// `torva check`: every problem of the folder's input on `err`, a summary on `out`. 0 when no
// error was found, 2 otherwise.
int checkCommand(const std::string& folder, std::ostream& out, std::ostream& err);

// What a folder without names.dat needs, and how to start one.
void explainMissingNames(const std::string& folder, std::ostream& err);

}  // namespace torva::cli

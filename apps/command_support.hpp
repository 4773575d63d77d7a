// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the subcommands share: the check of a run folder and the lines that tell the user what
// was written where.

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace torva::cli {

// Whether `given` names neither an analysis file nor a folder (no such file, a link to nothing,
// a device, names.dat for its folder): said on `err` as "torva: GIVEN: expected ...".
bool refusedSource(const std::string& given, std::ostream& err);

// Whether `folder` is a folder holding names.dat; when not, says so on `err` (with how to start
// one when the folder holds no names.dat).
bool isRunFolder(const std::string& folder, std::ostream& err);

// What `run` and `check` were given: a folder of names.dat (which wins when the folder also
// holds analysis.toml), an analysis.toml file or a folder holding one. `toml` is the file to
// read, empty for a names.dat folder. False, said on `err` ("nosuch.toml: expected an
// analysis.toml or a folder, found no such file"), when it is none of them.
struct RunSource {
  std::filesystem::path toml;
};
bool findRunSource(const std::string& given, RunSource& source, std::ostream& err);

// What a folder without names.dat or analysis.toml needs, and how to start one from the
// examples where they are (installed, or in the source tree of a build).
void explainMissingNames(const std::string& folder, std::ostream& err);

// Writes `text` to `path` (relative to the current folder, as shells name files); a line on
// `err` when it cannot.
bool writeTextFile(const std::filesystem::path& path, const std::string& text, std::ostream& err);

// Appends the settlements of one `--settlement` value: a number or a comma-separated list of
// positive numbers. False (nothing appended) when the text is not such a list.
bool parseSettlements(const std::string& text, std::vector<double>& out);

// --settlement S on `command`, repeatable, each value checked by parseSettlements while parsing;
// `lists` receives the values as given.
void addSettlementOption(CLI::App& command, std::vector<std::string>& lists, const std::string& help);

// The settlements of all the --settlement values, in the order given.
std::vector<double> settlementsOf(const std::vector<std::string>& lists);

// --accept ID (repeatable): a plausibility rule whose warnings are not shown (docs/checks.md).
void addAcceptOption(CLI::App& command, std::vector<std::string>& ids);

// "<what> written to <path>", one line per output file.
void tellWritten(std::ostream& out, const std::string& what, const std::filesystem::path& path);

}  // namespace torva::cli

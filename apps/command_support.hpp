#pragma once
// What the subcommands share: the check of a run folder and the lines that tell the user what
// was written where.

#include <filesystem>
#include <iosfwd>
#include <string>

namespace torva::cli {

// Whether `folder` is a folder holding names.dat; when not, says so on `err` (with how to start
// one when only names.dat is missing).
bool isRunFolder(const std::string& folder, std::ostream& err);

// What a folder without names.dat needs, and how to start one.
void explainMissingNames(const std::string& folder, std::ostream& err);

// Writes `text` to `path` (relative to the current folder, as shells name files); a line on
// `err` when it cannot.
bool writeTextFile(const std::filesystem::path& path, const std::string& text, std::ostream& err);

// "<what> written to <path>", one line per output file.
void tellWritten(std::ostream& out, const std::string& what, const std::filesystem::path& path);

}  // namespace torva::cli

#pragma once
// File-system helpers of a run: names resolved against the run's folder, whole-file reads, and
// the test that two names lead to the same file.

#include <filesystem>
#include <string>

namespace torva {

// A file name of the run, resolved against the working folder (an absolute name stays as it is;
// the process's current folder is never changed).
std::filesystem::path resolveRunPath(const std::filesystem::path& folder, const std::string& name);

// Whether two names lead to the same file: the same existing file (links included), or the same
// place once the folders are resolved.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace torva

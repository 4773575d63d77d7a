#include "run/folder_list.hpp"

#include <map>
#include <system_error>

namespace torva {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBlanks = " \t\r\f\v";

std::string_view trimmed(std::string_view s) {
  const std::size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// The name that every way of naming one folder shares: links and ".." resolved where the folder
// exists, the plain normal form where it does not.
fs::path identity(const fs::path& folder) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(folder, ec);
  if (ec) p = fs::absolute(folder, ec).lexically_normal();
  std::string s = p.string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

}  // namespace

std::vector<fs::path> readFolderList(std::string_view text, const fs::path& base) {
  std::vector<fs::path> folders;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    const fs::path name{std::string(line)};
    folders.push_back(name.is_absolute() || base.empty() ? name : base / name);
  }
  return folders;
}

std::vector<std::string> sharedOutputs(const std::vector<std::vector<EntryOutput>>& outputs) {
  std::vector<std::string> refused(outputs.size());
  std::error_code ec;
  const fs::path here = fs::current_path(ec);
  std::map<fs::path, std::size_t> writer;   // file -> the first entry writing it
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (const EntryOutput& out : outputs[i]) {
      const fs::path file = (out.path.is_absolute() ? out.path : here / out.path).lexically_normal();
      const auto [at, inserted] = writer.emplace(file, i);
      if (!inserted && at->second != i && refused[i].empty()) {
        refused[i] = out.name + ": expected a file no other analysis of the batch writes, found the file of entry " +
                     std::to_string(at->second + 1) + " (the analysis is not run)";
      }
    }
  }
  return refused;
}

std::vector<fs::path> withoutRepeats(const std::vector<fs::path>& folders,
                                     std::vector<std::string>& repeats) {
  std::vector<fs::path> unique;
  std::map<fs::path, std::size_t> first;   // identity -> position in `folders`
  for (std::size_t i = 0; i < folders.size(); ++i) {
    const auto [at, inserted] = first.emplace(identity(folders[i]), i);
    if (inserted) {
      unique.push_back(folders[i]);
    } else {
      std::string line = "'";
      line += folders[i].string();
      line += "' (entry " + std::to_string(i + 1) + ") is the folder of entry ";
      line += std::to_string(at->second + 1) + "; it runs once";
      repeats.push_back(std::move(line));
    }
  }
  return unique;
}

}  // namespace torva

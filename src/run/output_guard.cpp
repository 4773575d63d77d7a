// SPDX-License-Identifier: Apache-2.0
#include "run/output_guard.hpp"

#include <sys/stat.h>

#include <system_error>

#include "input/data_file.hpp"

namespace torva {

namespace fs = std::filesystem;

std::string targetProblem(const std::string& name, const fs::path& path) {
  if (name.empty()) return "expected a file name, found none";
  if (name.find('\0') != std::string::npos) return "expected a file name without a NUL byte, found one";
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    // Nothing there yet; a name ending in a slash can only be a folder.
    return name.back() == '/' ? "expected a file, found the name of a folder" : "";
  }
  if (S_ISREG(st.st_mode) || S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return "";
  if (S_ISDIR(st.st_mode)) return "expected a file, found a folder";
  return std::string("expected a regular file, a character device or a FIFO, found ") +
         (S_ISBLK(st.st_mode) ? "a block device" : S_ISSOCK(st.st_mode) ? "a socket" : "a special file");
}

Existing existingOutput(const fs::path& path, std::string_view text) {
  std::error_code ec;
  const fs::file_status link = fs::symlink_status(path, ec);
  if (!fs::exists(link)) return Existing::kNothing;
  const fs::file_status st = fs::status(path, ec);
  if (fs::is_character_file(st) || fs::is_fifo(st)) return Existing::kNothing;
  if (!fs::is_regular_file(st)) return Existing::kOtherText;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return Existing::kOtherText;
  // An empty file loses nothing: what `torva convert DIR --output /dev/stdout > FILE` meets.
  if (size == 0 && !text.empty()) return Existing::kNothing;
  if (size != text.size()) return Existing::kOtherText;
  // Read within the bound of the text itself: a longer file is other text.
  const DataFileText held = readDataFile(path, "the file", text.size());
  return held.ok() && held.text == text ? Existing::kSameText : Existing::kOtherText;
}

InputError replacementRefusal(const fs::path& path) {
  std::error_code ec;
  const bool dangling = fs::is_symlink(path, ec) && !fs::exists(path, ec);
  return InputError{path.string(), 0, "",
                    dangling ? "expected a new file, found a link to no file (a file would be made where it leads)"
                             : "expected a new file or one holding the text written, found a file with other text "
                               "(it would be replaced)"};
}

void OutputGuard::remember(const FileIdentity& id, const std::string& name, const std::string& what) {
  byPlace_.emplace(id.place, Known{name, what});
  if (id.exists) byInode_.emplace(std::pair{id.device, id.inode}, Known{name, what});
}

void OutputGuard::reads(const fs::path& path, const std::string& name, const std::string& what) {
  remember(identify_(path), name, what);
}

std::optional<InputError> OutputGuard::writes(const fs::path& path, const std::string& name,
                                              const std::string& field, const std::string& what) {
  if (const std::string problem = targetProblem(name, path); !problem.empty()) {
    std::string shown = name;   // a message is one line of text: a NUL byte is shown as \0
    for (std::size_t at; (at = shown.find('\0')) != std::string::npos;) shown.replace(at, 1, "\\0");
    return InputError{shown, 0, field, problem};
  }
  const FileIdentity id = identify_(path);
  const Known* other = nullptr;
  if (const auto at = byPlace_.find(id.place); at != byPlace_.end()) other = &at->second;
  if (const auto at = byInode_.find(std::pair{id.device, id.inode}); !other && id.exists && at != byInode_.end())
    other = &at->second;
  if (other) {
    return InputError{name, 0, field,
                      "expected a file apart from " + other->what + " '" + other->name +
                          "', found the same file (it would be overwritten)"};
  }
  remember(id, name, what);
  return std::nullopt;
}

}  // namespace torva

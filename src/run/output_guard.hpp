// SPDX-License-Identifier: Apache-2.0
#pragma once
// The one guard every file TORVA writes goes through before anything is written: the report, the
// plot data file, the page, the PDF, the CSV tables, summaries, converted and imported files. A
// target is refused when its name is empty or holds a NUL byte, when it is a folder or a special
// file other than a character device or FIFO (those are written in place), when it is a file the
// run or batch reads, or when another output of the run or batch writes it. Files are compared
// by identity: the same existing file (device and inode, through links and hard links), or the
// same place once the folders are resolved ("..", links).
// A conversion also asks what a target holds already (existingOutput): it replaces no file whose
// text differs unless the user says so.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "input/input_error.hpp"
#include "run/files.hpp"

namespace torva {

// What stops `path` (named `name` in messages) from being written, without looking at other
// files: an empty name, a NUL byte, a folder, a special file other than a character device or a
// FIFO. Empty when it may be written.
std::string targetProblem(const std::string& name, const std::filesystem::path& path);

// What writing `text` to `path` would replace. kNothing: no file there, an empty file, or a
// character device or a FIFO (written in place, never replaced); kSameText: a file, or a link to one, holding exactly
// `text`; kOtherText: anything else, a file that cannot be read and a link to no file among them.
enum class Existing { kNothing, kSameText, kOtherText };
Existing existingOutput(const std::filesystem::path& path, std::string_view text);

// The refusal of `path` where existingOutput found other text.
InputError replacementRefusal(const std::filesystem::path& path);

class OutputGuard {
 public:
  // A file the run or batch reads: no output may replace it. `what` names it in messages
  // ("the data file", "the run-control file", "the list file").
  void reads(const std::filesystem::path& path, const std::string& name, const std::string& what = "the data file");

  // The refusal of an output, naming both files (field `field`), or none; an output accepted is
  // remembered, so that no later one writes it again. `what` names it in a later refusal
  // ("the report file").
  std::optional<InputError> writes(const std::filesystem::path& path, const std::string& name,
                                   const std::string& field, const std::string& what);

 private:
  struct Known {
    std::string name;
    std::string what;
  };
  void remember(const FileIdentity& id, const std::string& name, const std::string& what);

  FileIdentifier identify_;   // files of one folder share its resolution
  // Every file named so far, by place and by inode (a batch names millions): the first name kept.
  std::map<std::filesystem::path, Known> byPlace_;
  std::map<std::pair<std::uintmax_t, std::uintmax_t>, Known> byInode_;
};

}  // namespace torva

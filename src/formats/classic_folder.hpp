// SPDX-License-Identifier: Apache-2.0
#pragma once
// The classic files of an analysis folder (names.dat, the input data file, the CPT data file)
// read into, and written from, the values of analysis.toml.

#include <filesystem>
#include <vector>

#include "formats/analysis_toml.hpp"
#include "input/input_error.hpp"

namespace torva::formats {

// Reads names.dat of `folder` and the input and CPT data files it names. The CPT source of
// the result is the classic CPT data file by its name in names.dat. Throws InputError; a
// names.dat that stops before its eighth line (the console would be asked) is one.
TomlAnalysis readClassicFolder(const std::filesystem::path& folder);

// What writeClassicFolder did: each file in order (names.dat, the input, the CPT data file),
// `unchanged` when it held the very text already and was left as it was; or, with nothing
// written, the files that hold other text and were not to be replaced.
struct ClassicFile {
  std::filesystem::path path;
  bool unchanged = false;
};
struct ClassicWrite {
  std::vector<ClassicFile> files;
  std::vector<InputError> refused;
};

// Writes names.dat, the input data file and the CPT data file of `analysis` into `folder`
// (created when missing), each file whole or not at all. A file there already with other text
// is replaced only with `replace`. Throws InputError when two of them would be the same file,
// when one would replace a file in `keep` (the analysis.toml read, its CPT source), or when a
// file cannot be written.
ClassicWrite writeClassicFolder(const TomlAnalysis& analysis, const std::filesystem::path& folder,
                                const std::vector<std::filesystem::path>& keep, bool replace);

}  // namespace torva::formats

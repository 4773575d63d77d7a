// SPDX-License-Identifier: Apache-2.0
#include "installed_files.hpp"

#include <system_error>

namespace torva::cli {
namespace {

namespace fs = std::filesystem;

// `installed` (relative to the program's folder) when it holds `marker`, else the first folder
// above the program whose `inSource` holds it (a build tree inside the source tree), else
// `configured`.
fs::path besideProgram(const fs::path& installed, const fs::path& inSource, const fs::path& marker,
                       const fs::path& configured) {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return configured;
  const fs::path there = (exe.parent_path() / installed).lexically_normal();
  if (fs::exists(there / marker, ec)) return there;
  for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path())
    if (fs::exists(dir / inSource / marker, ec)) return dir / inSource;
  return configured;
}

}  // namespace

fs::path examplesFolder() {
  return besideProgram(TORVA_BIN_TO_EXAMPLES, "examples", "english-pipe/names.dat", TORVA_EXAMPLES_DIR);
}

fs::path documentsFolder(const fs::path& document) {
  return besideProgram(TORVA_BIN_TO_DOC, "docs", document, TORVA_DOC_DIR);
}

}  // namespace torva::cli

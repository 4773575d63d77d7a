// SPDX-License-Identifier: Apache-2.0
#pragma once
// Where the examples and documents of the running program are, so that a hint names a folder
// that is there: the copy installed beside the program (bin/../share/torva/examples,
// bin/../share/doc/torva), else that of the source tree it was built in, else where the
// configured prefix installs them.

#include <filesystem>

namespace torva::cli {

// The examples folder (english-pipe, README.md, ...).
std::filesystem::path examplesFolder();

// The folder of the documents (input.md, methods.md, ...): the first of the places above that
// holds `document`.
std::filesystem::path documentsFolder(const std::filesystem::path& document = "input.md");

}  // namespace torva::cli

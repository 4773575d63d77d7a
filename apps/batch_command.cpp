// SPDX-License-Identifier: Apache-2.0
// torva batch LIST: the analyses of the folders a list file names, on every core.

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

#include "analysis_batch.hpp"
#include "batch_options.hpp"
#include "command_support.hpp"
#include "commands.hpp"
#include "input/data_file.hpp"
#include "input/input_error.hpp"
#include "run/folder_list.hpp"
#include "torva/torva.hpp"

namespace torva::cli {
namespace {

struct BatchRequest {
  std::string list;
  BatchOptionValues options;
  bool allowPathsOutside = false;
  std::vector<std::string> accepted;   // --accept ID
};

int batchCommand(const BatchRequest& request, Console& console) {
  namespace fs = std::filesystem;
  const bool fromStdin = request.list == "-";
  BatchSettings settings = batchSettings(request.options);
  settings.allowPathsOutside = request.allowPathsOutside;
  settings.accepted = request.accepted;
  // An analysis as `torva run` takes it (an analysis.toml, or a folder) is a list of itself.
  std::error_code ec;
  if (!fromStdin && (fs::is_directory(request.list, ec) || fs::path(request.list).extension() == ".toml")) {
    if (refusedSource(request.list, console.err)) return kFailed;
    return runFolderBatch({fs::path(request.list)}, settings, console.out, console.err);
  }
  constexpr std::string_view kWhat = "a readable list of folders";
  DataFileText file = fromStdin ? readDataStream(console.in, kWhat, kMaxListBytes)
                                : readDataFile(request.list, kWhat, kMaxListBytes);
  if (!file.ok()) {
    console.err << "torva: " << request.list << ": "
                << (file.found ? file.problem
                               : "expected " + std::string(kWhat) + " (or an analysis.toml or a folder), found no such file")
                << '\n';
    return kFailed;
  }
  // Relative names resolve against the list file's folder.
  const fs::path base = fromStdin ? fs::path() : fs::path(request.list).parent_path();
  if (!fromStdin && !request.allowPathsOutside) {
    const std::vector<std::string> outside = namesOutsideList(file.text, request.list);
    for (const std::string& line : outside) console.err << "torva: " << line << '\n';
    if (!outside.empty()) return kFailed;
  }
  std::vector<fs::path> folders;
  try {
    folders = readFolderList(file.text, base, request.list);
  } catch (const InputError& e) {
    console.err << "torva: " << e.describe() << '\n';
    return kFailed;
  }
  return runFolderBatch(folders, settings, console.out, console.err,
                        fromStdin ? fs::path() : fs::path(request.list));
}

}  // namespace

void addBatchCommand(CLI::App& app, Console& console) {
  auto request = std::make_shared<BatchRequest>();
  CLI::App* batch = app.add_subcommand("batch", "Analyse every folder named in a list file");
  batch->add_option("LIST", request->list, "File of folder names, one per line (- for stdin), or one analysis")
      ->required()
      ->type_name("");
  addBatchOptions(*batch, request->options, true);
  addAcceptOption(*batch, request->accepted);
  batch->add_flag("--allow-paths-outside", request->allowPathsOutside,
                  "Allow names in LIST and in analysis.toml files that lead out of their folder");
  batch->footer(std::string(
      "LIST names one analysis per line: a folder holding names.dat or analysis.toml, or an\n"
      "analysis.toml; blank lines and lines starting with # are skipped. Relative names\n"
      "resolve against the folder of the list file (the current folder for -); names in a\n"
      "list file or an analysis.toml that lead out of its folder (absolute, or with ..) are\n"
      "refused unless --allow-paths-outside is given. A folder\n"
      "named twice runs once; an analysis whose report or plot data file an earlier one\n"
      "writes is not run (code 2).\n"
      "LIST may also be one analysis as 'torva run' takes it, an analysis.toml (a file\n"
      "ending in .toml) or a folder: the batch of that one analysis.\n") +
      kDesignOptionsHelp + kBatchOptionsHelp + kShardHelp + kBatchExitHelp);
  batch->callback([request, &console] { console.status = batchCommand(*request, console); });
}

}  // namespace torva::cli

// SPDX-License-Identifier: Apache-2.0
#include "formats/classic_folder.hpp"

#include <memory>
#include <string>
#include <system_error>

#include "input/data_file.hpp"
#include "input/run_control.hpp"
#include "model/context.hpp"
#include "run/files.hpp"
#include "run/names_file.hpp"
#include "run/output_file.hpp"
#include "run/output_guard.hpp"

namespace torva::formats {

namespace fs = std::filesystem;

TomlAnalysis readClassicFolder(const fs::path& folder) {
  const fs::path names = folder / "names.dat";
  auto ctx = std::make_unique<AnalysisContext>();   // the console stays unset: nothing is asked
  try {
    readRunControl(*ctx, names);
  } catch (const InputError& e) {
    if (e.file != "console") throw;
    throw InputError(names.string(), 0, "",
                     "expected eight lines naming the files of the analysis, found fewer");
  }
  TomlAnalysis a;
  a.files = ctx->files;
  const std::string inputText = readDataFileOrThrow(resolveRunPath(folder, a.files.inputPath),
                                                    a.files.inputPath, "", "an input data file");
  a.input = readInput(inputText, a.files.inputPath);
  const std::string cptText = readDataFileOrThrow(resolveRunPath(folder, a.files.cptPath),
                                                  a.files.cptPath, "", "a CPT data file");
  a.cpt = readCptProfile(cptText, a.files.cptPath);
  a.cptSource.file = a.files.cptPath;
  a.cptSource.format = CptFormat::kClassic;
  return a;
}

ClassicWrite writeClassicFolder(const TomlAnalysis& a, const fs::path& folder, const std::vector<fs::path>& keep,
                                bool replace) {
  const RunFiles& f = a.files;
  struct Output {
    fs::path path;
    std::string text;
  };
  std::vector<Output> outputs;
  // Lines 2 to 4 of names.dat are reserved: read and not used by a run.
  outputs.push_back({folder / "names.dat", namesFileText(f, {"written by torva convert", "", "0"})});
  outputs.push_back({resolveRunPath(folder, f.inputPath), writeInput(a.input)});
  outputs.push_back({resolveRunPath(folder, f.cptPath), writeCptProfile(a.cpt)});
  OutputGuard guard;
  for (const fs::path& k : keep) guard.reads(k, k.filename().string());
  for (const Output& o : outputs)
    if (const auto refused = guard.writes(o.path, o.path.string(), "", "the converted file")) throw *refused;
  // Every file is looked at before any is written: a refusal leaves the folder as it was.
  ClassicWrite result;
  for (const Output& o : outputs) {
    const Existing there = existingOutput(o.path, o.text);
    if (there == Existing::kOtherText && !replace) result.refused.push_back(replacementRefusal(o.path));
    result.files.push_back({o.path, there == Existing::kSameText});
  }
  if (!result.refused.empty()) {
    result.files.clear();
    return result;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  for (std::size_t k = 0; k < outputs.size(); ++k) {
    if (result.files[k].unchanged) continue;
    std::string error;
    if (!writeFileAtomically(outputs[k].path, outputs[k].text, error))
      throw InputError(outputs[k].path.string(), 0, "", "expected a file that can be written, found " + error);
  }
  return result;
}

}  // namespace torva::formats

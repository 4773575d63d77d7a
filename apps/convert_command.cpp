// SPDX-License-Identifier: Apache-2.0
// torva convert: a classic folder (names.dat, input and CPT data files) to analysis.toml, and
// analysis.toml back to the classic files.

#include <CLI/CLI.hpp>

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "command_support.hpp"
#include "commands.hpp"
#include "formats/analysis_file.hpp"
#include "formats/analysis_toml.hpp"
#include "formats/classic_folder.hpp"
#include "input/input_error.hpp"
#include "run/files.hpp"
#include "run/output_guard.hpp"
#include "torva/torva.hpp"

namespace torva::cli {
namespace {

namespace fs = std::filesystem;

struct ConvertRequest {
  std::string source;
  std::string to;   // --to DIR: analysis.toml to the classic files
  int toSchema = 0;                 // --to-schema: the schema of the analysis file written (1 or 2)
  std::string output;               // --output FILE: the analysis file written
  bool allowPathsOutside = false;   // names in analysis.toml may leave its folder
  bool force = false;               // a file there with other text is replaced
};

std::string analysisText(const formats::TomlAnalysis& analysis, int schema) {
  return schema == 2 ? formats::writeAnalysisToml2(analysis) : formats::writeAnalysisToml(analysis);
}

// Writes the analysis file that `make` gives; `make` refuses with an InputError, or with no
// text once it has said why. A file there already is left as it is when it holds the same text,
// and replaced only with `force` when it holds other text.
template <typename Make>
int writeAnalysisFile(const fs::path& target, bool force, Console& console, Make make) {
  std::optional<std::string> text;
  try {
    text = make();
  } catch (const InputError& e) {
    console.err << e.describe() << '\n';
    return kFailed;
  }
  if (!text) return kFailed;
  const Existing there = existingOutput(target, *text);
  if (there == Existing::kSameText) {
    console.out << "Analysis already in " << target.string() << " (the same text, left as it was)\n";
    return 0;
  }
  if (there == Existing::kOtherText && !force) {
    console.err << replacementRefusal(target).describe() << '\n'
                << "torva convert: --output FILE writes the analysis file to a new file; --force replaces "
                << target.string() << '\n';
    return kFailed;
  }
  if (!writeTextFile(target, *text, console.err)) return kFailed;
  tellWritten(console.out, "Analysis", target);
  return 0;
}

// An analysis.toml given without --to: the user wants the other way, so say how, in place of
// the help on starting a names.dat.
bool explainedAnalysisFile(const fs::path& given, std::ostream& err) {
  const fs::path toml = formats::analysisFileOf(given);
  if (toml.empty()) return false;
  if (toml == given) err << "torva: '" << given.string() << "' is a file, not a folder of names.dat\n";
  else err << "torva: no names.dat in '" << given.string() << "', only " << formats::kAnalysisFileName << "\n";
  err << "An analysis.toml is converted to names.dat, the input and the CPT data file with --to:\n"
      << "  torva convert " << given.string() << " --to DIR\n"
      << "and to schema 2 with --to-schema 2:\n"
      << "  torva convert " << given.string() << " --to-schema 2\n";
  return true;
}

int toToml(const fs::path& folder, int schema, const std::string& output, bool force, Console& console) {
  if (explainedAnalysisFile(folder, console.err) || !isRunFolder(folder.string(), console.err))
    return kFailed;
  const fs::path target = output.empty() ? folder / formats::kAnalysisFileName : fs::path(output);
  return writeAnalysisFile(target, force, console, [&]() -> std::optional<std::string> {
    const formats::TomlAnalysis analysis = formats::readClassicFolder(folder);
    // analysis.toml may replace none of the files it is made from.
    OutputGuard guard;
    guard.reads(folder / "names.dat", "names.dat", "the run-control file");
    guard.reads(resolveRunPath(folder, analysis.files.inputPath), analysis.files.inputPath);
    guard.reads(resolveRunPath(folder, analysis.files.cptPath), analysis.files.cptPath);
    if (const auto refused = guard.writes(target, target.string(), "", "the analysis file")) throw *refused;
    return analysisText(analysis, schema);
  });
}

// An analysis file rewritten in another schema, beside it: the analysis it holds is the same, the
// file read is never replaced.
int toSchema(const fs::path& source, int schema, const std::string& output, bool allowPathsOutside, bool force,
             Console& console) {
  std::error_code ec;
  const fs::path toml = fs::is_directory(source, ec) ? source / formats::kAnalysisFileName : source;
  fs::path target = output;
  if (target.empty()) target = toml.parent_path() / (toml.stem().string() + "-schema" + std::to_string(schema) + ".toml");
  return writeAnalysisFile(target, force, console, [&]() -> std::optional<std::string> {
    const formats::AnalysisFile f = formats::readAnalysisFile(toml, allowPathsOutside);
    if (!f.problems.empty()) {
      for (const Problem& p : f.problems) console.err << p.describe() << '\n';
      return std::nullopt;
    }
    OutputGuard guard;
    for (const fs::path& read : f.read) guard.reads(read, read.filename().string());
    if (const auto refused = guard.writes(target, target.string(), "", "the analysis file")) throw *refused;
    return analysisText(f.analysis, schema);
  });
}

int toClassic(const fs::path& source, const fs::path& to, bool allowPathsOutside, bool force, Console& console) {
  std::error_code ec;
  const fs::path toml =
      fs::is_directory(source, ec) ? source / formats::kAnalysisFileName : source;
  try {
    const formats::AnalysisFile f = formats::readAnalysisFile(toml, allowPathsOutside);
    if (!f.problems.empty()) {
      for (const Problem& p : f.problems) console.err << p.describe() << '\n';
      return kFailed;
    }
    const formats::ClassicWrite write = formats::writeClassicFolder(f.analysis, to, f.read, force);
    if (!write.refused.empty()) {
      for (const InputError& e : write.refused) console.err << e.describe() << '\n';
      console.err << "torva convert: --to a new folder writes the classic files there; --force replaces "
                  << (write.refused.size() == 1 ? "this file" : "these files") << '\n';
      return kFailed;
    }
    for (const formats::ClassicFile& file : write.files) {
      const std::string what = file.path.filename() == "names.dat" ? "Run control" : "Data";
      if (file.unchanged) console.out << what << " already in " << file.path.string() << " (the same text, left as it was)\n";
      else tellWritten(console.out, what, file.path);
    }
    // The classic files have no place for these: said, so that a run of them is not taken for
    // the same check.
    if (f.analysis.design != DesignActions{})
      console.err << "torva: note: [design] is not kept in the classic files; give it to torva run with "
                     "--design-load, --safety-factor, --design-basis and --design-method\n";
    if (!f.analysis.acceptedWarnings.empty())
      console.err << "torva: note: [check] accept is not kept in the classic files; give it to torva run "
                     "with --accept\n";
  } catch (const InputError& e) {
    console.err << e.describe() << '\n';
    return kFailed;
  }
  return 0;
}

}  // namespace

void addConvertCommand(CLI::App& app, Console& console) {
  auto request = std::make_shared<ConvertRequest>();
  CLI::App* cmd = app.add_subcommand(
      "convert", "Write analysis.toml from a classic folder, or the classic files from analysis.toml");
  cmd->add_option("SOURCE", request->source,
                  "A folder of names.dat, or (with --to or --to-schema) analysis.toml or its folder")
      ->required()
      ->type_name("");
  cmd->add_option("--to", request->to, "Write names.dat, the input and the CPT data file here")
      ->type_name("DIR");
  cmd->add_option("--to-schema", request->toSchema,
                  "Write the analysis file in this schema: 2 (codes by name, [[layer]] tables) or 1")
      ->check(CLI::IsMember({1, 2}))
      ->type_name("N");
  cmd->add_option("--output", request->output, "Write the analysis file here (not with --to)")->type_name("FILE");
  cmd->add_flag("--allow-paths-outside", request->allowPathsOutside,
                "Allow names in analysis.toml that lead out of its folder (absolute, or with ..)");
  cmd->add_flag("--force", request->force,
                "Replace a file there that holds other text (never a file the conversion reads)");
  cmd->footer(
      "torva convert DIR               DIR/analysis.toml from DIR/names.dat and the files it names\n"
      "torva convert FILE --to DIR     names.dat, the input data file and the CPT data file of\n"
      "                                analysis.toml FILE in DIR, with the names of its [files]\n"
      "torva convert DIR --to-schema 2 DIR/analysis.toml in schema 2 (docs/input.md)\n"
      "torva convert FILE --to-schema 2\n"
      "                                FILE (schema 1) rewritten in schema 2 beside it, as\n"
      "                                FILE-schema2.toml (or --output)\n"
      "No file is replaced that holds other text: a file there with the very text written is\n"
      "left as it is; another is refused (status 2) unless --force is given. --output FILE or\n"
      "a new folder for --to writes elsewhere. No conversion writes over a file it reads.\n"
      "Both ways are exact: a run of either gives the same report and plot files. Lines 2 to 4\n"
      "of names.dat, which a run does not read, are not kept.\n"
      TORVA_DOC_DIR "/input.md describes every key of analysis.toml.\n"
      "\n"
      "Exit status: 0 written (or there already); 2 a file cannot be read or written, or one\n"
      "there holds other text (file:line: field: message on stderr); 64 usage error.");
  cmd->callback([request, &console] {
    if (!request->to.empty() && (request->toSchema != 0 || !request->output.empty())) {
      console.err << "torva convert: --to writes the classic files; --to-schema and --output an analysis file\n";
      console.status = kUsageError;
      return;
    }
    if (refusedSource(request->source, console.err)) {
      console.status = kFailed;
      return;
    }
    if (!request->to.empty()) {
      console.status = toClassic(request->source, request->to, request->allowPathsOutside, request->force, console);
      return;
    }
    const int schema = request->toSchema == 0 ? 1 : request->toSchema;
    console.status = !formats::analysisFileOf(request->source).empty() && request->toSchema != 0
                         ? toSchema(request->source, schema, request->output, request->allowPathsOutside,
                                    request->force, console)
                         : toToml(request->source, schema, request->output, request->force, console);
  });
}

}  // namespace torva::cli

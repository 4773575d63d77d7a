// SPDX-License-Identifier: Apache-2.0
#include "batch_options.hpp"

#include <CLI/CLI.hpp>

#include <iostream>

#include "command_support.hpp"
#include "progress_bar.hpp"
#include "run/shard.hpp"

namespace torva::cli {

const char* const kBatchOptionsHelp =
    "--jobs: the analyses run on N threads of this process (default: the number of\n"
    "cores); each writes the files a single run writes. Failures are named on stderr as\n"
    "they happen, and a note there says how many gave plausibility warnings (--accept ID;\n"
    "the rules: " TORVA_DOC_DIR "/checks.md); the last line counts the\n"
    "analyses completed, stopped and failed.\n"
    "A progress line (done/total, rate, time left) is drawn when stderr is a terminal.\n"
    "--summary: one CSV row per analysis and computed method, in list order: folder,\n"
    "title, input_units (English or SI: the units the analysis is written in), then the\n"
    "columns of summary.csv by the same names, units in the name: design_method, method,\n"
    "load_transfer_method, penetration_ft or _m, skin_friction_kip or _kN, end_bearing_...,\n"
    "end_bearing_kind (end_bearing, or self_weight in tension), ultimate_capacity_... at the\n"
    "tip, capacity_basis (factored when LRFD factors apply), with design actions\n"
    "design_action_..., safety_factor, required_penetration_..., utilisation,\n"
    "design_status, design_note, design_penetration_... and design_penetration_method,\n"
    "completion_code, warnings (the ids of the plausibility warnings),\n"
    "then head_load_at_S<in or mm>_<kip or kN> per --settlement S (filled for the method for\n"
    "unit load transfers). The table is in the units of the first analysis that can be\n"
    "read (of the study's analysis for a sweep); an analysis in the other unit system is\n"
    "converted (ft = 0.3048 m, kip = 4.4482216152605 kN, in = 25.4 mm) and its head loads\n"
    "are read at S in the table's unit. An analysis without results has one row with its\n"
    "code. The file is replaced whole when all analyses are done.\n";

const char* const kShardHelp =
    "--shard I/N: only the I-th of N contiguous parts of the list (1 <= I <= N); the\n"
    "summaries of 1/N ... N/N, joined in that order without their repeated header, are\n"
    "the summary of the whole list.\n";

const char* const kBatchExitHelp =
    "Exit status: 0 when every analysis completed; 1 when some stopped early and none\n"
    "failed; 2 when one failed or the summary could not be written; 64 usage error.";

void addBatchOptions(CLI::App& command, BatchOptionValues& values, bool withShard) {
  command.add_option("--jobs,-j", values.jobs, "Analyses at once (default: the number of cores)")
      ->type_name("N")
      ->check(CLI::Range(1u, 4096u).description(""));
  values.summaryOption = command.add_option("--summary", values.summaryPath, "Write the summary table (CSV) to FILE")
      ->type_name("FILE");
  addSettlementOption(command, values.settlementLists, "Head load at settlement S in the summary");
  addDesignOptions(command, values.design);
  if (withShard) {
    command.add_option("--shard", values.shard, "Run only part I of N of the list")
        ->type_name("I/N")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
              std::string error;
              return parseShard(text, error) ? "" : error;
            },
            ""));
  }
}

BatchSettings batchSettings(const BatchOptionValues& values) {
  BatchSettings settings;
  settings.jobs = values.jobs;
  settings.summaryPath = values.summaryPath;
  settings.summaryGiven = values.summaryOption && values.summaryOption->count() > 0;
  settings.settlements = settlementsOf(values.settlementLists);
  settings.design = designActionsOf(values.design);
  std::string error;
  if (const auto shard = parseShard(values.shard, error)) settings.shard = *shard;   // checked while parsing
  // Straight to the terminal: the line is drawn with a carriage return and an erase sequence.
  settings.progress = stderrIsTerminal() ? &std::cerr : nullptr;
  return settings;
}

}  // namespace torva::cli

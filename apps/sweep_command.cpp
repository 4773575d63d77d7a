// SPDX-License-Identifier: Apache-2.0
// torva sweep DIR --set FIELD=VALUES ...: a parameter study of the analysis of DIR.

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

#include "batch_options.hpp"
#include "command_support.hpp"
#include "commands.hpp"
#include "parameter_study.hpp"
#include "torva/torva.hpp"

namespace torva::cli {

void addSweepCommand(CLI::App& app, Console& console) {
  struct Given {
    SweepRequest study;
    BatchOptionValues batch;
    std::vector<std::string> accepted;   // --accept ID
  };
  auto given = std::make_shared<Given>();
  CLI::App* sweep = app.add_subcommand("sweep", "Run the analysis of DIR over products of field values");
  sweep->add_option("DIR", given->study.folder, "The analysis varied: an analysis.toml, or a folder")
      ->required()
      ->type_name("");
  sweep->add_option("--set", given->study.sets, "Values of one input field (repeat for a product)")
      ->type_name("FIELD=VALUES")
      ->allow_extra_args(false);
  sweep->add_option("--zip", given->study.zips, "Values of several fields that move together")
      ->type_name("FIELD=VALUES ...")
      ->expected(1, -1);
  sweep->add_option("--keep", given->study.keepFolder, "Write each case as a run folder under OUT")
      ->type_name("OUT");
  sweep->add_flag("--allow-paths-outside", given->study.allowPathsOutside,
                  "Allow names in analysis.toml that lead out of its folder");
  addBatchOptions(*sweep, given->batch, true);
  addAcceptOption(*sweep, given->accepted);
  sweep->footer(std::string(
      "DIR is read as 'torva run' reads it: an analysis.toml, a folder holding one (and no\n"
      "names.dat), or a folder of names.dat.\n"
      "Each --set names one field and a comma-separated list of its values. On an\n"
      "analysis.toml the field is a key as the file writes it, a dotted path into its tables\n"
      "(pile.totalLength, soil[2].frictionAngle, methods.methodOn[3], titles.title; for a\n"
      "schema 2 file pile.length, layer[2].frictionAngle, layer[2].frictionAngle.top); the\n"
      "values are in the file's units and each case is the file with its values set, read as\n"
      "'torva run' reads it, so a key the file's reader does not know is an error naming it.\n"
      "On a names.dat folder the field is one of the input data file by its dotted name\n"
      "(pile.outsideDiameter, pile.totalLength, soil[2].frictionAngle, load.loadingType\n"
      "...), the values in that file's units. Lists count from 0 in both: soil[2] is the\n"
      "third. An item START:STOP:STEP is a range: START + k*STEP for k = 0, 1, ...\n"
      "while it does not pass STOP by more than 1e-9 steps, so 40:80:5 ends at 80; values\n"
      "print with the most decimals written in START, STOP and STEP (0:1:0.25 gives 0.00\n"
      "0.25 ... 1.00).\n"
      "--zip FIELD=VALUES FIELD=VALUES ...: fields that move together, their lists of one\n"
      "length (--zip pile.outsideDiameter=24,30 pile.insideDiameter=23,29 is two cases);\n"
      "give DIR before it, or end it with --. Repeat --zip for more groups.\n"
      "The cases are the product of each --set and each --zip group, in that order, the\n"
      "first slowest, numbered case-1 ... case-N (zero-padded), and run in memory. An unknown\n"
      "field, a value the field cannot hold, or a case outside the data model stops the\n"
      "study with status 2 before anything runs.\n"
      "--keep OUT: each case as a folder OUT/case-N that 'torva run' runs again: its\n"
      "analysis.toml (with its CPT source), or names.dat and the data files; the report and\n"
      "the plot data file.\n"
      "The summary has a column for each field after the folder (the case's name); its\n"
      "values and column names are in the units of DIR.\n") +
      kDesignOptionsHelp + kBatchOptionsHelp + kShardHelp + kBatchExitHelp);
  sweep->callback([given, &console] {
    RunSource source;   // read as torva run reads it, and refused in its words
    if (!findRunSource(given->study.folder, source, console.err)) {
      console.status = kFailed;
      return;
    }
    BatchSettings settings = batchSettings(given->batch);
    settings.accepted = given->accepted;
    console.status = runSweep(given->study, settings, console.out, console.err);
  });
}

}  // namespace torva::cli

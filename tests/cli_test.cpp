// SPDX-License-Identifier: Apache-2.0
// The command-line tool: run, help, version and usage errors.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_fixture.hpp"
#include "formats/csv_export.hpp"
#include "run_fixture.hpp"
#include "torva/torva.hpp"

namespace torva {
namespace {

using testing::TempFolder;
using testing::CliOutcome;
using testing::runCli;
using testing::shellQuoted;
using testing::withoutDateLine;

TEST(CliTool, HelpOfTheToolAndOfEachCommand) {
  struct Case {
    const char* args;
    const char* usage;   // the help's second line
    std::vector<const char*> words;
  };
  const std::vector<const char*> tool = {"run", "check", "--version", "names.dat", "Exit status"};
  const std::vector<const char*> run = {"--html FILE", "--csv FOLDER", "capacity.csv",
                                        "tip_curve.csv", "relative to DIR", "Exit status"};
  for (const Case& c : {Case{"--help", "Usage: torva [OPTIONS] SUBCOMMAND", tool},
                        Case{"-h", "Usage: torva [OPTIONS] SUBCOMMAND", tool},
                        Case{"help", "Usage: torva [OPTIONS] SUBCOMMAND", tool},
                        Case{"run --help", "Usage: torva run [OPTIONS] [DIR...]", run},
                        Case{"run . -h", "Usage: torva run [OPTIONS] [DIR...]", run},
                        Case{"check --help", "Usage: torva check [OPTIONS] [DIR]",
                             {"file:line: field: expected", "Exit status"}}}) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.exitCode, 0) << c.args;
    EXPECT_EQ(o.err, "") << c.args;
    const std::size_t second = o.out.find('\n') + 1;
    EXPECT_EQ(o.out.substr(second, o.out.find('\n', second) - second), c.usage) << c.args;
    for (const char* word : c.words) EXPECT_NE(o.out.find(word), std::string::npos) << c.args << ": " << word;
  }
  const CliOutcome v = runCli("--version");
  EXPECT_EQ(v.exitCode, 0);
  EXPECT_EQ(v.out, std::string("torva ") + versionString() + "\n");
}

// One line on stderr naming the problem and the help to read; nothing on stdout.
TEST(CliTool, UsageErrorsAreOneLineAndExit64) {
  struct Case {
    const char* args;
    const char* err;
  };
  const char* kBadSettlement =
      "torva: --settlement: expected positive numbers (in / mm) separated by commas "
      "(see 'torva run --help')\n";
  for (const Case& c : {
           Case{"", "torva: a command is required (see 'torva --help')\n"},
           Case{"--frobnicate", "torva: unknown option '--frobnicate' (see 'torva --help')\n"},
           Case{"launch", "torva: unknown command 'launch' (see 'torva --help')\n"},
           Case{"run --frobnicate",
                "torva: the following argument was not expected: --frobnicate (see 'torva run --help')\n"},
           Case{"run a b --html x",
                "torva: --html, --pdf, --paper, --csv and --springs take a single DIR without --jobs and --summary (see 'torva run --help')\n"},
           Case{"run a b --paper a4",
                "torva: --html, --pdf, --paper, --csv and --springs take a single DIR without --jobs and --summary (see 'torva run --help')\n"},
           Case{"run --paper a3", "torva: --paper: a3 not in {a4,letter} (see 'torva run --help')\n"},
           Case{"run --paper", "torva: --paper: 1 required a4|letter missing (see 'torva run --help')\n"},
           Case{"run --html", "torva: --html: 1 required FILE missing (see 'torva run --help')\n"},
           Case{"run --settlement",
                "torva: --settlement: 1 required S missing (see 'torva run --help')\n"},
           Case{"run --settlement 0", kBadSettlement},
           Case{"run --settlement -1", kBadSettlement},
           Case{"run --settlement 1,,2", kBadSettlement},
           Case{"run --settlement 2mm", kBadSettlement},
           Case{"run --settlement nan", kBadSettlement},
           Case{"check a b",
                "torva: the following argument was not expected: b (see 'torva check --help')\n"},
       }) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.exitCode, 64) << c.args;
    EXPECT_EQ(o.out, "") << c.args;
    EXPECT_EQ(o.err, c.err) << c.args;
  }
}

// An empty folder: the hint names analysis.toml and names.dat, and the example and documents
// where they are: in the source tree for the tool of the build, beside the program once
// installed (bin/../share/torva/examples, bin/../share/doc/torva).
TEST(CliTool, RunWithoutNamesFileSaysHowToStart) {
  namespace fs = std::filesystem;
  TempFolder dir, prefix;
  fs::create_directories(prefix / "bin");
  fs::copy_file(TORVA_CLI_PATH, prefix / "bin/torva");
  fs::create_directories(prefix / "share/torva/examples/english-pipe");
  fs::create_directories(prefix / "share/doc/torva");
  for (const char* name : {"names.dat", "analysis-schema2.toml"})
    fs::copy_file(fs::path(TORVA_SOURCE_DIR) / "examples/english-pipe" / name,
                  prefix / "share/torva/examples/english-pipe" / name);
  fs::copy_file(fs::path(TORVA_SOURCE_DIR) / "examples/README.md", prefix / "share/torva/examples/README.md");
  fs::copy_file(fs::path(TORVA_SOURCE_DIR) / "docs/input.md", prefix / "share/doc/torva/input.md");
  struct Case {
    fs::path tool;
    fs::path examples;
    fs::path docs;
  };
  for (const Case& c : {Case{TORVA_CLI_PATH, fs::path(TORVA_SOURCE_DIR) / "examples", fs::path(TORVA_SOURCE_DIR) / "docs"},
                        Case{prefix / "bin/torva", prefix / "share/torva/examples", prefix / "share/doc/torva"}}) {
    SCOPED_TRACE(c.tool.string());
    for (const std::string& command : std::vector<std::string>{"run", "check", "convert", "sweep"}) {
      const std::string extra = command == "sweep" ? " --set pile.totalLength=50" : "";
      const CliOutcome o = testing::runShell(shellQuoted(c.tool) + " " + command + " " + shellQuoted(dir.path()) + extra);
      EXPECT_EQ(o.exitCode, 2) << command;
      const std::string ex = c.examples.string();
      EXPECT_EQ(o.err, "torva: no names.dat or analysis.toml in '" + dir.path().string() + "'\n"
                       "A run reads an analysis.toml (the analysis in named keys) or, in a folder, names.dat:\n"
                       "eight lines naming the files of the analysis:\n"
                       "  1 version text          5 input data file\n"
                       "  2 reserved text         6 report file (written)\n"
                       "  3 reserved text         7 plot data file (written)\n"
                       "  4 a number (reserved)   8 CPT data file\n"
                       "To start, copy an example: cp -r " + ex + "/english-pipe my-pile\n"
                       "edit my-pile/analysis-schema2.toml, check it: torva check my-pile/analysis-schema2.toml\n"
                       "and run it: torva run my-pile/analysis-schema2.toml --html my-pile/charts.html\n"
                       "(the folder itself runs from its names.dat and input data file: torva run my-pile).\n" +
                       (c.docs / "input.md").string() + " describes every key of analysis.toml;\n" +
                       ex + "/README.md walks through one analysis record by record.\n") << command;
      EXPECT_EQ(dir.fileCount(), 0);
    }
    // What the hint names is there.
    EXPECT_TRUE(fs::is_regular_file(c.examples / "english-pipe/analysis-schema2.toml"));
    EXPECT_TRUE(fs::is_regular_file(c.examples / "README.md"));
  }
}

// A name that is neither an analysis.toml nor a folder is refused by every command that takes
// one, saying what it found; nothing is read as TOML that is not named so.
TEST(CliTool, ANameThatIsNoAnalysisNorFolderIsSaidForWhatItIs) {
  TempFolder t;
  t.copyExample("english-pipe", "a");
  t.write("notes.txt", "hello world\n");
  ASSERT_EQ(std::system(("ln -s nowhere.toml " + shellQuoted(t / "dangling.toml")).c_str()), 0);
  struct Case {
    std::string given;
    std::string found;
  };
  const Case cases[] = {
      {(t / "nosuch.toml").string(), "no such file"},
      {(t / "nosuch").string(), "no such file"},
      {(t / "dangling.toml").string(), "a link to no file"},
      {(t / "a/names.dat").string(), "names.dat (name the folder that holds it)"},
      {"/dev/null", "a device"},
  };
  for (const Case& c : cases) {
    for (const std::string& command : std::vector<std::string>{"run", "check", "sweep", "convert", "convert --to-schema 2", "batch"}) {
      if (command == "batch" && c.given.find(".toml") == std::string::npos) continue;   // a list file
      const std::string extra = command == "sweep" ? " --set pile.totalLength=50" : "";
      const CliOutcome o = runCli(command + " " + shellQuoted(c.given) + extra);
      EXPECT_EQ(o.exitCode, 2) << command << " " << c.given;
      EXPECT_EQ(o.err, "torva: " + c.given + ": expected an analysis.toml or a folder, found " + c.found + "\n")
          << command << " " << c.given;
      EXPECT_EQ(o.out, "") << command << " " << c.given;
    }
  }
  // A file of any other name is read as an analysis file, as it always was: its TOML is judged.
  const CliOutcome notes = runCli("check " + shellQuoted(t / "notes.txt"));
  EXPECT_EQ(notes.exitCode, 2);
  EXPECT_NE(notes.err.find("notes.txt:1: expected TOML, found an error"), std::string::npos) << notes.err;
  // batch takes a list file too, and says so when there is none.
  const CliOutcome o = runCli("batch " + shellQuoted(t / "nosuch"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, "torva: " + (t / "nosuch").string() +
                       ": expected a readable list of folders (or an analysis.toml or a folder), found no such file\n");
}

TEST(CliTool, RunDoesWhatTheEntryPointDoes) {
  TempFolder viaCli, viaApi;
  viaCli.copyExample("english-pipe");
  viaApi.copyExample("english-pipe");
  const CliOutcome o = runCli("run " + shellQuoted(viaCli.path()));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("COMPUTATION IS PROCEEDING"), std::string::npos);
  RunOptions options;
  options.workingFolder = viaApi.path();
  ASSERT_EQ(runFromNamesFile(options), 0);
  EXPECT_EQ(withoutDateLine(viaCli.read("pipe24.out")), withoutDateLine(viaApi.read("pipe24.out")));
  EXPECT_EQ(viaCli.read("pipe24.plt"), viaApi.read("pipe24.plt"));
}

TEST(CliTool, ExitCodeIsTheCompletionCode) {
  TempFolder dir;
  dir.copyExample("english-pipe");
  std::string input = dir.read("pipe24.inp");
  input.replace(input.find("1 5 10 0"), 8, "1 5.5 10 0");
  dir.write("pipe24.inp", input);
  const CliOutcome o = runCli("run " + shellQuoted(dir.path()));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, "pipe24.inp:4: printInterval: expected an integer, found '5.5'\n");

  // The console fallback reads the names from standard input.
  TempFolder fallback;
  fallback.copyExample("si-pipe");
  fallback.write("names.dat", "0.1.0\nx\ny\n1\n");
  fallback.write("answers", "pipe610.inp\nasked.out\nasked.plt\n");
  const CliOutcome f = runCli("run " + shellQuoted(fallback.path()), shellQuoted(fallback / "answers"));
  EXPECT_EQ(f.exitCode, 0) << f.err;
  EXPECT_NE(f.out.find("       ENTER A FILE NAME FOR YOUR OUTPUT FILE.\n ENTER >\n"), std::string::npos);
  EXPECT_TRUE(fallback.has("asked.out"));
}

// --html and --csv may not land on a file of the run: exit 2 before anything is written.
TEST(CliTool, PageOrTableOverAFileOfTheRunIsRefused) {
  struct Case {
    const char* option;
    const char* target;   // in the run's folder
    const char* clash;    // the file it would overwrite
  };
  for (const Case& c : {Case{"--html", "pipe24.inp", "pipe24.inp"}, Case{"--html", "names.dat", "names.dat"},
                        Case{"--csv", "", "capacity.csv"}}) {
    TempFolder dir;
    dir.copyExample("english-pipe");
    // For --csv the plot data file is one of the tables.
    if (std::string(c.option) == "--csv")
      dir.write("names.dat", "0.1.0\nx\ny\n1\npipe24.inp\npipe24.out\ncapacity.csv\npipe24.cpt\n");
    const std::string before = dir.read(c.clash);
    const int files = dir.fileCount();
    const CliOutcome o = runCli("run " + shellQuoted(dir.path()) + " " + c.option + " " + shellQuoted(dir / c.target));
    EXPECT_EQ(o.exitCode, 2) << c.option << " " << c.target;
    EXPECT_NE(o.err.find("found the same file (it would be overwritten)"), std::string::npos) << o.err;
    EXPECT_EQ(dir.read(c.clash), before);
    EXPECT_EQ(dir.fileCount(), files);
  }
}

// After the console lines of the run, one line per file written; both forms of an option value.
TEST(CliTool, RunTellsWhereEachFileWasWritten) {
  TempFolder dir;
  dir.copyExample("english-pipe");
  const CliOutcome o = runCli("run " + shellQuoted(dir.path()) + " --html=" + shellQuoted(dir / "a.html") +
                        " --csv " + shellQuoted(dir / "tables"));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  std::string expected = "Report written to " + (dir / "pipe24.out").string() + "\n" +
                         "Plot data written to " + (dir / "pipe24.plt").string() + "\n" +
                         "Charts written to " + (dir / "a.html").string() + "\n";
  for (const char* name : formats::kCsvFileNames) {
    expected += "Table written to " + (dir / "tables" / name).string() + "\n";
    EXPECT_TRUE(dir.has(std::string("tables/") + name)) << name;
  }
  ASSERT_GE(o.out.size(), expected.size());
  EXPECT_EQ(o.out.substr(o.out.size() - expected.size()), expected);
  EXPECT_TRUE(dir.has("a.html"));

  const CliOutcome spaced = runCli("run " + shellQuoted(dir.path()) + " --html " + shellQuoted(dir / "b.html"));
  EXPECT_EQ(spaced.exitCode, 0) << spaced.err;
  EXPECT_EQ(dir.read("b.html"), dir.read("a.html"));
}

// A run that stops early says why on stderr, as the report does, and still names its files.
TEST(CliTool, StoppedEarlyRunSaysWhyOnStandardError) {
  TempFolder dir;
  dir.copyExample("english-pipe");
  std::string input = dir.read("pipe24.inp");
  input.replace(input.find("80.0 0.0\n"), 9, "63.0 0.0\n");   // soil ends above tip + 2 D
  dir.write("pipe24.inp", input);
  const CliOutcome o = runCli("run " + shellQuoted(dir.path()));
  EXPECT_EQ(o.exitCode, 1);
  const std::string why = "torva: the analysis stopped early: COMPUTATION DOES NOT PROCEED "
                          "BECAUSE THE DEEPEST SOIL PROFILE";
  EXPECT_EQ(o.err.substr(0, why.size()), why);
  EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;   // one line
  EXPECT_NE(o.err.find("64.00 FT."), std::string::npos) << o.err;
  EXPECT_NE(o.out.find("Report written to " + (dir / "pipe24.out").string() + "\n"), std::string::npos);
  EXPECT_NE(dir.read("pipe24.out").find("COMPUTATION DOES NOT PROCEED BECAUSE THE DEEPEST"),
            std::string::npos);
}

TEST(CliTool, SettlementsGoToSummaryCsv) {
  TempFolder dir;
  dir.copyExample("si-pipe");
  std::string args = "run " + shellQuoted(dir.path());
  args += " --csv " + shellQuoted(dir / "tables");
  args += " --settlement 5,10 --settlement 2.5";
  const CliOutcome o = runCli(args);
  ASSERT_EQ(o.exitCode, 0) << o.err;
  const std::string summary = dir.read("tables/summary.csv");
  const std::string header = summary.substr(0, summary.find('\n'));
  EXPECT_NE(header.find(",head_load_at_5mm_kN,head_load_at_10mm_kN,head_load_at_2.5mm_kN"),
            std::string::npos) << header;
}

}  // namespace
}  // namespace torva

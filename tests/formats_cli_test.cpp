// SPDX-License-Identifier: Apache-2.0
// The commands of the file formats: import-cpt, convert, and run and check of analysis.toml.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cli_fixture.hpp"
#include "input/input_rules.hpp"
#include "torva/input.hpp"

namespace torva {
namespace {

using testing::CliOutcome;
using testing::runCli;
using testing::runShell;
using testing::shellQuoted;
using testing::TempFolder;
using testing::withoutDateLine;

std::filesystem::path cptSample(const std::string& name) {
  return std::filesystem::path(TORVA_SOURCE_DIR) / "tests" / "data" / "cpt" / name;
}

TEST(ImportCptCommand, WritesTheClassicFileOfTheChosenLocation) {
  TempFolder t;
  const CliOutcome o = runCli("import-cpt " + shellQuoted(cptSample("site-si.ags")) +
                              " --location CPT02 --units si -o " + shellQuoted(t / "cpt02.cpt"));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(t.read("cpt02.cpt"), "0 3\n0 0\n0.25 850\n0.5 1100\n");
  // The account printed is the one written beside the CPT data file.
  const std::string account = t.read("cpt02.cpt.txt");
  EXPECT_EQ(account.substr(0, account.find('\n')),
            "Imported " + cptSample("site-si.ags").string() + " (AGS4), location CPT02, test 1");
  EXPECT_NE(account.find("\n  units: SCPT_RES MPa to kPa\n"), std::string::npos) << account;
  EXPECT_EQ(o.out, account + "CPT data written to " + (t / "cpt02.cpt").string() +
                       ": 3 points of CPT02, depth 0 to 0.5 m, cone resistance in kPa; the "
                       "account in " + (t / "cpt02.cpt.txt").string() + "\n");
}

TEST(ImportCptCommand, AFileThatCannotBeUsedWritesNothing) {
  TempFolder t;
  struct Case {
    std::string args;
    int exitCode;
    std::string err;   // the first line of stderr
  };
  const std::string ags = shellQuoted(cptSample("site-si.ags"));
  const std::string out = " -o " + shellQuoted(t / "out.cpt");
  const Case cases[] = {
      {"import-cpt " + ags + " --units si" + out, 2,
       cptSample("site-si.ags").string() +
           ":21: LOCA_ID: expected one location to be chosen, the file holds 2: CPT01, CPT02"},
      {"import-cpt " + ags + " --location CPT01" + out, 64,
       "torva: --units is required (see 'torva import-cpt --help')"},
      {"import-cpt " + shellQuoted(t / "none.gef") + " --units si" + out, 2,
       (t / "none.gef").string() + ": expected a readable GEF file, found none"},
      {"import-cpt " + ags + " --units si --location CPT01 --spacing nan" + out, 64,
       "torva: --spacing: expected a finite number not below 0, found 'nan' (see 'torva import-cpt --help')"},
      {"import-cpt " + ags + " --units si --location CPT01 --spacing inf" + out, 64,
       "torva: --spacing: expected a finite number not below 0, found 'inf' (see 'torva import-cpt --help')"},
      {"import-cpt " + ags + " --units si --location CPT01 --seating nan" + out, 64,
       "torva: --seating: expected a finite number not below 0, found 'nan' (see 'torva import-cpt --help')"},
      {"import-cpt " + ags + " --units si --location CPT01 --resistance qt" + out, 2,
       cptSample("site-si.ags").string() +
           ":25: cpt.resistance: expected qt = qc + u2 (1 - a) at every point, found none at depth "
           "0 (no u2 or no cone area ratio there)"},
      {"import-cpt " + ags + " --units si --location CPT01 -o " + ags, 2,
       "torva: " + cptSample("site-si.ags").string() + ": --output: expected a file apart from the data file '" +
           cptSample("site-si.ags").string() + "', found the same file (it would be overwritten)"},
  };
  for (const Case& c : cases) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), c.err) << c.args;
    EXPECT_FALSE(t.has("out.cpt")) << c.args;
    EXPECT_FALSE(t.has("out.cpt.txt")) << c.args;
  }
}

// convert DIR, run of the analysis.toml, convert --to and run of the classic files written: the
// same report and plot files as the classic run of the example.
TEST(ConvertCommand, BothWaysGiveTheReportOfTheClassicRun) {
  TempFolder classic, toml, back;
  classic.copyExample("english-pipe");
  toml.copyExample("english-pipe");
  std::filesystem::remove(toml / "analysis.toml");
  ASSERT_EQ(runCli("run " + shellQuoted(classic.path())).exitCode, 0);

  CliOutcome o = runCli("convert " + shellQuoted(toml.path()));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "Analysis written to " + (toml / "analysis.toml").string() + "\n");
  EXPECT_EQ(toml.read("analysis.toml"),
            TempFolder::readFile(std::filesystem::path(TORVA_SOURCE_DIR) / "examples/english-pipe/analysis.toml"));
  for (const char* name : {"names.dat", "pipe24.inp", "pipe24.out", "pipe24.plt"}) std::filesystem::remove(toml / name);

  o = runCli("run " + shellQuoted(toml / "analysis.toml"));   // a folder of analysis.toml alone
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_NE(o.out.find("Report written to " + (toml / "pipe24.out").string()), std::string::npos);
  EXPECT_EQ(withoutDateLine(toml.read("pipe24.out")), withoutDateLine(classic.read("pipe24.out")));
  EXPECT_EQ(toml.read("pipe24.plt"), classic.read("pipe24.plt"));

  o = runCli("convert " + shellQuoted(toml.path()) + " --to " + shellQuoted(back / "classic"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "Run control written to " + (back / "classic/names.dat").string() + "\n" +
                       "Data written to " + (back / "classic/pipe24.inp").string() + "\n" +
                       "Data written to " + (back / "classic/pipe24.cpt").string() + "\n");
  EXPECT_EQ(back.read("classic/names.dat"),
            "0.1.0\nwritten by torva convert\n\n0\npipe24.inp\npipe24.out\npipe24.plt\npipe24.cpt\n");
  ASSERT_EQ(runCli("run " + shellQuoted(back / "classic")).exitCode, 0);
  EXPECT_EQ(withoutDateLine(back.read("classic/pipe24.out")), withoutDateLine(classic.read("pipe24.out")));
  EXPECT_EQ(back.read("classic/pipe24.plt"), classic.read("pipe24.plt"));
}

// What the classic files cannot hold ([design], [check] accept) is said when converting to them,
// not dropped without a word.
TEST(ConvertCommand, ToClassicSaysWhatIsNotKept) {
  TempFolder t;
  t.copyExample("english-pipe");
  std::filesystem::remove(t / "names.dat");
  CliOutcome o = runCli("convert " + shellQuoted(t / "analysis.toml") + " --to " + shellQuoted(t / "plain"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err, "");
  t.write("analysis.toml", t.read("analysis.toml") + "[design]\ncompression = 250\n[check]\naccept = [\"W001\"]\n");
  o = runCli("convert " + shellQuoted(t / "analysis.toml") + " --to " + shellQuoted(t / "classic"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.err,
            "torva: note: [design] is not kept in the classic files; give it to torva run with --design-load, "
            "--safety-factor, --design-basis and --design-method\n"
            "torva: note: [check] accept is not kept in the classic files; give it to torva run with --accept\n");
}

// --to-schema 2: a classic folder and a schema 1 file to schema 2, beside what is read, and the
// run of either gives the classic report.
TEST(ConvertCommand, ToSchema2FromAFolderAndFromASchema1File) {
  TempFolder t;
  t.copyExample("si-pipe");
  ASSERT_EQ(runCli("run " + shellQuoted(t.path())).exitCode, 0);
  const std::string report = withoutDateLine(t.read("pipe610.out"));
  const std::string expected =
      TempFolder::readFile(std::filesystem::path(TORVA_SOURCE_DIR) / "examples/si-pipe/analysis-schema2.toml");

  CliOutcome o = runCli("convert " + shellQuoted(t.path()) + " --to-schema 2 --output " + shellQuoted(t / "new.toml"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(t.read("new.toml"), expected);
  std::filesystem::remove(t / "analysis-schema2.toml");   // the copy's, which it would leave as it is
  o = runCli("convert " + shellQuoted(t / "analysis.toml") + " --to-schema 2");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "Analysis written to " + (t / "analysis-schema2.toml").string() + "\n");
  EXPECT_EQ(t.read("analysis-schema2.toml"), expected);
  std::filesystem::remove(t / "pipe610.out");
  o = runCli("run " + shellQuoted(t / "analysis-schema2.toml"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(withoutDateLine(t.read("pipe610.out")), report);

  // The file read is never the file written; --to and --to-schema do not go together.
  const std::string schema1 = t.read("analysis.toml");
  o = runCli("convert " + shellQuoted(t / "analysis.toml") + " --to-schema 2 --output " + shellQuoted(t / "analysis.toml"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find("analysis.toml"), std::string::npos) << o.err;
  EXPECT_EQ(t.read("analysis.toml"), schema1);
  o = runCli("convert " + shellQuoted(t / "analysis.toml") + " --to " + shellQuoted(t / "c") + " --to-schema 2");
  EXPECT_EQ(o.exitCode, 64);
  o = runCli("convert " + shellQuoted(t.path()) + " --to-schema 3");
  EXPECT_EQ(o.exitCode, 64);
}

// Without --to, an analysis.toml alone (its folder, or the file) is pointed to the way that
// converts it; nothing is written.
TEST(ConvertCommand, AnAnalysisTomlWithoutToIsToldOfTo) {
  TempFolder t;
  t.copyExample("si-pipe");
  for (const char* name : {"names.dat", "pipe610.inp", "pipe610.out", "pipe610.plt"}) std::filesystem::remove(t / name);
  const std::string toml = t.read("analysis.toml");
  struct Case {
    std::filesystem::path given;
    std::string err;
  };
  const Case cases[] = {
      {t.path(), "torva: no names.dat in '" + t.path().string() + "', only analysis.toml\n"},
      {t / "analysis.toml", "torva: '" + (t / "analysis.toml").string() + "' is a file, not a folder of names.dat\n"},
  };
  for (const Case& c : cases) {
    const CliOutcome o = runCli("convert " + shellQuoted(c.given));
    EXPECT_EQ(o.exitCode, 2) << c.given;
    EXPECT_EQ(o.err, c.err + "An analysis.toml is converted to names.dat, the input and the CPT data file with --to:\n"
                             "  torva convert " + c.given.string() + " --to DIR\n"
                             "and to schema 2 with --to-schema 2:\n"
                             "  torva convert " + c.given.string() + " --to-schema 2\n");
    EXPECT_EQ(o.out, "");
    EXPECT_FALSE(t.has("names.dat"));
    EXPECT_EQ(t.read("analysis.toml"), toml);
  }
}

// No conversion replaces a file that holds other text: one with the very text written is left
// as it is (the same inode), another is refused naming it and the way out, unless --force; a
// file the conversion reads is never written, --force or not. Nothing is written on a refusal.
TEST(ConvertCommand, ReplacesNoFileThatHoldsOtherText) {
  const std::string refusal =
      ": expected a new file or one holding the text written, found a file with other text (it would be replaced)\n";
  struct Row {
    const char* fault;
    std::string setUp;   // shell lines run in $D first; $T is the tool
    std::string args;    // after the tool's name
    int exitCode;
    std::string err;     // exactly, after $D is replaced
    std::string file;    // a file in $D and the text it holds after: "=" its text before, or the
    std::string holds;   // file of $D whose text it holds
  };
  const std::string toClassicWayOut = "torva convert: --to a new folder writes the classic files there; --force replaces ";
  const Row rows[] = {
      {"DIR: analysis.toml of the same text", "", "convert $D/a", 0, "", "a/analysis.toml", "="},
      {"DIR --to-schema 2: analysis.toml of schema 1", "", "convert $D/a --to-schema 2", 2,
       "$D/a/analysis.toml" + refusal +
           "torva convert: --output FILE writes the analysis file to a new file; --force replaces $D/a/analysis.toml\n",
       "a/analysis.toml", "="},
      {"DIR --to-schema 2 --force", "", "convert $D/a --to-schema 2 --force", 0, "", "a/analysis.toml",
       "a/analysis-schema2.toml"},
      {"DIR --to-schema 2: an empty analysis.toml (a shell's > FILE)", ": > a/analysis.toml",
       "convert $D/a --to-schema 2", 0, "", "a/analysis.toml", "a/analysis-schema2.toml"},
      {"FILE --to-schema 2: FILE-schema2.toml of other text", "echo old > a/analysis-schema2.toml",
       "convert $D/a/analysis.toml --to-schema 2", 2,
       "$D/a/analysis-schema2.toml" + refusal +
           "torva convert: --output FILE writes the analysis file to a new file; --force replaces "
           "$D/a/analysis-schema2.toml\n",
       "a/analysis-schema2.toml", "="},
      {"--output a file of other text", "echo notes > a/notes.toml", "convert $D/a --output $D/a/notes.toml", 2,
       "$D/a/notes.toml" + refusal +
           "torva convert: --output FILE writes the analysis file to a new file; --force replaces $D/a/notes.toml\n",
       "a/notes.toml", "="},
      {"--to FOLDER holding other classic files", "mkdir c && cp a/* c/ && cp c/pipe24.cpt keep.cpt",
       "convert $D/a/analysis-schema2.toml --to $D/c", 2,
       "$D/c/names.dat" + refusal + "$D/c/pipe24.inp" + refusal + "$D/c/pipe24.cpt" + refusal + toClassicWayOut +
           "these files\n",
       "c/pipe24.cpt", "keep.cpt"},
      {"--to FOLDER, one file of other text", "$T convert a/analysis-schema2.toml --to c && echo x >> c/pipe24.inp",
       "convert $D/a/analysis-schema2.toml --to $D/c", 2, "$D/c/pipe24.inp" + refusal + toClassicWayOut + "this file\n",
       "", ""},
      {"--to FOLDER --force", "mkdir c && cp a/* c/ && $T convert a/analysis-schema2.toml --to fresh",
       "convert $D/a/analysis-schema2.toml --to $D/c --force", 0, "", "c/pipe24.inp", "fresh/pipe24.inp"},
      {"--to FOLDER of the same files", "$T convert a/analysis-schema2.toml --to c",
       "convert $D/a/analysis-schema2.toml --to $D/c", 0, "", "c/names.dat", "="},
      {"analysis.toml a link to a file of other text", "echo victim > victim.toml && rm a/analysis.toml && "
       "ln -s ../victim.toml a/analysis.toml",
       "convert $D/a", 2,
       "$D/a/analysis.toml" + refusal +
           "torva convert: --output FILE writes the analysis file to a new file; --force replaces $D/a/analysis.toml\n",
       "victim.toml", "="},
      {"analysis.toml a link to a file of the same text", "mv a/analysis.toml same.toml && ln -s ../same.toml a/analysis.toml",
       "convert $D/a", 0, "", "same.toml", "="},
      {"analysis.toml a link to no file", "rm a/analysis.toml && ln -s ../nowhere.toml a/analysis.toml", "convert $D/a", 2,
       "$D/a/analysis.toml: expected a new file, found a link to no file (a file would be made where it leads)\n"
       "torva convert: --output FILE writes the analysis file to a new file; --force replaces $D/a/analysis.toml\n",
       "", ""},
      {"--force over the file read", "", "convert $D/a/analysis.toml --to-schema 2 --output $D/a/analysis.toml --force", 2,
       "$D/a/analysis.toml: expected a file apart from the data file 'analysis.toml', found the same file (it would "
       "be overwritten)\n",
       "a/analysis.toml", "="},
      {"--to --force over the CPT file read", "", "convert $D/a/analysis-schema2.toml --to $D/a --force", 2,
       "$D/a/pipe24.cpt: expected a file apart from the data file 'pipe24.cpt', found the same file (it would be "
       "overwritten)\n",
       "a/pipe24.inp", "="},
  };
  const auto expand = [](std::string text, const TempFolder& t) {
    for (std::size_t at; (at = text.find("$D")) != std::string::npos;) text.replace(at, 2, t.path().string());
    for (std::size_t at; (at = text.find("$T")) != std::string::npos;) text.replace(at, 2, shellQuoted(TORVA_CLI_PATH));
    return text;
  };
  const auto inode = [](const std::filesystem::path& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
  };
  const auto fileCount = [](const TempFolder& t) {
    int n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::recursive_directory_iterator(t.path())) ++n;
    return n;
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.fault);
    TempFolder t;
    t.copyExample("english-pipe", "a");
    if (!row.setUp.empty()) {
      ASSERT_EQ(runShell("cd " + shellQuoted(t.path()) + " && (" + expand(row.setUp, t) + ")").exitCode, 0);
    }
    const std::string before = row.file.empty() ? "" : t.read(row.file);
    const auto inodeBefore = row.file.empty() ? 0 : inode(t / row.file);
    const int filesBefore = fileCount(t);
    const CliOutcome o = runCli(expand(row.args, t));
    EXPECT_EQ(o.exitCode, row.exitCode) << o.err;
    EXPECT_EQ(o.err, expand(row.err, t));
    if (row.exitCode != 0) {
      EXPECT_EQ(o.out, "");
      EXPECT_EQ(fileCount(t), filesBefore) << "nothing is written";
    }
    if (row.file.empty()) continue;
    EXPECT_EQ(t.read(row.file), row.holds == "=" ? before : t.read(row.holds));
    if (row.holds == "=") {
      EXPECT_EQ(inode(t / row.file), inodeBefore) << "left as it was";
    }
  }
  // What is left as it is is said, file by file.
  TempFolder t;
  t.copyExample("english-pipe", "a");
  ASSERT_EQ(runCli("convert " + shellQuoted(t / "a/analysis-schema2.toml") + " --to " + shellQuoted(t / "c")).exitCode, 0);
  CliOutcome o = runCli("convert " + shellQuoted(t / "a") + " --to-schema 2 --output " + shellQuoted(t / "a/analysis-schema2.toml"));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "Analysis already in " + (t / "a/analysis-schema2.toml").string() + " (the same text, left as it was)\n");
  std::filesystem::remove(t / "c/pipe24.cpt");
  o = runCli("convert " + shellQuoted(t / "a/analysis-schema2.toml") + " --to " + shellQuoted(t / "c"));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out, "Run control already in " + (t / "c/names.dat").string() + " (the same text, left as it was)\n" +
                       "Data already in " + (t / "c/pipe24.inp").string() + " (the same text, left as it was)\n" +
                       "Data written to " + (t / "c/pipe24.cpt").string() + "\n");
  // A device is written in place: the analysis file on standard output.
  o = runCli("convert " + shellQuoted(t / "a") + " --to-schema 2 --output /dev/stdout");
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(o.out.rfind(t.read("a/analysis-schema2.toml"), 0), 0u) << o.out;
}

// A hand-written analysis.toml with its faults: check lists them all, run reports them and
// writes nothing; a report that would replace a file read is refused.
TEST(ConvertCommand, RunAndCheckOfAnAnalysisTomlWithFaults) {
  TempFolder t;
  t.copyExample("si-pipe");
  std::filesystem::remove(t / "names.dat");
  std::string text = t.read("analysis.toml");
  text.replace(text.find("totalLength = "), 11, "totalLenght");   // misspelt
  text.replace(text.find("loadingType = 2"), 15, "loadingType = \"2\"");
  t.write("analysis.toml", text);
  const int misspelt = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("totalLenght"), '\n'));
  const int loading = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("loadingType"), '\n'));
  const int pile = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("[pile]"), '\n'));
  const std::string problems =
      "analysis.toml:" + std::to_string(pile) + ": pile.totalLength: expected a value (m), found none\n" +
      "analysis.toml:" + std::to_string(misspelt) +
      ": pile.totalLenght: expected a key of [pile] (totalLength?), found an unknown key\n" +
      "analysis.toml:" + std::to_string(loading) + ": load.loadingType: expected a whole number, found text \"2\" (a number in quotes: write 2)\n";

  CliOutcome o = runCli("check " + shellQuoted(t.path()));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, problems);
  EXPECT_EQ(o.out, "torva check: 3 errors found in '" + t.path().string() + "'\n");
  o = runCli("run " + shellQuoted(t.path()));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, problems);
  EXPECT_FALSE(t.has("pipe610.out"));

  // A value outside the model is reported at its line in analysis.toml, as a run reports it.
  t.copyExample("si-pipe");
  std::filesystem::remove(t / "names.dat");
  text = t.read("analysis.toml");
  text.replace(text.find("lengthIncrement = "), 18, "lengthIncrement = -");
  t.write("analysis.toml", text);
  const int increment = 1 + static_cast<int>(std::count(text.begin(), text.begin() + text.find("lengthIncrement"), '\n'));
  o = runCli("check " + shellQuoted(t / "analysis.toml"));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_NE(o.err.find("analysis.toml:" + std::to_string(increment) + ": "), std::string::npos) << o.err;

  // Report and plot files may not replace what the run reads.
  t.copyExample("si-pipe");
  std::filesystem::remove(t / "names.dat");
  text = t.read("analysis.toml");
  text.replace(text.find("reportPath = \"pipe610.out\""), 26, "reportPath = \"pipe610.cpt\"");
  t.write("analysis.toml", text);
  const std::string cpt = t.read("pipe610.cpt");
  o = runCli("run " + shellQuoted(t.path()));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, "pipe610.cpt: files.reportPath: expected a file apart from the data file 'pipe610.cpt', "
                   "found the same file (it would be overwritten)\n");
  EXPECT_EQ(t.read("pipe610.cpt"), cpt);
  o = runCli("convert " + shellQuoted(t / "analysis.toml") + " --to " + shellQuoted(t.path()));
  EXPECT_EQ(o.exitCode, 2);
  EXPECT_EQ(o.err, (t / "pipe610.cpt").string() +
                       ": expected a file apart from the data file 'pipe610.cpt', found the same file (it would be "
                       "overwritten)\n");
}

// An analysis.toml runs through the phases of a names.dat run: the page and tables are checked
// against its files before anything is written, as they are for a folder.
TEST(ConvertCommand, AnAnalysisTomlRunChecksThePageAndTablesAgainstItsFiles) {
  TempFolder t;
  t.copyExample("si-pipe");
  std::filesystem::remove(t / "names.dat");
  const std::string toml = t.read("analysis.toml");
  for (const char* page : {"analysis.toml", "pipe610.out", "pipe610.plt"}) {
    const CliOutcome o = runCli("run " + shellQuoted(t / "analysis.toml") + " --html " + shellQuoted(t / page));
    EXPECT_EQ(o.exitCode, 2) << page;
    EXPECT_NE(o.err.find("--html"), std::string::npos) << o.err;
    EXPECT_FALSE(t.has("pipe610.out")) << page << ": nothing is written";
    EXPECT_FALSE(t.has("pipe610.plt")) << page;
    EXPECT_EQ(t.read("analysis.toml"), toml) << page;
  }
}

// An analysis.toml whose CPT is a GEF file with sleeve friction and u2: the page shows every
// channel and the account of the import; with resistance = "qt" and u2 = 0 the analysis is that
// of the classic CPT data file.
TEST(RunCommand, AGefSourceShowsItsChannelsAndAccountOnThePage) {
  TempFolder t;
  t.copyExample("offshore-si");
  ASSERT_EQ(runCli("run " + shellQuoted(t.path())).exitCode, 0);
  const std::string classicPlot = t.read("offshore1500.plt");
  std::string gef =
      "#GEFID= 1, 1, 0\n#TESTID= OW-1\n#MEASUREMENTVAR= 3, 0.8, -, net area ratio\n"
      "#COLUMNINFO= 1, m, penetration length, 1\n#COLUMNINFO= 2, kPa, cone resistance, 2\n"
      "#COLUMNINFO= 3, kPa, local friction, 3\n#COLUMNINFO= 4, kPa, pore pressure, 6\n#EOH=\n";
  for (const CptPoint& p : readCptProfile(t.read("offshore1500.cpt")).points)
    gef += numberText(p.depth) + " " + numberText(p.coneResistance) + " " +
           numberText(p.coneResistance / 100) + " 0\n";
  t.write("site.gef", gef);
  std::string toml = t.read("analysis.toml");
  const std::string source = "file = \"offshore1500.cpt\"";
  ASSERT_NE(toml.find(source), std::string::npos);
  toml.replace(toml.find(source), source.size(), "file = \"site.gef\"\nresistance = \"qt\"");
  t.write("analysis.toml", toml);
  std::filesystem::remove(t / "offshore1500.plt");

  const CliOutcome o = runCli("run " + shellQuoted(t / "analysis.toml") + " --html " + shellQuoted(t / "page.html"));
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(t.read("offshore1500.plt"), classicPlot);
  const std::string page = t.read("page.html");
  // The source with the input, as given and as the import read it.
  for (const char* shown : {"<h3>CPT profile <code>[cpt]</code></h3>", "<th><code>file</code></th><td>site.gef</td>",
                            "<th><code>format</code></th><td>gef</td>", "<th><code>resistance</code></th><td>qt</td>",
                            "Imported site.gef (GEF), location OW-1",
                            "units: cone resistance kPa to kPa", ">Friction ratio<",
                            ">Sleeve friction, pore pressure<"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown;
  // A GEF file is one push: no test or seating of the cone to name.
  EXPECT_EQ(page.find("<th><code>seating</code>"), std::string::npos);
  EXPECT_EQ(page.find("<th><code>test</code>"), std::string::npos);
}

}  // namespace
}  // namespace torva

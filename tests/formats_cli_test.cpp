// The commands of the file formats: import-cpt.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli_fixture.hpp"

namespace torva {
namespace {

using testing::CliOutcome;
using testing::runCli;
using testing::shellQuoted;
using testing::TempFolder;

std::filesystem::path cptSample(const std::string& name) {
  return std::filesystem::path(TORVA_SOURCE_DIR) / "tests" / "data" / "cpt" / name;
}

TEST(ImportCptCommand, WritesTheClassicFileOfTheChosenLocation) {
  TempFolder t;
  const CliOutcome o = runCli("import-cpt " + shellQuoted(cptSample("site-si.ags")) +
                              " --location CPT02 --units si -o " + shellQuoted(t / "cpt02.cpt"));
  EXPECT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(t.read("cpt02.cpt"), "0 3\n0 0\n0.25 850\n0.5 1100\n");
  EXPECT_EQ(o.out, "CPT data written to " + (t / "cpt02.cpt").string() +
                       ": 3 points of CPT02, depth 0 to 0.5 m, cone resistance in kPa\n");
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
      {"import-cpt " + ags + " --units si --location CPT01 -o " + ags, 2,
       "torva: " + cptSample("site-si.ags").string() + ": expected an output other than the file read"},
  };
  for (const Case& c : cases) {
    const CliOutcome o = runCli(c.args);
    EXPECT_EQ(o.exitCode, c.exitCode) << c.args;
    EXPECT_EQ(o.err.substr(0, o.err.find('\n')), c.err) << c.args;
    EXPECT_FALSE(t.has("out.cpt")) << c.args;
  }
}

}  // namespace
}  // namespace torva

// Runs under hostile conditions: extreme values the reader accepts, hosts that must survive
// the run, and files that are not what they claim to be.

#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <sstream>
#include <string>

#include "run_fixture.hpp"
#include "torva/torva.h"
#include "torva/torva.hpp"

namespace torva {
namespace {

using testing::TempFolder;
namespace fs = std::filesystem;

const DateTime kClock{2018, 3, 5, 9, 7, 3};
const std::string kRecord4 = "1 5 10 0";   // record 4 of the english-pipe example

std::string exampleText(const std::string& name) {
  return TempFolder::readFile(fs::path(TORVA_SOURCE_DIR) / "examples" / "english-pipe" / name);
}

std::string withPrintInterval(long long interval) {
  std::string input = exampleText("pipe24.inp");
  input.replace(input.find(kRecord4), kRecord4.size(), "1 " + std::to_string(interval) + " 10 0");
  return input;
}

MemoryRun memoryRun(const std::string& input) {
  MemoryRun m;
  m.files = RunFiles{"0.1.0", "pipe24.inp", "pipe24.out", "pipe24.plt", "pipe24.cpt"};
  m.inputText = input;
  m.cptText = exampleText("pipe24.cpt");
  return m;
}

RunOptions quietOptions(std::ostream& errors) {
  RunOptions o;
  o.fixedClock = kClock;
  o.errors = &errors;
  return o;
}

// Calls ITORVA(3) from the shared library in a child process whose current folder is `dir`,
// as a host program would; returns the wait status, so a crash shows as a signal.
int itorvaInChild(const fs::path& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    void* lib = dlopen(TORVA_SHARED_LIB_PATH, RTLD_NOW | RTLD_LOCAL);
    if (lib == nullptr || chdir(dir.c_str()) != 0) _exit(100);
    auto entry = reinterpret_cast<int32_t (*)(int32_t)>(dlsym(lib, "ITORVA"));
    if (entry == nullptr) _exit(101);
    std::fclose(stdout);   // the banner and progress lines are not the test's
    _exit(entry(3));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// An interval longer than the pile prints the first point and the final one; an interval near
// the largest int must do the same, without overflow.
TEST(HostileRun, HugePrintIntervalPrintsAsAnIntervalLongerThanThePile) {
  std::ostringstream refErrors;
  MemoryRun reference = memoryRun(withPrintInterval(1000));
  ASSERT_EQ(runInMemory(reference, quietOptions(refErrors)), kCompleted) << refErrors.str();
  for (long long interval : {static_cast<long long>(INT_MAX), INT_MAX - 1LL, INT_MAX - 58LL, 61LL}) {
    std::ostringstream errors;
    MemoryRun m = memoryRun(withPrintInterval(interval));
    EXPECT_EQ(runInMemory(m, quietOptions(errors)), kCompleted) << interval << errors.str();
    EXPECT_EQ(m.report, reference.report) << interval;
    EXPECT_EQ(m.plot, reference.plot) << interval;
  }

  // The same through the C entry point in a host process.
  TempFolder dir;
  dir.copyExample("english-pipe");
  dir.write("pipe24.inp", withPrintInterval(INT_MAX));
  const int status = itorvaInChild(dir.path());
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), kCompleted);
  const std::string report = dir.read("pipe24.out");
  EXPECT_EQ(report.substr(report.find("* COMPUTATION RESULT *")),
            reference.report.substr(reference.report.find("* COMPUTATION RESULT *")));
}

}  // namespace
}  // namespace torva

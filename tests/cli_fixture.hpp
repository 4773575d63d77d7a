#pragma once
// The command-line tool run as a user runs it: arguments through the shell, the exit status,
// and what it wrote on stdout and stderr.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_fixture.hpp"

namespace torva::testing {

struct CliOutcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string shellQuoted(const std::filesystem::path& p) {
  std::string q = "'";   // appended, not "'" + ...: GCC 12 warns (-Wrestrict) on that temporary
  q += p.string();
  q += '\'';
  return q;
}

// Runs the tool with `args` (already quoted for the shell), stdin from /dev/null.
inline CliOutcome runCli(const std::string& args) {
  TempFolder capture;
  std::string cmd = shellQuoted(TORVA_CLI_PATH);
  cmd += " " + args + " < /dev/null > " + shellQuoted(capture / "out") + " 2> " +
         shellQuoted(capture / "err");
  const int status = std::system(cmd.c_str());
  CliOutcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = capture.read("out");
  o.err = capture.read("err");
  return o;
}

}  // namespace torva::testing

#pragma once
// Runs of the command-line tool for the tests: exit status and both output streams.

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "run_fixture.hpp"

namespace torva::testing {

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

inline std::string quoted(const std::filesystem::path& p) {
  std::string q = "'";   // appended, not "'" + ...: GCC 12 warns (-Wrestrict) on that temporary
  q += p.string();
  q += '\'';
  return q;
}

// Runs a shell command line, stdin from `in`.
inline Outcome shell(const std::string& command, const std::string& in = "/dev/null") {
  TempFolder capture;
  std::string cmd = command;
  cmd += " < " + in + " > " + quoted(capture / "out") + " 2> " + quoted(capture / "err");
  const int status = std::system(cmd.c_str());
  Outcome o;
  o.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  o.out = capture.read("out");
  o.err = capture.read("err");
  return o;
}

// Runs the tool with `args` (already quoted for the shell), stdin from /dev/null.
inline Outcome cli(const std::string& args, const std::string& in = "/dev/null") {
  return shell(quoted(TORVA_CLI_PATH) + " " + args, in);
}

// The report without its time stamp line.
inline std::string withoutDateLine(std::string report) {
  const std::size_t at = report.find("Date:  ");
  if (at == std::string::npos) return report;
  const std::size_t end = report.find('\n', at);
  return report.erase(at, end - at);
}

}  // namespace torva::testing

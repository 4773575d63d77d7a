// The shared library as a host program sees it: its SONAME and the symbols it exports, which
// are the functions the public headers mark TORVA_API and nothing of the engine's internals.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "torva/torva.hpp"

namespace torva {
namespace {

namespace fs = std::filesystem;

// Standard output of a shell command; empty when it could not run.
std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::string libraryPath() { return std::string("'") + TORVA_SHARED_LIB_PATH + "'"; }

// The unqualified names of the functions the public headers declare with TORVA_API.
std::set<std::string> publicFunctionNames() {
  std::set<std::string> names;
  const std::regex declaration(R"(^\s*TORVA_API\s+[^;(]*?(\w+)\s*\()");
  for (const auto& entry : fs::directory_iterator(fs::path(TORVA_SOURCE_DIR) / "include" / "torva")) {
    std::ifstream in(entry.path());
    std::smatch m;
    for (std::string line; std::getline(in, line);)
      if (std::regex_search(line, m, declaration)) names.insert(m[1]);
  }
  return names;
}

TEST(SharedLibrary, ExportsOnlyThePublicInterface) {
  const std::string listing = commandOutput("nm -D --defined-only --demangle " + libraryPath() + " 2>/dev/null");
  if (listing.empty()) GTEST_SKIP() << "nm (binutils) is not available";
  std::set<std::string> exported;
  std::istringstream lines(listing);
  for (std::string line; std::getline(lines, line);) {
    // "<address> <kind> <name>"; the name up to its parameter list, without the namespace.
    std::string name = line.substr(std::min(line.size(), line.find(' ', line.find(' ') + 1) + 1));
    name = name.substr(0, name.find('('));
    EXPECT_TRUE(name == "ITORVA" || name.rfind("torva::", 0) == 0) << line;
    exported.insert(name.substr(name.rfind(':') == std::string::npos ? 0 : name.rfind(':') + 1));
  }
  const std::set<std::string> expected = publicFunctionNames();
  EXPECT_TRUE(expected.count("ITORVA") && expected.count("runInMemory"));
  EXPECT_EQ(exported, expected);
}

TEST(SharedLibrary, SonameCarriesTheMajorVersion) {
  const std::string dynamic = commandOutput("readelf -d " + libraryPath() + " 2>/dev/null");
  if (dynamic.empty()) GTEST_SKIP() << "readelf (binutils) is not available";
  EXPECT_NE(dynamic.find("Library soname: [libtorva.so.0]"), std::string::npos) << dynamic;
  EXPECT_EQ(fs::path(TORVA_SHARED_LIB_PATH).filename(), std::string("libtorva.so.") + versionString());
}

}  // namespace
}  // namespace torva

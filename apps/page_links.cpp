// SPDX-License-Identifier: Apache-2.0
#include "page_links.hpp"

#include "installed_files.hpp"

#include <cctype>
#include <ctime>
#include <system_error>

namespace torva::cli {

std::string pageDate() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &tm);
  return buf;
}

std::string fileAddress(const std::filesystem::path& file) {
  static const char* const hex = "0123456789ABCDEF";
  std::string out = "file://";
  for (const unsigned char c : file.string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string docLink(const std::string& name) {
  std::error_code ec;
  const std::filesystem::path doc = documentsFolder(name) / name;
  return std::filesystem::is_regular_file(doc, ec) ? fileAddress(doc) : name;
}

void datePageAndLinkDocs(formats::HtmlOptions& page) {
  page.date = pageDate();
  page.methodsLink = docLink("methods.md");
  page.springsDocLink = docLink("springs.md");
}

}  // namespace torva::cli

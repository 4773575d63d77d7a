// SPDX-License-Identifier: Apache-2.0
#pragma once
// What the results page carries besides the results, alike from `torva run --html/--pdf` and from
// the downloads of `torva serve`: the date it was made and the links to the documents installed
// with the tool.

#include <filesystem>
#include <string>

#include "formats/html_report.hpp"

namespace torva::cli {

// The local date and time now, as the page's printed header gives it ("2027-01-04 09:30").
std::string pageDate();

// A local file as a file:// address: the bytes outside the unreserved ones and '/' percent-encoded.
std::string fileAddress(const std::filesystem::path& file);

// A page of docs/ (methods.md, springs.md) where documentsFolder() finds it (installed beside the
// running program, else in the source tree it was built in), else the bare name.
std::string docLink(const std::string& name);

// The page's date and its links to the methods and springs documents.
void datePageAndLinkDocs(formats::HtmlOptions& page);

}  // namespace torva::cli

#pragma once
// One self-contained HTML page with the charts of a run: inline SVG and an inline style sheet,
// nothing fetched from anywhere, no script.

#include <string>

#include "torva/results.hpp"

namespace torva::cli {

std::string htmlReport(const AnalysisResults& r);

// The usual short name of a design method (legends, where the table title is too long).
const char* shortMethodName(int designMethod);

}  // namespace torva::cli

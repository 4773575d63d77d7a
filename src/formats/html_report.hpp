#pragma once
// One self-contained HTML page with the charts of a run: inline SVG and an inline style sheet,
// nothing fetched from anywhere, no script.

#include <string>

#include "torva/results.hpp"

namespace torva::formats {

std::string htmlReport(const AnalysisResults& r);

}  // namespace torva::formats

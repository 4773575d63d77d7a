#pragma once
// The banner and the report heading with the file names and the time stamp.

#include <iosfwd>

#include "engine/context.hpp"

namespace torva {

// The banner lines (console and report).
void writeBanner(TextWriter& out, const std::string& versionText);
void writeBannerToConsole(std::ostream& out, const std::string& versionText);
// Banner, file-name lines and time stamp to the report.
void writeReportHeading(AnalysisContext& ctx, const DateTime& now);

}  // namespace torva

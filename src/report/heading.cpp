#include "report/heading.hpp"

namespace torva {

void writeBanner(TextWriter&, const std::string&) {}
void writeBannerToConsole(std::ostream&, const std::string&) {}
void writeReportHeading(AnalysisContext&, const DateTime&) {}

}  // namespace torva

#include "report/plot_file.hpp"

namespace torva {

void writePlotHeader(AnalysisContext&, int, int) {}
void writePlotCapacityRow(AnalysisContext&, double, double, double, double, double) {}

}  // namespace torva

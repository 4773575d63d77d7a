#include "input/depth_grid.hpp"

namespace torva {

bool checkSoilExtent(AnalysisContext&) { return true; }
bool setUpGrid(AnalysisContext&) { return true; }
void fillSegments(AnalysisContext&) {}

}  // namespace torva

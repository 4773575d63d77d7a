#include "capacity/driver.hpp"

namespace torva {

bool runCapacityAnalysis(AnalysisContext&) { return true; }

}  // namespace torva

#include "capacity/end_bearing.hpp"

namespace torva {

void unitEndBearingAtBoundaries(AnalysisContext&, int) {}
double coneResistanceForTip(const AnalysisContext&, int) { return 0; }

}  // namespace torva

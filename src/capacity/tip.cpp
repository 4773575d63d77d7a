#include "capacity/tip.hpp"

namespace torva {

void computeTipResistance(AnalysisContext&, int) {}

}  // namespace torva

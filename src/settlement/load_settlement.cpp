#include "settlement/load_settlement.hpp"

namespace torva {

void runLoadSettlement(AnalysisContext&) {}

}  // namespace torva

#pragma once
// Load-distribution and load-settlement analysis from t-z and Q-z curves.

#include "engine/context.hpp"

namespace torva {

// The notes under the tables, then the load-settlement section of the report and its plot
// records, from ctx.capacity.handOffSkin and handOffTip.
void runLoadSettlement(AnalysisContext& ctx);

}  // namespace torva

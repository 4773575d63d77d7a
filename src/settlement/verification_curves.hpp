#pragma once
// The t-z curves at the depths the input lists, for verification.

#include "engine/context.hpp"

namespace torva {

void reportVerificationCurves(AnalysisContext& ctx);

}  // namespace torva

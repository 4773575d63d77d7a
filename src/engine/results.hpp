#pragma once
// The structured results of a run, taken from the analysis context when the run ends.

#include "engine/context.hpp"
#include "torva/results.hpp"

namespace torva {

// The words of a method's report table title, without the asterisks ("API RP-2A (2010)").
const char* methodName(int designMethod);

// Fills `out` from the context of a finished (or stopped) run; what the run did not reach stays
// empty.
void fillAnalysisResults(const AnalysisContext& ctx, AnalysisResults& out);

}  // namespace torva

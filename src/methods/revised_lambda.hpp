#pragma once

#include "engine/context.hpp"

namespace torva {

void runRevisedLambda(AnalysisContext& ctx);

}  // namespace torva

#pragma once

#include "engine/context.hpp"

namespace torva {

void computeUsace(AnalysisContext& ctx);

}  // namespace torva

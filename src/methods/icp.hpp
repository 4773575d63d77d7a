#pragma once

#include "engine/context.hpp"

namespace torva {

void runIcp(AnalysisContext& ctx);

}  // namespace torva

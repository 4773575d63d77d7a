#pragma once

#include "engine/context.hpp"

namespace torva {

void computeFhwa(AnalysisContext& ctx);

}  // namespace torva

#pragma once

#include "model/context.hpp"

namespace torva {

void computeFhwa(AnalysisContext& ctx);

}  // namespace torva

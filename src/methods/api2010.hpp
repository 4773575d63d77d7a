#pragma once

#include "engine/context.hpp"

namespace torva {

void runApi2010(AnalysisContext& ctx);

}  // namespace torva

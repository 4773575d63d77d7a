#pragma once

#include "engine/context.hpp"

namespace torva {

void runNgi(AnalysisContext& ctx);

}  // namespace torva

#pragma once

#include "engine/context.hpp"

namespace torva {

void runFugro(AnalysisContext& ctx);

}  // namespace torva

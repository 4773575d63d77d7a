#pragma once

#include "engine/context.hpp"

namespace torva {

void runUwa(AnalysisContext& ctx);

}  // namespace torva

#pragma once
// Shared machinery of the segment-based methods (API RP 2A and the CPT-based methods).

#include <utility>

#include "engine/context.hpp"

namespace torva {

// Cone resistance of segment i (ksf / kPa).
double coneResistanceAt(const AnalysisContext& ctx, int i);
// Clay and silt rule of UWA, FUGRO and ICP/MTD: (f_top, f_bot); writes its report messages.
std::pair<double, double> cptClayFriction(AnalysisContext& ctx, int i);
// Point values, skin friction, LRFD weighting and hand-off copy from the frictionPair of the
// method (by MethodCode), into the result of its DesignMethod; rewrites the point depths.
void integrateSkinFriction(AnalysisContext& ctx, int methodCode);

}  // namespace torva

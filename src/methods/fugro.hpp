#pragma once
// FUGRO method: sand friction directly from the cone resistance, the stress level and the
// normalised distance from the tip, with its own rules for compression and tension.

#include "model/context.hpp"

namespace torva {

void runFugro(AnalysisContext& ctx);

// Unit side friction of sand at one end: qc, sigma'/pa and r = h/R*.
double fugroSandFriction(double qc, double stressRatio, double r, bool tension);

}  // namespace torva

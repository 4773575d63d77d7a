#include "methods/cpt_common.hpp"

namespace torva {

double coneResistanceAt(const AnalysisContext&, int) { return 0; }
std::pair<double, double> cptClayFriction(AnalysisContext&, int) { return {0, 0}; }
void integrateSkinFriction(AnalysisContext&, int) {}

}  // namespace torva

#include "settlement/verification_curves.hpp"

namespace torva {

void reportVerificationCurves(AnalysisContext&) {}

}  // namespace torva

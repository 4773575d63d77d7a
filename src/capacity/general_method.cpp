#include "capacity/general_method.hpp"

namespace torva {

bool hasUserLoadTransfers(const AnalysisContext&) { return false; }
void computeGeneralMethod(AnalysisContext&) {}

}  // namespace torva

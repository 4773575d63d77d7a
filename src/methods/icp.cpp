#include "methods/icp.hpp"

namespace torva {

void runIcp(AnalysisContext&) {}

}  // namespace torva

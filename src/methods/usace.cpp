#include "methods/usace.hpp"

namespace torva {

void computeUsace(AnalysisContext&) {}

}  // namespace torva

#include "methods/fhwa.hpp"

namespace torva {

void computeFhwa(AnalysisContext&) {}

}  // namespace torva

#include "methods/uwa.hpp"

namespace torva {

void runUwa(AnalysisContext&) {}

}  // namespace torva

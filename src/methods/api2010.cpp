#include "methods/api2010.hpp"

namespace torva {

void runApi2010(AnalysisContext&) {}

}  // namespace torva

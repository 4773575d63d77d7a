#include "methods/ngi.hpp"

namespace torva {

void runNgi(AnalysisContext&) {}

}  // namespace torva

#include "methods/fugro.hpp"

namespace torva {

void runFugro(AnalysisContext&) {}

}  // namespace torva

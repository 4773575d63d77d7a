#include "input/echo.hpp"

namespace torva {

void writeInputEcho(AnalysisContext&) {}

}  // namespace torva

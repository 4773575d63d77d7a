#include "input/units.hpp"

namespace torva {

void setUnitLabels(AnalysisContext&) {}
void setModulusLabel(AnalysisContext&) {}

}  // namespace torva

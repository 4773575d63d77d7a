#include "input/run_control.hpp"

namespace torva {

void readRunControl(AnalysisContext&, const std::filesystem::path&) {}

}  // namespace torva

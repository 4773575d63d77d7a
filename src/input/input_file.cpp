#include "input/input_file.hpp"

namespace torva {

void readInputFile(AnalysisContext&, const std::string&, const std::string&) {}
void readCptFile(AnalysisContext&, const std::string&, const std::string&) {}

}  // namespace torva

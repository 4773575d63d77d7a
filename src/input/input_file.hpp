#pragma once
// Readers of the input data file and of the CPT data file.

#include <string>

#include "model/context.hpp"

namespace torva {

// Reads the whole input data file into the context. Throws InputError on a fatal input error.
void readInputFile(AnalysisContext& ctx, const std::string& text, const std::string& fileName);
// Reads the whole CPT data file into the context. Throws InputError on a fatal input error.
void readCptFile(AnalysisContext& ctx, const std::string& text, const std::string& fileName);

}  // namespace torva

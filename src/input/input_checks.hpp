// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two halves of checkInput, for a caller that has read only one of the data files.

#include <string>
#include <vector>

#include "torva/input.hpp"

namespace torva {

std::vector<Problem> checkInputValues(const AnalysisInput& input);
std::vector<Problem> checkCptValues(const CptData& cpt);
// The plausibility warnings after the problems of both halves, when the values are ones a run
// accepts (validateInput finds nothing), as a run gives them: beside the errors of the checks
// an engineer would make.
void addPlausibility(std::vector<Problem>& problems, const AnalysisInput& input, const CptData& cpt,
                     const std::vector<std::string>& accepted);

// A value as the problems of the checks quote it: the shortest form, 10 significant digits.
std::string checkedValueText(double v);

}  // namespace torva

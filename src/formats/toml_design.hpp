// SPDX-License-Identifier: Apache-2.0
#pragma once
// The [design] table of analysis.toml: the design actions of the analysis, the same table in
// every schema of the file.
//
//   [design]
//   compression = 4000.0          # kip / kN; omit: none
//   tension = 800.0
//   basis = "working"             # or "factored"
//   safetyFactor = { compression = 2.5, tension = 3.0 }
//   methodSafetyFactors = { "API RP 2A" = { compression = 2.0 } }
//   designMethod = "API RP 2A"

#include <string>
#include <vector>

#include "formats/key_words.hpp"
#include "formats/toml_library.hpp"
#include "torva/design.hpp"
#include "torva/problem.hpp"

namespace torva::formats {

// The words of `basis`, read case-blind.
inline constexpr KeyWord<DesignBasis> kDesignBasisWords[] = {{"working", DesignBasis::kWorking},
                                                              {"factored", DesignBasis::kFactored}};

// The actions of `table` (the value of the key "design"); each problem, named by `file`, its line
// and the dotted key ("design.safetyFactor.tension"), goes to `problems`. `unitSystem` (1 English,
// 2 SI) gives the force unit of the messages.
DesignActions readDesignTable(const toml::table& table, int unitSystem, const std::string& file,
                              std::vector<Problem>& problems);

}  // namespace torva::formats

#pragma once
// Fields of the structured input by dotted name (getField, setField, fieldNames in
// torva/input.hpp), and the names messages give them.

#include <cstddef>
#include <string>
#include <string_view>

#include "torva/input.hpp"

namespace torva {

// The name a message gives a field of the input or CPT data: "soil[2].depth" is
// "soil row 3 depth", "methods.methodOn[0]" is "methodOn[1]", "points[4].depth" is
// "CPT point 5 depth", a list's own name is its count ("soil": "number of soil rows").
std::string fieldLabel(std::string_view path);

// Whether every text of the input is one line of at most `titleWidth` characters and every real
// is finite: the values a file can hold. Walks the fields without naming them, so that the
// check by name runs only for an input that has a problem to name.
bool allFieldsWritable(const AnalysisInput& input, std::size_t titleWidth);

}  // namespace torva

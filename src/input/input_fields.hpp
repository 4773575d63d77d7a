#pragma once
// Fields of the structured input by dotted name (getField, setField, fieldNames in
// torva/input.hpp), and the names messages give them.

#include <string>
#include <string_view>

namespace torva {

// The name a message gives a field of the input or CPT data: "soil[2].depth" is
// "soil row 3 depth", "methods.methodOn[0]" is "methodOn[1]", "points[4].depth" is
// "CPT point 5 depth", a list's own name is its count ("soil": "number of soil rows").
std::string fieldLabel(std::string_view path);

}  // namespace torva

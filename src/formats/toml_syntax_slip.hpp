// SPDX-License-Identifier: Apache-2.0
#pragma once
// The two slips an engineer makes most in analysis.toml that are not TOML at all: a value with
// its unit beside it ("length = 30.0 m") and a decimal comma ("length = 30,5"). The parser's own
// words ("expected a comment or whitespace, saw 'm'") name neither the key nor the cure.

#include <optional>
#include <string>
#include <string_view>

namespace torva::formats {

struct TomlSlip {
  std::string key;       // dotted, as messages name keys: "pile.length", "layer[2].bottom"
  std::string message;   // "expected ..., found ..."
};

// The slip on line `line` (1-based) of `text`, where the parser stopped; none when the line is
// not `key = value` with one of the two slips.
std::optional<TomlSlip> tomlSyntaxSlip(std::string_view text, int line);

}  // namespace torva::formats

// SPDX-License-Identifier: Apache-2.0
// The slips of analysis.toml that are not TOML, named at their key: the key's table and place in
// an array of tables, and no hint where the line is something else.

#include <gtest/gtest.h>

#include "formats/toml_syntax_slip.hpp"

namespace torva::formats {
namespace {

TEST(TomlSyntaxSlip, NamesTheKeyAndTheCure) {
  const std::string text =
      "schema = 2\n"                          // 1
      "bottomDepth = 40 m\n"                  // 2
      "[pile]\n"                              // 3
      "outsideDiameter = 0.9m  # metres\n"    // 4
      "[[layer]]\n"                           // 5
      "bottom = 4,5\n"                        // 6
      "[[layer]]\n"                           // 7
      "  frictionAngle = 32 deg\n"            // 8
      "[[layer]]\n"                           // 9
      "undrainedShearStrength = 1.2e2 kPa\n"  // 10
      "title = \"30 m\" x\n"                  // 11
      "top = 4,5,6\n"                         // 12
      "bottom = 12 + 3\n"                     // 13
      "a b = 3 m\n";                          // 14
  struct Case {
    int line;
    const char* key;
    const char* message;
  };
  const Case slips[] = {
      {2, "bottomDepth", "expected a number without its unit (the file's unit system sets it), found '40 m' (write 40)"},
      {4, "pile.outsideDiameter", "expected a number without its unit (the file's unit system sets it), found '0.9m' (write 0.9)"},
      {6, "layer[0].bottom", "expected a number, found '4,5' (a decimal comma? write 4.5)"},
      {8, "layer[1].frictionAngle", "expected a number without its unit (the file's unit system sets it), found '32 deg' (write 32)"},
      {10, "layer[2].undrainedShearStrength",
       "expected a number without its unit (the file's unit system sets it), found '1.2e2 kPa' (write 1.2e2)"},
  };
  for (const Case& c : slips) {
    const std::optional<TomlSlip> slip = tomlSyntaxSlip(text, c.line);
    ASSERT_TRUE(slip) << c.line;
    EXPECT_EQ(slip->key, c.key);
    EXPECT_EQ(slip->message, c.message);
  }
  // Text, a list-like comma, an expression, a key that is not bare, a line past the end: the
  // parser's own words stand.
  for (const int line : {0, 1, 3, 11, 12, 13, 14, 99}) EXPECT_FALSE(tomlSyntaxSlip(text, line)) << line;
}

}  // namespace
}  // namespace torva::formats

// SPDX-License-Identifier: Apache-2.0
#pragma once
// How the checks of the input name a field and give its values. A file that names the values in
// its own words (schema 2 of analysis.toml) leaves in InputSource::keys the key that gave each
// field: the checks then name that key and give values in its unit and codes by their words
// ("layer[2].undrainedShearStrength", "0.002 m", "off"). Any other input keeps the words of the
// fields themselves ("soil row 3 undrainedShearStrength", "2 mm", 0).

#include <string>
#include <string_view>

#include "torva/input.hpp"

namespace torva {

class FieldWords {
 public:
  using NumberText = std::string (*)(double);
  FieldWords(const InputSource& source, NumberText number) : source_(source), number_(number) {}

  // The values were named in the file's own words.
  bool own() const { return !source_.keys.empty(); }
  // The key that gave the field at `path`; null when none did. The points of a CPT
  // ("points[12].coneResistance") share the key of their list ("points[].coneResistance").
  const InputSource::Key* key(std::string_view path) const;
  // The key's own name, without its tables ("cptMethods" of "analysis.cptMethods").
  std::string shortKey(std::string_view path, std::string_view fallback) const;

  // The name of the field in a message: the dotted name it was set by after reading, else its
  // key, else its label ("soil row 3 depth").
  std::string label(std::string_view path) const;
  // `v`, a value in the unit of the field at `path`, with its unit: in the key's unit ("0.002 m"
  // for 2 mm), else as the field holds it followed by `classicUnit` (" mm", or empty).
  std::string value(std::string_view path, double v, std::string_view classicUnit) const;
  // `v` moved into the key's unit, without a unit; as held when there is no key.
  double inKeyUnit(std::string_view path, double v) const;
  // The unit of the key with a space before it (" m"), else `classicUnit`.
  std::string unit(std::string_view path, std::string_view classicUnit) const;
  // A code: its word in quotes ("\"off\"") when the key has words, else its digits.
  std::string code(std::string_view path, int code) const;

 private:
  const InputSource& source_;
  NumberText number_;
};

}  // namespace torva

// SPDX-License-Identifier: Apache-2.0
#include "input/field_words.hpp"

#include <cmath>

#include "input/input_fields.hpp"

namespace torva {

const InputSource::Key* FieldWords::key(std::string_view path) const {
  const auto it = source_.keys.find(path);
  return it == source_.keys.end() ? nullptr : &it->second;
}

std::string FieldWords::shortKey(std::string_view path, std::string_view fallback) const {
  const InputSource::Key* k = key(path);
  if (!k) return std::string(fallback);
  const std::size_t dot = k->name.rfind('.');
  return dot == std::string::npos ? k->name : k->name.substr(dot + 1);
}

std::string FieldWords::label(std::string_view path) const {
  if (source_.assigned.count(path)) return std::string(path);
  const InputSource::Key* k = key(path);
  return k ? k->name : fieldLabel(path);
}

double FieldWords::inKeyUnit(std::string_view path, double v) const {
  const InputSource::Key* k = key(path);
  // A division of the held value by a power of ten: correctly rounded, so 2100 mm gives 2.1 m.
  return k && k->shift != 0 ? v / std::pow(10.0, k->shift) : v;
}

std::string FieldWords::unit(std::string_view path, std::string_view classicUnit) const {
  const InputSource::Key* k = key(path);
  if (!k) return std::string(classicUnit);
  return k->unit.empty() ? std::string() : " " + k->unit;
}

std::string FieldWords::value(std::string_view path, double v, std::string_view classicUnit) const {
  return number_(inKeyUnit(path, v)) + unit(path, classicUnit);
}

std::string FieldWords::code(std::string_view path, int code) const {
  if (const InputSource::Key* k = key(path))
    for (const auto& [c, word] : k->words)
      if (c == code) return "\"" + word + "\"";
  return std::to_string(code);
}

}  // namespace torva

// SPDX-License-Identifier: Apache-2.0
#include "input/field_words.hpp"

#include <cmath>
#include <optional>

#include "input/input_fields.hpp"

namespace torva {

namespace {

// "points[12].coneResistance": the CPT point's index (12) and the path of the key that names
// that value of every point ("points[].coneResistance"); none for any other path.
struct PointPath {
  std::string list;
  std::string index;
};
std::optional<PointPath> pointPath(std::string_view path) {
  constexpr std::string_view kPoints = "points[";
  if (path.substr(0, kPoints.size()) != kPoints) return std::nullopt;
  const std::size_t close = path.find(']', kPoints.size());
  if (close == std::string_view::npos || close == kPoints.size()) return std::nullopt;
  return PointPath{std::string(kPoints) + std::string(path.substr(close)),
                   std::string(path.substr(kPoints.size(), close - kPoints.size()))};
}

}  // namespace

const InputSource::Key* FieldWords::key(std::string_view path) const {
  auto it = source_.keys.find(path);
  // A profile has thousands of points: one key names a value of every point.
  if (it == source_.keys.end())
    if (const std::optional<PointPath> point = pointPath(path)) it = source_.keys.find(point->list);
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
  if (!k) return fieldLabel(path);
  // A point named by the key of its list is the list's element: "cpt.coneResistance[12]".
  if (!source_.keys.contains(path))
    if (const std::optional<PointPath> point = pointPath(path)) return k->name + "[" + point->index + "]";
  return k->name;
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

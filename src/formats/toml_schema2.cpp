// SPDX-License-Identifier: Apache-2.0
#include "formats/toml_schema2.hpp"

#include <algorithm>
#include <cctype>

#include "formats/key_words.hpp"
#include "model/context.hpp"
#include "model/design_methods.hpp"

namespace torva::formats {
namespace {

std::string listed(const std::vector<std::string_view>& words) {
  std::string s;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k) s += k + 1 == words.size() ? " or " : ", ";
    s += '"';
    s += words[k];
    s += '"';
  }
  return s;
}

// Every double of the pile and every soil-row column but the depth and the type has its key.
constexpr bool everyPileNumberHasAKey() {
  for (const FieldSpec<PileInput>& f : field_tables::kPile) {
    const auto* m = std::get_if<double PileInput::*>(&f.member);
    if (!m) continue;
    if (std::ranges::none_of(kPileNumberKeys, [&](const PileNumberKey& k) { return k.member == *m; })) return false;
  }
  return true;
}
constexpr bool everySoilColumnHasAKey() {
  for (const FieldSpec<SoilRow>& f : field_tables::kSoilRow) {
    const auto m = std::get<double SoilRow::*>(f.member);
    if (m == &SoilRow::depth || m == &SoilRow::soilType) continue;
    if (std::ranges::none_of(kLayerKeys, [&](const LayerKey& k) { return k.member == m; })) return false;
  }
  return true;
}
static_assert(everyPileNumberHasAKey());
static_assert(everySoilColumnHasAKey());

}  // namespace

std::optional<int> codeOfWord(CodeWords words, std::string_view word) {
  for (const CodeWord& w : words)
    if (sameWord(w.word, word)) return w.code;
  return std::nullopt;
}

std::string_view wordOfCode(CodeWords words, int code) {
  for (const CodeWord& w : words)
    if (w.code == code) return w.word;
  return {};
}

std::string wordList(CodeWords words) {
  std::vector<std::string_view> list;
  for (const CodeWord& w : words) list.push_back(w.word);
  return listed(list);
}

int methodNumberNamed(std::string_view name) {
  for (const DesignMethod m : kMethodsByNumber)
    if (sameWord(designMethodInfo(m).shortName, name)) return number(m);
  return 0;
}

std::string methodNameList() {
  std::vector<std::string_view> list;
  for (const DesignMethod m : kMethodsByNumber) list.push_back(designMethodInfo(m).shortName);
  return listed(list);
}

int classicShift(FieldUnit unit, int unitSystem) {
  if (unitSystem == kSI) return unit == FieldUnit::kSmallLength ? 3 : 0;
  if (unitSystem == kEnglish) return unit == FieldUnit::kStress || unit == FieldUnit::kModulus ? 3 : 0;
  return 0;
}

std::string_view schema2UnitWord(FieldUnit unit, int unitSystem) {
  const bool english = unitSystem == kEnglish;
  switch (unit) {
    case FieldUnit::kLength: return english ? "ft" : "m";
    case FieldUnit::kSmallLength: return english ? "in" : "m";
    case FieldUnit::kArea: return english ? "in2" : "m2";
    case FieldUnit::kModulus: return english ? "ksi" : "kPa";
    case FieldUnit::kStress: return english ? "ksf" : "kPa";
    case FieldUnit::kUnitWeight: return english ? "pcf" : "kN/m3";
    case FieldUnit::kDegrees: return "degrees";
    case FieldUnit::kPercent: return "%";
    case FieldUnit::kMovement: return english ? "in" : "m";
    case FieldUnit::kNone: break;
  }
  return "";
}

unsigned soilTypeBit(int soilType) {
  switch (soilType) {
    case 1: return kSand;
    case 2: return kClay;
    case 3: return kSilt;
    default: return 0;
  }
}

FieldUnit layerUnit(const LayerKey& k) {
  return k.count ? FieldUnit::kNone : fieldOf(field_tables::kSoilRow, k.member).unit;
}

}  // namespace torva::formats

// SPDX-License-Identifier: Apache-2.0
#include "input/input_fields.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "input/field_tables.hpp"
#include "input/input_rules.hpp"
#include "input/list_reader.hpp"
#include "torva/input.hpp"

namespace torva {
namespace {

using Target = std::variant<int*, double*, std::string*>;

template <class S>
using Member = FieldSpec<S>;

template <class S>
Target targetOf(S& s, const Member<S>& m) {
  return std::visit([&](auto p) -> Target { return &(s.*p); }, m.member);
}

using field_tables::kAreaRow;
using field_tables::kLoad;
using field_tables::kMethods;
using field_tables::kOutput;
using field_tables::kPile;
using field_tables::kSoilRow;
using field_tables::kTitles;

// A dotted name taken apart: head[index].member, each part optional but the head.
struct Path {
  std::string_view head;
  std::optional<std::size_t> index;
  std::string_view member;
};

[[noreturn]] void unknown(std::string_view name, const std::string& why) {
  throw FieldError("unknown field '" + std::string(name) + "': " + why);
}

Path parse(std::string_view name) {
  Path p;
  const std::size_t cut = name.find_first_of(".[");
  p.head = name.substr(0, cut);
  std::string_view rest = cut == std::string_view::npos ? std::string_view() : name.substr(cut);
  if (!rest.empty() && rest.front() == '[') {
    const std::size_t close = rest.find(']');
    const std::string_view digits = rest.substr(1, close == std::string_view::npos ? 0 : close - 1);
    if (close == std::string_view::npos || digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string_view::npos) {
      unknown(name, "expected an index of digits in brackets");
    }
    std::size_t k = 0;
    for (char c : digits) k = k * 10 + static_cast<std::size_t>(c - '0');
    p.index = k;
    rest.remove_prefix(close + 1);
  }
  if (!rest.empty()) {
    if (rest.front() != '.' || rest.size() == 1) unknown(name, "expected '.' and a field name after '" +
                                                               std::string(name.substr(0, name.size() - rest.size())) + "'");
    p.member = rest.substr(1);
  }
  return p;
}

template <class S, std::size_t N>
Target member(S& s, const std::array<Member<S>, N>& members, std::string_view name, std::string_view member) {
  for (const Member<S>& m : members) {
    if (m.name == member) return targetOf(s, m);
  }
  std::string known;
  for (const Member<S>& m : members) known += (known.empty() ? "" : ", ") + std::string(m.name);
  unknown(name, "the fields here are " + known);
}

template <class T>
T& entry(std::vector<T>& list, const Path& p, std::string_view name, const char* what) {
  if (!p.index) unknown(name, std::string("a list of ") + what + ": give an index, as " + std::string(p.head) + "[0]");
  if (*p.index >= list.size()) {
    unknown(name, "the input has " + std::to_string(list.size()) + " " + what +
                      (list.empty() ? "" : " (" + std::string(p.head) + "[0] to [" + std::to_string(list.size() - 1) + "])"));
  }
  return list[*p.index];
}

Target locate(AnalysisInput& in, std::string_view name) {
  const Path p = parse(name);
  auto plain = [&](bool listed) {
    if (p.index.has_value() != listed) unknown(name, listed ? "expected an index" : "not a list");
  };
  auto scalar = [&]() {
    plain(false);
    if (!p.member.empty()) unknown(name, "'" + std::string(p.head) + "' has no fields");
  };
  if (p.head == "unitSystem") return scalar(), &in.unitSystem;
  if (p.head == "bottomDepth") return scalar(), &in.bottomDepth;
  if (p.head == "titles") return plain(false), member(in.titles, kTitles, name, p.member);
  if (p.head == "pile") return plain(false), member(in.pile, kPile, name, p.member);
  if (p.head == "load") return plain(false), member(in.load, kLoad, name, p.member);
  if (p.head == "output") return plain(false), member(in.output, kOutput, name, p.member);
  if (p.head == "methods") {
    plain(false);
    if (p.member.substr(0, 9) == "methodOn[" || p.member == "methodOn") {
      const Path q = parse(p.member);
      if (!q.index || *q.index >= in.methods.methodOn.size() || !q.member.empty())
        unknown(name, "methodOn[k - 1] switches design method k: methodOn[0] to methodOn[8]");
      return &in.methods.methodOn[*q.index];
    }
    return member(in.methods, kMethods, name, p.member);
  }
  if (p.head == "soil") return member(entry(in.soil, p, name, "soil rows"), kSoilRow, name, p.member);
  if (p.head == "areaTable") return member(entry(in.areaTable, p, name, "area rows"), kAreaRow, name, p.member);
  if (p.head == "verificationDepths") {
    double& depth = entry(in.verificationDepths, p, name, "verification depths");
    if (!p.member.empty()) unknown(name, "a verification depth has no fields");
    return &depth;
  }
  unknown(name, "the fields are titles, unitSystem, output, pile, methods, bottomDepth, soil, "
                "verificationDepths, load and areaTable");
}

// Worded as the reader words a token it cannot take, a number in the shortest text that reads
// back to it ('1.5'). The field keeps the dotted name the caller gave: "soil[2].depth" is the
// row the caller indexed, where the reader's "soil row 3 depth" counts from 1.
std::string typeError(std::string_view name, const char* expected, const FieldValue& found) {
  std::string what = std::visit(
      [](const auto& v) -> std::string {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::string>) return quotedToken(v);
        else if constexpr (std::is_same_v<V, double>) return quotedToken(numberText(v));
        else return quotedToken(std::to_string(v));
      },
      found);
  return std::string(name) + ": expected " + expected + ", found " + what;
}

// The file's line and key of a field, which no longer give its value.
void forget(InputSource& source, std::string_view field) {
  if (const auto it = source.lines.find(field); it != source.lines.end()) source.lines.erase(it);
  if (const auto key = source.keys.find(field); key != source.keys.end()) source.keys.erase(key);
}

}  // namespace

FieldValue getField(const AnalysisInput& input, std::string_view name) {
  const Target t = locate(const_cast<AnalysisInput&>(input), name);   // read only
  return std::visit([](auto* p) -> FieldValue { return *p; }, t);
}

void setField(AnalysisInput& input, std::string_view name, const FieldValue& value) {
  const Target t = locate(input, name);
  const FieldValue before = getField(input, name);
  if (int* const* target = std::get_if<int*>(&t)) {
    int v = 0;
    if (const int* i = std::get_if<int>(&value)) {
      v = *i;
    } else if (const double* d = std::get_if<double>(&value)) {
      if (!(std::trunc(*d) == *d && *d >= std::numeric_limits<int>::min() && *d <= std::numeric_limits<int>::max()))
        throw FieldError(typeError(name, "an integer", value));
      v = static_cast<int>(*d);
    } else if (!parseListInteger(std::get<std::string>(value), v)) {
      throw FieldError(typeError(name, "an integer", value));
    }
    **target = v;
  } else if (double* const* target = std::get_if<double*>(&t)) {
    double v = 0;
    if (const int* i = std::get_if<int>(&value)) v = *i;
    else if (const double* d = std::get_if<double>(&value)) v = *d;
    else if (!parseListReal(std::get<std::string>(value), v)) throw FieldError(typeError(name, "a real number", value));
    **target = v;
  } else {
    const std::string* text = std::get_if<std::string>(&value);
    if (!text) throw FieldError(typeError(name, "text", value));
    *std::get<std::string*>(t) = *text;
  }
  // The value no longer comes from its line of the file, nor from the key that gave it; nor do
  // the values that follow from it stand as their keys gave them.
  InputSource& source = input.source;
  const bool newUnits = name == "unitSystem" && before != getField(input, name);
  forget(source, name);
  source.assigned.emplace(name);
  const auto inside = source.keys.find("pile.insideDiameter");
  if (name == "pile.outsideDiameter" && inside != source.keys.end() && inside->second.name == "pile.wallThickness")
    forget(source, "pile.insideDiameter");
  if (newUnits) {
    std::vector<std::string> inUnits;
    for (const auto& [field, key] : source.keys)
      if (!key.unit.empty()) inUnits.push_back(field);
    for (const std::string& field : inUnits) forget(source, field);
  }
}

void forEachField(const AnalysisInput& input, const FieldVisitor& visit) {
  auto group = [&](std::string_view prefix, const auto& s, const auto& members) {
    for (const auto& m : members)
      std::visit([&](auto p) { visit(prefix, m.name, FieldRef(&(s.*p))); }, m.member);
  };
  auto indexed = [](const char* list, std::size_t k, const char* after) {
    return std::string(list) + "[" + std::to_string(k) + "]" + after;
  };
  group("titles.", input.titles, kTitles);
  visit("", "unitSystem", &input.unitSystem);
  group("output.", input.output, kOutput);
  group("pile.", input.pile, kPile);
  for (std::size_t k = 0; k < input.methods.methodOn.size(); ++k)
    visit("methods.", indexed("methodOn", k, ""), &input.methods.methodOn[k]);
  group("methods.", input.methods, kMethods);
  visit("", "bottomDepth", &input.bottomDepth);
  for (std::size_t i = 0; i < input.soil.size(); ++i) group(indexed("soil", i, "."), input.soil[i], kSoilRow);
  for (std::size_t k = 0; k < input.verificationDepths.size(); ++k)
    visit("", indexed("verificationDepths", k, ""), &input.verificationDepths[k]);
  group("load.", input.load, kLoad);
  for (std::size_t k = 0; k < input.areaTable.size(); ++k)
    group(indexed("areaTable", k, "."), input.areaTable[k], kAreaRow);
}

std::vector<std::string> fieldNames(const AnalysisInput& input) {
  std::vector<std::string> names;
  forEachField(input, [&](std::string_view prefix, std::string_view name, const FieldRef&) {
    names.push_back(std::string(prefix) + std::string(name));
  });
  return names;
}

std::string fieldLabel(std::string_view path) {
  // The number of the entry as messages count it, from the index in brackets at `open`.
  auto number = [&](std::string_view text, std::size_t open) {
    std::size_t k = 0;
    for (std::size_t c = open + 1; c < text.size() && text[c] >= '0' && text[c] <= '9'; ++c)
      k = k * 10 + static_cast<std::size_t>(text[c] - '0');
    return std::to_string(k + 1);
  };
  const std::size_t cut = path.find_first_of(".[");
  const std::string_view head = path.substr(0, cut);
  if (cut == std::string_view::npos) {
    if (head == "unitSystem") return "UnitSystem";
    if (head == "soil") return "number of soil rows";
    if (head == "areaTable") return "number of area rows";
    if (head == "verificationDepths") return "number of verification depths";
    if (head == "points") return "number of CPT points";
    if (head == "reserved") return "reserved number";
    return std::string(path);
  }
  if (path[cut] == '.') {
    const std::string_view name = path.substr(cut + 1);
    if (name.substr(0, 9) == "methodOn[") return "methodOn[" + number(name, 8) + "]";
    return std::string(name);
  }
  std::string label;
  if (head == "soil") label = "soil row ";
  else if (head == "areaTable") label = "area row ";
  else if (head == "verificationDepths") label = "verification depth ";
  else if (head == "points") label = "CPT point ";
  else return std::string(path);
  label += number(path, cut);
  const std::size_t dot = path.find('.', cut);
  if (dot != std::string_view::npos) {
    label += ' ';
    label += path.substr(dot + 1);
  }
  return label;
}

}  // namespace torva

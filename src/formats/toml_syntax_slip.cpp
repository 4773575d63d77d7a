// SPDX-License-Identifier: Apache-2.0
#include "formats/toml_syntax_slip.hpp"

#include <vector>

#include "input/input_rules.hpp"

namespace torva::formats {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isBareKeyChar(char c) { return isLetter(c) || isDigit(c) || c == '_' || c == '-' || c == '.'; }

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// The length of the decimal number at the start of `s` (sign, digits, point, exponent); 0 for none.
std::size_t numberLength(std::string_view s) {
  std::size_t k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
  const std::size_t digitsFrom = k;
  while (k < s.size() && isDigit(s[k])) ++k;
  if (k < s.size() && s[k] == '.') ++k;
  while (k < s.size() && isDigit(s[k])) ++k;
  if (k == digitsFrom || (k == digitsFrom + 1 && s[digitsFrom] == '.')) return 0;
  if (k + 1 < s.size() && (s[k] == 'e' || s[k] == 'E') && (isDigit(s[k + 1]) || s[k + 1] == '-' || s[k + 1] == '+')) {
    std::size_t e = k + 1;
    if (s[e] == '-' || s[e] == '+') ++e;
    if (e < s.size() && isDigit(s[e])) {
      while (e < s.size() && isDigit(s[e])) ++e;
      k = e;
    }
  }
  return k;
}

// The lines of `text` before line `line`, and that line.
std::vector<std::string_view> linesUpTo(std::string_view text, int line) {
  std::vector<std::string_view> lines;
  for (std::size_t from = 0; from <= text.size() && static_cast<int>(lines.size()) < line;) {
    std::size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

// The dotted prefix the table headers above give a key: "pile.", "layer[2]." (0-based, as the
// readers count), empty at the top level.
std::string tablePrefix(const std::vector<std::string_view>& before) {
  std::string prefix;
  std::vector<std::pair<std::string, int>> arrays;   // [[name]] headers seen, with their count
  for (const std::string_view raw : before) {
    const std::string_view l = trimmed(raw);
    if (l.starts_with("[[")) {
      const std::size_t end = l.find("]]");
      if (end == std::string_view::npos) continue;
      const std::string name(trimmed(l.substr(2, end - 2)));
      int index = 0;
      bool seen = false;
      for (auto& [n, count] : arrays)
        if (n == name) index = ++count, seen = true;
      if (!seen) arrays.emplace_back(name, 0);
      prefix = name + "[" + std::to_string(index) + "].";
    } else if (l.starts_with("[")) {
      const std::size_t end = l.find(']');
      if (end != std::string_view::npos) prefix = std::string(trimmed(l.substr(1, end - 1))) + ".";
    }
  }
  return prefix;
}

}  // namespace

std::optional<TomlSlip> tomlSyntaxSlip(std::string_view text, int line) {
  if (line < 1) return std::nullopt;
  std::vector<std::string_view> lines = linesUpTo(text, line);
  if (static_cast<int>(lines.size()) != line) return std::nullopt;
  const std::string_view here = trimmed(lines.back());
  lines.pop_back();
  const std::size_t eq = here.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  const std::string_view key = trimmed(here.substr(0, eq));
  if (key.empty()) return std::nullopt;
  for (const char c : key)
    if (!isBareKeyChar(c)) return std::nullopt;
  std::string_view value = trimmed(here.substr(eq + 1));
  if (const std::size_t hash = value.find('#'); hash != std::string_view::npos) value = trimmed(value.substr(0, hash));
  const std::size_t n = numberLength(value);
  if (n == 0 || n == value.size()) return std::nullopt;
  const std::string dotted = tablePrefix(lines) + std::string(key);
  const std::string_view rest = value.substr(n);

  // "30,5": digits, one comma, digits and nothing more.
  if (rest.size() > 1 && rest[0] == ',') {
    bool digits = true;
    for (const char c : rest.substr(1)) digits = digits && isDigit(c);
    if (digits)
      return TomlSlip{dotted, "expected a number, found " + quotedToken(value) + " (a decimal comma? write " +
                                  std::string(value.substr(0, n)) + "." + std::string(rest.substr(1)) + ")"};
  }
  // "30.0 m", "30m", "120 kPa": a number, then a unit of letters (and / ^ digits after them).
  std::string_view unit = trimmed(rest);
  if (!unit.empty() && isLetter(unit[0])) {
    bool word = true;
    for (const char c : unit) word = word && (isLetter(c) || isDigit(c) || c == '/' || c == '^' || c == '.');
    if (word)
      return TomlSlip{dotted, "expected a number without its unit (the file's unit system sets it), found " +
                                  quotedToken(value) + " (write " + std::string(value.substr(0, n)) + ")"};
  }
  return std::nullopt;
}

}  // namespace torva::formats

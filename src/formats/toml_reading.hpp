// SPDX-License-Identifier: Apache-2.0
#pragma once
// The reading of analysis.toml that both schemas share: a checked walk of toml++'s tables, every
// problem named by file, line and key, and the line of every value kept for later checks. Only
// the readers of analysis.toml include it (it brings in toml++).

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/toml_library.hpp"

#include "formats/analysis_toml.hpp"
#include "formats/decimal_text.hpp"
#include "formats/toml_schema.hpp"
#include "input/input_rules.hpp"

namespace torva::formats::toml_reading {

namespace fs = std::filesystem;

inline constexpr double kLargestExactInteger = 9007199254740992.0;   // 2^53

// A key or table missing from the top level is reported at the top of the file, where the
// keys outside the tables belong.
inline constexpr int kTopLine = 1;

inline std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Edit distance, for the key a misspelt one was probably meant to be.
inline std::size_t distance(std::string_view a, std::string_view b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) ==
                        std::tolower(static_cast<unsigned char>(b[j - 1]));
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// " (API RP 2A?)" when `found` is a near miss (case-blind) of one of `words`, as a misspelt key is
// answered; empty otherwise.
template <typename Words, typename WordOf>
std::string nearMiss(std::string_view found, const Words& words, WordOf wordOf) {
  std::string_view closest;
  std::size_t best = found.size() < 4 ? 2 : 3;   // a short word takes one slip only
  for (const auto& w : words) {
    const std::string_view word = wordOf(w);
    const std::size_t d = distance(found, word);   // case-blind
    if (d < best) best = d, closest = word;
  }
  return closest.empty() ? "" : " (" + std::string(closest) + "?)";
}

inline std::string kindOf(const toml::node& n) {
  switch (n.type()) {
    case toml::node_type::string: {
      // Shown, for "30 m" or "115" in quotes is a number written as text.
      const std::string& t = n.as_string()->get();
      double v = 0;
      const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
      const bool number = ec == std::errc() && end == t.data() + t.size() && !t.empty();
      return "text " + quotedText(t) + (number ? " (a number in quotes: write " + t + ")" : "");
    }
    case toml::node_type::integer: return "a whole number";
    case toml::node_type::floating_point: return "a number";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::array: return "a list";
    case toml::node_type::table: return "a table";
    default: return "a date or time";
  }
}

class TomlReader {
 public:
  TomlReader(const std::string& file, std::vector<Problem>& problems, InputSource& source,
             std::string_view text)
      : file_(file), problems_(problems), source_(source), text_(text) {
    lineStarts_.push_back(0);
    for (std::size_t k = 0; k < text.size(); ++k)
      if (text[k] == '\n') lineStarts_.push_back(k + 1);
  }

  static int lineOf(const toml::node& n) { return static_cast<int>(n.source().begin.line); }

  void problem(int line, const std::string& field, const std::string& message) {
    problems_.emplace_back(file_, line, field, field, message);   // a key of the file is its dotted name
  }
  void add(const InputError& e) { problems_.push_back(Problem::fromError(e)); }
  const std::string& file() const { return file_; }

  // Every key of `t` must be one of `known`.
  void checkKeys(const toml::table& t, const std::string& prefix, std::string_view tableName,
                 const std::vector<std::string_view>& known) {
    for (auto&& [key, node] : t) {
      const std::string_view k = key.str();
      if (std::find(known.begin(), known.end(), k) != known.end()) continue;
      // Suggest only a near miss; of two as near, the one that starts as the key does.
      std::string_view closest;
      std::size_t best = 3;
      std::size_t bestPrefix = 0;
      for (std::string_view candidate : known) {
        const std::size_t d = distance(k, candidate);
        std::size_t prefix = 0;
        while (prefix < k.size() && prefix < candidate.size() && k[prefix] == candidate[prefix]) ++prefix;
        if (d < best || (d == best && !closest.empty() && prefix > bestPrefix)) {
          best = d;
          bestPrefix = prefix;
          closest = candidate;
        }
      }
      std::string expected = "expected a key of " + std::string(tableName);
      if (!closest.empty()) expected += " (" + std::string(closest) + "?)";
      problem(static_cast<int>(key.source().begin.line), prefix + std::string(k),
              expected + ", found an unknown key");
    }
  }

  // The node of `key` in `t`, its line recorded; null (and a problem when required) if absent.
  const toml::node* find(const toml::table* t, std::string_view key, const std::string& field,
                         bool required, int tableLine, std::string_view unit = "") {
    const toml::node* n = t ? t->get(key) : nullptr;
    if (n) {
      source_.lines[field] = lineOf(*n);
    } else if (required) {
      problem(tableLine, field,
              "expected a value" + (unit.empty() ? std::string() : " (" + std::string(unit) + ")") +
                  ", found none");
    }
    return n;
  }

  bool integer(const toml::node& n, const std::string& field, int& out) {
    double v = 0;
    if (auto i = n.as_integer()) {
      if (i->get() < INT32_MIN || i->get() > INT32_MAX) {
        problem(lineOf(n), field, "expected a whole number from -2147483648 to 2147483647, found " +
                                      std::to_string(i->get()));
        return false;
      }
      out = static_cast<int>(i->get());
      return true;
    }
    if (auto f = n.as_floating_point()) v = f->get();
    else {
      problem(lineOf(n), field, "expected a whole number, found " + kindOf(n));
      return false;
    }
    if (!(v == std::trunc(v) && v >= INT32_MIN && v <= INT32_MAX)) {
      problem(lineOf(n), field, "expected a whole number, found " + numberText(v));
      return false;
    }
    out = static_cast<int>(v);
    return true;
  }

  bool real(const toml::node& n, const std::string& field, double& out, std::string_view unit = "") {
    if (auto i = n.as_integer()) {
      if (std::abs(static_cast<double>(i->get())) > kLargestExactInteger) {
        problem(lineOf(n), field, "expected a number a double holds exactly, found " +
                                      std::to_string(i->get()));
        return false;
      }
      out = static_cast<double>(i->get());
      return true;
    }
    if (auto f = n.as_floating_point()) {
      if (!std::isfinite(f->get())) {
        problem(lineOf(n), field, "expected a finite number, found " + numberText(f->get()));
        return false;
      }
      out = f->get();
      return true;
    }
    problem(lineOf(n), field,
            "expected a number" + (unit.empty() ? std::string() : " (" + std::string(unit) + ")") +
                ", found " + kindOf(n));
    return false;
  }

  bool text(const toml::node& n, const std::string& field, std::string& out) {
    if (auto s = n.as_string()) {
      out = s->get();
      return true;
    }
    problem(lineOf(n), field, "expected text in quotes, found " + kindOf(n));
    return false;
  }

  // A number's digits as the file writes them (toml++ keeps only the double). The value's
  // position counts code points from 1; the token found there must read as toml++ read it, else
  // (never expected) the shortest digits of the double stand in.
  Decimal writtenDecimal(const toml::node& n) const {
    const double value = n.is_integer() ? static_cast<double>(n.as_integer()->get()) : n.as_floating_point()->get();
    const auto line = static_cast<std::size_t>(n.source().begin.line);
    if (line >= 1 && line <= lineStarts_.size()) {
      std::size_t k = lineStarts_[line - 1];
      for (auto column = n.source().begin.column; column > 1 && k < text_.size() && text_[k] != '\n'; --column) {
        ++k;
        while (k < text_.size() && (static_cast<unsigned char>(text_[k]) & 0xC0) == 0x80) ++k;
      }
      std::size_t end = k;
      while (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_' ||
                                    text_[end] == '.' || text_[end] == '+' || text_[end] == '-'))
        ++end;
      if (auto d = parseDecimal(text_.substr(k, end - k)); d && toDouble(*d) == value) return *d;
    }
    return decimalOf(value);
  }

  // A number of schema 2 moved `shift` decimal places into the unit the classic rows hold.
  bool number(const toml::node& n, const std::string& field, int shift, double& out, std::string_view unit = "") {
    double v = 0;
    if (!real(n, field, v, unit)) return false;
    if (shift == 0) {
      out = v;
      return true;
    }
    const double moved = toDouble(shifted(writtenDecimal(n), shift));
    if (!std::isfinite(moved)) {
      problem(lineOf(n), field, "expected a number a double holds, found " + numberText(v) + " " + std::string(unit));
      return false;
    }
    out = moved;
    return true;
  }

  bool realList(const toml::node& n, const std::string& field, std::vector<double>& out,
                std::string_view unit, int shift = 0) {
    const toml::array* a = n.as_array();
    if (!a) {
      problem(lineOf(n), field, "expected a list of numbers [...], found " + kindOf(n));
      return false;
    }
    out.clear();
    bool ok = true;
    for (std::size_t k = 0; k < a->size(); ++k) {
      const std::string element = field + "[" + std::to_string(k) + "]";
      double v = 0;
      source_.lines[element] = lineOf((*a)[k]);
      ok = number((*a)[k], element, shift, v, unit) && ok;
      out.push_back(v);
    }
    return ok;
  }

  template <typename Record>
  void fields(const toml::table* t, Record& r, std::span<const TomlField<Record>> keys,
              const std::string& prefix, std::string_view tableName, int tableLine, int unitSystem,
              std::initializer_list<std::string_view> alsoKnown = {}) {
    std::vector<std::string_view> known(alsoKnown);
    for (const TomlField<Record>& f : keys) known.push_back(f.name);
    if (t) checkKeys(*t, prefix, tableName, known);
    for (const TomlField<Record>& f : keys) {
      const std::string field = prefix + std::string(f.name);
      const std::string_view unit = tomlUnitWord(f.unit, unitSystem);
      if (const auto* i = std::get_if<int Record::*>(&f.member)) {
        r.*(*i) = static_cast<int>(f.fallback);
        if (const toml::node* n = find(t, f.name, field, f.required, tableLine)) integer(*n, field, r.*(*i));
      } else if (const auto* d = std::get_if<double Record::*>(&f.member)) {
        r.*(*d) = f.fallback;
        if (const toml::node* n = find(t, f.name, field, f.required, tableLine, unit))
          real(*n, field, r.*(*d), unit);
      } else {
        std::string& s = r.*std::get<std::string Record::*>(f.member);
        s.clear();
        if (const toml::node* n = find(t, f.name, field, f.required, tableLine)) text(*n, field, s);
      }
    }
  }

  // A table of the file, or null; a problem when the key holds something else.
  const toml::table* table(const toml::table& root, std::string_view key) {
    const toml::node* n = root.get(key);
    if (!n) return nullptr;
    if (const toml::table* t = n->as_table()) return t;
    problem(lineOf(*n), std::string(key), "expected a table [" + std::string(key) + "], found " + kindOf(*n));
    return nullptr;
  }

  // The tables of an array of tables ([[soil]]), in order.
  std::vector<const toml::table*> tables(const toml::table& root, std::string_view key) {
    std::vector<const toml::table*> list;
    const toml::node* n = root.get(key);
    if (!n) return list;
    const toml::array* a = n->as_array();
    bool ok = a != nullptr;
    if (a)
      for (const toml::node& e : *a) ok = ok && e.is_table();
    if (!ok) {
      problem(lineOf(*n), std::string(key),
              "expected tables [[" + std::string(key) + "]], found " + kindOf(*n));
      return list;
    }
    for (const toml::node& e : *a) list.push_back(e.as_table());
    return list;
  }

 private:
  const std::string& file_;
  std::vector<Problem>& problems_;
  InputSource& source_;
  std::string_view text_;
  std::vector<std::size_t> lineStarts_;
};

inline int tableLine(const toml::table* t) { return t ? TomlReader::lineOf(*t) : kTopLine; }

inline std::string stemOf(const std::string& fileName) { return fs::path(fileName).stem().string(); }
inline std::string withExtension(const std::string& name, const char* extension) {
  return fs::path(name).replace_extension(extension).string();
}

// [cpt] (the same table in both schemas): the stresses of inline points are shifted by
// `resistanceShift` decimal places into the classic unit.
void readCpt(TomlReader& r, const toml::table* t, TomlAnalysis& a, const fs::path& folder, int resistanceShift = 0);
// [files]: the names of the classic run, each one left out following the name of analysis.toml.
void readFiles(TomlReader& r, const toml::table& root, TomlAnalysis& a, const std::string& fileName, int units);
// [[areaTable]], bottomDepth (the deepest soil row unless given) and verificationDepths.
void readAreaAndDepths(TomlReader& r, const toml::table& root, AnalysisInput& in, int units);
// [check] accept = ["W012", ...].
void readCheck(TomlReader& r, const toml::table* t, TomlAnalysis& a);

// Schema 2, read from its parsed root into `result`.
void readSchema2(TomlReader& r, const toml::table& root, TomlRead& result, const fs::path& folder);

}  // namespace torva::formats::toml_reading

// SPDX-License-Identifier: Apache-2.0
#include "formats/toml_design.hpp"
#include "formats/toml_reading.hpp"
#include "formats/toml_schema2.hpp"

#include <algorithm>
#include <cmath>

#include "input/input_rules.hpp"
#include "model/design_methods.hpp"

namespace torva::formats {
namespace {

int lineOf(const toml::node& n) { return static_cast<int>(n.source().begin.line); }

// The design method a short name ("API RP 2A", case-blind) or number names; 0 for none.
int methodNamed(const toml::node& n) {
  if (auto i = n.as_integer()) return i->get() >= 1 && i->get() <= 9 ? static_cast<int>(i->get()) : 0;
  if (auto s = n.as_string()) return methodNumberNamed(s->get());
  return 0;
}

std::string methodNames() {
  std::string names;
  for (DesignMethod m : kMethodsByNumber) {
    if (!names.empty()) names += ", ";
    names += '"';
    names += designMethodInfo(m).shortName;
    names += '"';
  }
  return names;
}

class DesignReader {
 public:
  DesignReader(const std::string& file, std::vector<Problem>& problems, int unitSystem)
      : file_(file), problems_(problems), force_(unitSystem == 1 ? "kip" : "kN") {}

  void problem(const toml::node& n, const std::string& field, const std::string& message) {
    problems_.emplace_back(file_, lineOf(n), field, field, message);
  }

  void keys(const toml::table& t, const std::string& prefix, std::initializer_list<std::string_view> known,
            const std::string& tableName) {
    for (auto&& [key, node] : t) {
      if (std::find(known.begin(), known.end(), key.str()) != known.end()) continue;
      std::string list;
      for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
      const std::string field = prefix + std::string(key.str());
      problems_.emplace_back(file_, static_cast<int>(key.source().begin.line), field, field,
                             "expected a key of " + tableName + " (" + list + "), found an unknown key");
    }
  }

  // A positive number: an action.
  std::optional<double> action(const toml::node& n, const std::string& field) {
    const std::optional<double> v = number(n, field, force_);
    if (v && !(*v > 0 && *v <= kLargestDesignAction)) {
      problem(n, field, "expected an action above 0 and at most " + numberText(kLargestDesignAction) + " (" + force_ +
                            "), found " + numberText(*v));
      return std::nullopt;
    }
    return v;
  }

  std::optional<double> factor(const toml::node& n, const std::string& field) {
    const std::optional<double> v = number(n, field, "");
    if (v && !(*v >= 1 && *v <= kLargestSafetyFactor)) {
      problem(n, field, "expected a safety factor of 1 or more (the capacity is divided by it) and at most " +
                            numberText(kLargestSafetyFactor) + ", found " + numberText(*v));
      return std::nullopt;
    }
    return v;
  }

  // A number for both loadings, or a table { compression = ..., tension = ... }.
  ByLoading factors(const toml::node& n, const std::string& field) {
    ByLoading out;
    if (n.is_number()) {
      out.compression = out.tension = factor(n, field);
      return out;
    }
    const toml::table* t = n.as_table();
    if (!t) {
      problem(n, field, "expected a safety factor or a table { compression = ..., tension = ... }, found " + kind(n));
      return out;
    }
    keys(*t, field + ".", {"compression", "tension"}, field);
    if (const toml::node* c = t->get("compression")) out.compression = factor(*c, field + ".compression");
    if (const toml::node* c = t->get("tension")) out.tension = factor(*c, field + ".tension");
    return out;
  }

  static std::string kind(const toml::node& n) {
    if (n.is_string()) return toml_reading::kindOf(n);   // shown, as the analysis reader shows text
    if (n.is_number()) return "a number";
    if (n.is_boolean()) return "true or false";
    if (n.is_array()) return "a list";
    if (n.is_table()) return "a table";
    return "a date or time";
  }

 private:
  std::optional<double> number(const toml::node& n, const std::string& field, const std::string& unit) {
    double v = 0;
    if (auto i = n.as_integer()) v = static_cast<double>(i->get());
    else if (auto f = n.as_floating_point()) v = f->get();
    else {
      problem(n, field, "expected a number" + (unit.empty() ? std::string() : " (" + unit + ")") + ", found " + kind(n));
      return std::nullopt;
    }
    if (!std::isfinite(v)) {
      problem(n, field, "expected a finite number, found " + numberText(v));
      return std::nullopt;
    }
    return v;
  }

  const std::string& file_;
  std::vector<Problem>& problems_;
  std::string force_;
};

}  // namespace

DesignActions readDesignTable(const toml::table& table, int unitSystem, const std::string& file,
                              std::vector<Problem>& problems) {
  DesignActions a;
  DesignReader r(file, problems, unitSystem);
  r.keys(table, "design.", {"compression", "tension", "basis", "safetyFactor", "methodSafetyFactors", "designMethod"},
         "[design]");
  if (const toml::node* n = table.get("compression")) a.actions.compression = r.action(*n, "design.compression");
  if (const toml::node* n = table.get("tension")) a.actions.tension = r.action(*n, "design.tension");
  if (const toml::node* n = table.get("basis")) {
    const auto s = n->as_string();
    const std::string word = s ? s->get() : "";
    if (const auto basis = valueOfWord(kDesignBasisWords, word)) a.basis = *basis;
    else
      r.problem(*n, "design.basis", "expected " + quotedWords(kDesignBasisWords) + ", found " +
                                        (s ? quotedText(s->get()) : DesignReader::kind(*n)));
  }
  if (const toml::node* n = table.get("safetyFactor")) a.safetyFactor = r.factors(*n, "design.safetyFactor");
  if (const toml::node* n = table.get("methodSafetyFactors")) {
    if (const toml::table* t = n->as_table()) {
      for (auto&& [key, value] : *t) {
        const std::string field = "design.methodSafetyFactors." + std::string(key.str());
        const int method = methodNamed(toml::value<std::string>(std::string(key.str())));
        if (!method) {
          problems.emplace_back(file, static_cast<int>(key.source().begin.line), field, field,
                                "expected a design method (" + methodNames() + "), found " + quotedText(key.str()));
          continue;
        }
        // Keys are case-blind: "fhwa" and "FHWA" name one method, whose factor would be the
        // later one without a word.
        const bool twice = std::any_of(a.methodSafetyFactors.begin(), a.methodSafetyFactors.end(),
                                       [&](const MethodSafetyFactors& m) { return m.designMethod == method; });
        if (twice) {
          problems.emplace_back(file, static_cast<int>(key.source().begin.line), field, field,
                                "expected each design method once, found " + quotedText(key.str()) +
                                    ", a method named before");
          continue;
        }
        a.methodSafetyFactors.push_back({method, r.factors(value, field)});
      }
      // In the methods' order, whatever the order of the file's keys.
      std::stable_sort(a.methodSafetyFactors.begin(), a.methodSafetyFactors.end(),
                       [](const MethodSafetyFactors& x, const MethodSafetyFactors& y) { return x.designMethod < y.designMethod; });
    } else {
      r.problem(*n, "design.methodSafetyFactors",
                "expected a table { \"API RP 2A\" = { compression = ... } }, found " + DesignReader::kind(*n));
    }
  }
  if (const toml::node* n = table.get("designMethod")) {
    a.designMethod = methodNamed(*n);
    if (!a.designMethod)
      r.problem(*n, "design.designMethod", "expected a design method (" + methodNames() + "), found " +
                                               (n->as_string() ? quotedText(n->as_string()->get()) : DesignReader::kind(*n)));
  }
  return a;
}

}  // namespace torva::formats

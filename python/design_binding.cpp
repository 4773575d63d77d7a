// SPDX-License-Identifier: Apache-2.0
// Design actions from Python (a dict with the keys of [design] in analysis.toml) and the
// required penetrations of a run as columns.

#include <pybind11/stl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "bindings.hpp"
#include "columns.hpp"
#include "model/design_methods.hpp"
#include "run_result.hpp"

namespace torva::python {
namespace {

// "safety_factor", "safetyFactor" and "SafetyFactor" name one key.
std::string keyOf(const std::string& k) {
  std::string out;
  for (const char c : k)
    if (c != '_') out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int methodNamed(const py::handle& v, const std::string& field) {
  if (isNumber(v, "Integral")) {
    // Compared as Python ints: 10**30 is no method, not a failed conversion.
    for (int n = 1; n <= 9; ++n)
      if (v.equal(py::int_(n))) return n;
  } else if (py::isinstance<py::str>(v)) {
    std::string name = v.cast<std::string>();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const DesignMethodInfo& info : kDesignMethods) {
      std::string shortName(info.shortName);
      for (char& c : shortName) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (shortName == name) return number(info.method);
    }
  }
  throw py::value_error(field + ": expected a design method's short name (\"FHWA\", \"API RP 2A\" ...) or number 1..9, found " +
                        py::repr(v).cast<std::string>());
}

double numberOf(const py::handle& v, const std::string& field, double atLeast, bool above, double most,
                const char* what) {
  if (!isNumber(v))
    throw py::value_error(field + ": expected a number, found " + py::repr(v).cast<std::string>());
  // Compared as Python numbers first: an int too large for a double is a value too large, not a
  // failed conversion.
  const auto beyond = [&](double bound, int op) {
    const int r = PyObject_RichCompareBool(v.ptr(), py::float_(bound).ptr(), op);
    if (r < 0) throw py::error_already_set();
    return r == 1;
  };
  const bool outside = beyond(most, Py_GT) || beyond(-most, Py_LT);
  const double x = outside ? HUGE_VAL : v.cast<double>();
  if (!std::isfinite(x) || (above ? !(x > atLeast) : !(x >= atLeast)) || x > most)
    throw py::value_error(field + ": expected " + what + ", found " + py::repr(v).cast<std::string>());
  return x;
}

double factorOf(const py::handle& v, const std::string& field) {
  return numberOf(v, field, 1, false, kLargestSafetyFactor, "a safety factor of 1 or more and at most 1000");
}

// A number for both loadings, or a dict {"compression": ..., "tension": ...}.
ByLoading factorsOf(const py::handle& v, const std::string& field) {
  ByLoading out;
  if (!py::isinstance<py::dict>(v)) {
    out.compression = out.tension = factorOf(v, field);
    return out;
  }
  for (auto [key, value] : v.cast<py::dict>()) {
    const std::string k = py::str(key).cast<std::string>();
    std::optional<double>& slot = keyOf(k) == "compression" ? out.compression : out.tension;
    if ((keyOf(k) == "compression" || keyOf(k) == "tension") && slot)
      throw py::value_error(field + "." + k + ": expected compression and tension once each, found one given before");
    if (keyOf(k) == "compression") out.compression = factorOf(value, field + ".compression");
    else if (keyOf(k) == "tension") out.tension = factorOf(value, field + ".tension");
    else throw py::value_error(field + ": expected the keys compression and tension, found '" + k + "'");
  }
  return out;
}

py::object finite(double v) { return std::isfinite(v) ? py::object(py::float_(v)) : py::object(py::none()); }

}  // namespace

bool isNumber(const py::handle& v, const char* kind) {
  return !PyBool_Check(v.ptr()) && py::isinstance(v, py::module_::import("numbers").attr(kind));
}

DesignActions designFrom(const py::object& design) {
  DesignActions a;
  if (design.is_none()) return a;
  if (!py::isinstance<py::dict>(design))
    throw py::type_error("design: expected a dict with the keys of [design], found " +
                         std::string(py::str(design.get_type().attr("__name__"))));
  std::vector<std::string> seen;   // "safety_factor" and "safetyFactor" are one key: given once
  for (auto [key, value] : design.cast<py::dict>()) {
    const std::string k = py::str(key).cast<std::string>();
    const std::string field = "design." + k;
    const std::string name = keyOf(k);
    if (std::find(seen.begin(), seen.end(), name) != seen.end())
      throw py::value_error(field + ": expected each key of [design] once, found a key given before in another spelling");
    seen.push_back(name);
    if (name == "compression" || name == "tension") {
      if (value.is_none()) continue;
      const double x =
          numberOf(value, field, 0, true, kLargestDesignAction, "an action above 0 and at most 1e+12 (kip / kN)");
      (name == "compression" ? a.actions.compression : a.actions.tension) = x;
    } else if (name == "basis") {
      std::string basis = py::isinstance<py::str>(value) ? value.cast<std::string>() : "";
      for (char& c : basis) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));   // as in analysis.toml
      if (basis == "working") a.basis = DesignBasis::kWorking;
      else if (basis == "factored") a.basis = DesignBasis::kFactored;
      else throw py::value_error(field + ": expected 'working' or 'factored', found " + py::repr(value).cast<std::string>());
    } else if (name == "safetyfactor") {
      a.safetyFactor = factorsOf(value, field);
    } else if (name == "methodsafetyfactors") {
      if (!py::isinstance<py::dict>(value))
        throw py::value_error(field + ": expected a dict {\"API RP 2A\": {\"compression\": 2.0}}, found " +
                              py::repr(value).cast<std::string>());
      for (auto [method, factors] : value.cast<py::dict>()) {
        const std::string sub = field + "." + py::str(method).cast<std::string>();
        const int n = methodNamed(method, sub);
        for (const MethodSafetyFactors& before : a.methodSafetyFactors)
          if (before.designMethod == n)
            throw py::value_error(sub + ": expected each design method once, found a method named before");
        a.methodSafetyFactors.push_back({n, factorsOf(factors, sub)});
      }
    } else if (name == "designmethod") {
      if (!value.is_none()) a.designMethod = methodNamed(value, field);
    } else {
      throw py::value_error(field + ": expected a key of [design] (compression, tension, basis, safety_factor, "
                            "method_safety_factors, design_method), found an unknown key");
    }
  }
  return a;
}

py::dict designDict(const DesignActions& a) {
  py::dict d;
  auto pair = [](const ByLoading& v) {
    py::dict p;
    if (v.compression) p["compression"] = *v.compression;
    if (v.tension) p["tension"] = *v.tension;
    return p;
  };
  if (a.actions.compression) d["compression"] = *a.actions.compression;
  if (a.actions.tension) d["tension"] = *a.actions.tension;
  if (a.basis) d["basis"] = *a.basis == DesignBasis::kFactored ? "factored" : "working";
  if (a.safetyFactor.compression || a.safetyFactor.tension) d["safety_factor"] = pair(a.safetyFactor);
  if (!a.methodSafetyFactors.empty()) {
    py::dict methods;
    for (const MethodSafetyFactors& m : a.methodSafetyFactors)
      if (const auto named = designMethodNumbered(m.designMethod))
        methods[py::str(std::string(designMethodInfo(*named).shortName))] = pair(m.factors);
    d["method_safety_factors"] = methods;
  }
  if (const auto named = designMethodNumbered(a.designMethod))
    d["design_method"] = std::string(designMethodInfo(*named).shortName);
  return d;
}

void bindDesign(py::module_& m) {
  m.def("_required_penetration", [](const RunResult& run) {
    const AnalysisResults& r = run.results;
    const std::string& L = r.units.length;
    const std::string& F = r.units.force;
    std::vector<std::string> method, status, reason;
    std::vector<int64_t> number, selected;
    std::vector<double> factor, demand, required, first, falls, largest, largestAt, tip, utilisation;
    auto nan = [](double v) { return std::isfinite(v) ? v : std::nan(""); };
    // In the order of summary.csv, Result.summary() and the page (by method number), so that
    // their rows line up; the check holds them in the report's order.
    std::vector<const RequiredPenetration*> rows;
    for (const RequiredPenetration& p : r.design.methods) rows.push_back(&p);
    std::stable_sort(rows.begin(), rows.end(), [](const RequiredPenetration* a, const RequiredPenetration* b) {
      return a->designMethod < b->designMethod;
    });
    for (const RequiredPenetration* row : rows) {
      const RequiredPenetration& p = *row;
      method.push_back(p.shortName);
      number.push_back(p.designMethod);
      selected.push_back(p.selected ? 1 : 0);
      factor.push_back(p.factor);
      demand.push_back(p.demand);
      required.push_back(nan(p.penetration));
      status.push_back(designStatusWord(p.status));
      first.push_back(nan(p.firstReached));
      falls.push_back(nan(p.fallsBelow));
      largest.push_back(p.largestCapacity);
      largestAt.push_back(p.largestAt);
      tip.push_back(p.tipCapacity);
      utilisation.push_back(nan(p.utilisation));
      reason.push_back(p.reason);
    }
    py::dict columns;
    columns["design_method"] = column(number);
    columns["method"] = column(method);
    columns["selected"] = column(selected);
    columns["safety_factor"] = column(factor);
    columns[py::str("demand_" + F)] = column(demand);
    columns[py::str("required_penetration_" + L)] = column(required);
    columns["design_status"] = column(status);
    columns[py::str("first_reached_" + L)] = column(first);
    columns[py::str("falls_below_" + L)] = column(falls);
    columns[py::str("largest_capacity_" + F)] = column(largest);
    columns[py::str("largest_capacity_at_" + L)] = column(largestAt);
    columns[py::str("tip_capacity_" + F)] = column(tip);
    columns["utilisation"] = column(utilisation);
    columns["design_note"] = column(reason);
    py::dict d;
    const DesignCheck& c = r.design;
    d["columns"] = columns;
    d["applies"] = c.applies;
    d["loading"] = c.tension ? "tension" : "compression";
    d["action"] = c.applies ? py::object(py::float_(c.action)) : py::object(py::none());
    d["basis"] = c.basis == DesignBasis::kFactored ? "factored" : "working";
    d["design_penetration"] = finite(c.designPenetration);
    // A run that stopped before any capacity has no design penetration: neither reached nor not.
    const bool answered = c.applies && c.governingMethod;
    d["design_status"] = answered ? py::object(py::str(designStatusWord(c.status))) : py::object(py::none());
    d["design_method"] = text(c.governingName);
    d["notes"] = c.notes;
    return d;
  });
}

}  // namespace torva::python

// SPDX-License-Identifier: Apache-2.0
// The structured input from Python: the input data file and the CPT data as objects. Fields of
// the input are reached by their dotted names ("pile.outsideDiameter", "soil[2].frictionAngle");
// the package's Python layer turns attribute access (inp.pile.outside_diameter) into these names.

#include <pybind11/stl.h>

#include <charconv>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "bindings.hpp"
#include "columns.hpp"
#include "run_result.hpp"
#include "formats/analysis_file.hpp"
#include "formats/toml_schema.hpp"
#include "input/data_file.hpp"
#include "input/input_rules.hpp"
#include "input/plausibility.hpp"
#include "model/printable.hpp"
#include "torva/input.hpp"

namespace torva::python {
namespace {

py::object toPython(const FieldValue& v) {
  if (const int* i = std::get_if<int>(&v)) return py::int_(*i);
  if (const double* d = std::get_if<double>(&v)) return py::float_(*d);
  return text(std::get<std::string>(v));
}

// A Python value for setField, of the kind of the field at `name` (`now` its value): a real
// number for a numeric field, text for a text field. A NumPy array of no dimensions stands for
// its one item. Text for a number is refused, as a bool is: a file gives neither for one.
FieldValue fromPython(const py::handle& given, const FieldValue& now, const std::string& name) {
  py::object value = py::reinterpret_borrow<py::object>(given);
  if (py::hasattr(value, "ndim") && py::hasattr(value, "item") && py::int_(0).equal(value.attr("ndim")))
    value = value.attr("item")();
  const bool textField = std::holds_alternative<std::string>(now);
  const auto refused = [&]() -> FieldValue {
    const char* expected = textField ? "text" : std::holds_alternative<int>(now) ? "an integer" : "a real number";
    // Text in the reader's words for a token it cannot take; anything else as Python shows it.
    const std::string found = PyUnicode_Check(value.ptr()) ? quotedToken(bytesOf(value)) : std::string(py::repr(value));
    throw py::value_error(printable(name + ": expected " + expected + ", found " + found));
  };
  if (textField) return PyUnicode_Check(value.ptr()) ? FieldValue(bytesOf(value)) : refused();
  if (!isNumber(value)) return refused();
  if (isNumber(value, "Integral")) {
    const py::int_ i = py::reinterpret_steal<py::int_>(PyNumber_Index(value.ptr()));
    if (!i) throw py::error_already_set();
    int overflow = 0;
    const long long v = PyLong_AsLongLongAndOverflow(i.ptr(), &overflow);
    if (!overflow && v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
      return static_cast<int>(v);
  }
  // A real (1.5 for an integer field is refused by setField); an integer too large for a double
  // is a value no field takes.
  PyObject* real = PyNumber_Float(value.ptr());
  if (!real) {
    PyErr_Clear();
    return refused();
  }
  return py::reinterpret_steal<py::float_>(real).cast<double>();
}

// A new entry of a list: a row with the defaults analysis.toml gives (LRFD factors 1), so that an
// input built in Python is the analysis the same words make in a file.
template <typename Entry>
Entry newEntry() {
  if constexpr (std::is_same_v<Entry, SoilRow>) return formats::tomlDefaults(formats::soilKeys());
  else if constexpr (std::is_same_v<Entry, AreaRow>) return formats::tomlDefaults(formats::areaKeys());
  else return Entry{};
}

// A new input: every value the default of analysis.toml.
AnalysisInput newInput() {
  AnalysisInput in;
  in.titles = formats::tomlDefaults(formats::titleKeys());
  in.output = formats::tomlDefaults(formats::outputKeys());
  in.pile = formats::tomlDefaults(formats::pileKeys());
  const std::array<int, 9> on = in.methods.methodOn;
  in.methods = formats::tomlDefaults(formats::methodKeys());
  in.methods.methodOn = on;
  in.load = formats::tomlDefaults(formats::loadKeys());
  return in;
}

// The lists of the input whose length may change, by dotted name.
template <typename Visit>
auto withList(AnalysisInput& in, const std::string& name, Visit visit) {
  if (name == "soil") return visit(in.soil);
  if (name == "areaTable") return visit(in.areaTable);
  if (name == "verificationDepths") return visit(in.verificationDepths);
  throw py::value_error("'" + name + "' is not a list whose length can change");
}

std::size_t listSize(const AnalysisInput& in, const std::string& name) {
  if (name == "methods.methodOn") return in.methods.methodOn.size();
  return withList(const_cast<AnalysisInput&>(in), name, [](auto& list) { return list.size(); });
}

// analysis.toml takes bottomDepth from the last soil row when it is not given: an input built in
// Python (read from no file) has its bottomDepth follow that row while it is the row's depth, so
// that the same words make the same analysis. A value given otherwise stays.
template <typename Change>
void keepingBottomDepth(AnalysisInput& in, Change change) {
  const auto lastDepth = [&] { return in.soil.empty() ? 0.0 : in.soil.back().depth; };
  const double before = lastDepth();
  change();
  if (in.source.file.empty() && in.bottomDepth == before) in.bottomDepth = lastDepth();
}

// The entry of `list` a field name is in ("soil[3].depth": 3 of soil); none for other fields.
std::optional<std::size_t> entryOf(std::string_view field, const std::string& list) {
  if (field.substr(0, list.size() + 1) != list + "[") return std::nullopt;
  std::size_t k = 0;
  const char* first = field.data() + list.size() + 1;
  const auto [end, ec] = std::from_chars(first, field.data() + field.size(), k);
  if (ec != std::errc() || end == first || end == field.data() + field.size() || *end != ']') return std::nullopt;
  return k;
}

// The name of the same field in entry `k`.
std::string inEntry(std::string_view field, const std::string& list, std::size_t k) {
  return list + "[" + std::to_string(k) + std::string(field.substr(field.find(']')));
}

// The lines, keys and assigned names of the entries of `list` move with their entries: one step
// on from `index` when an entry is inserted there, one back past it when it is taken out (its
// own forgotten). A file's line or key never names an entry that did not come from it.
template <typename Fields>
void renumbered(Fields& fields, const std::string& list, std::size_t index, bool inserted) {
  Fields out;
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& field = [&]() -> const std::string& {
      if constexpr (std::is_same_v<Fields, std::set<std::string, std::less<>>>) return *it;
      else return it->first;
    }();
    std::string name = field;
    if (const std::optional<std::size_t> k = entryOf(field, list); k && *k >= index) {
      if (!inserted && *k == index) continue;
      name = inEntry(field, list, inserted ? *k + 1 : *k - 1);
    }
    if constexpr (std::is_same_v<Fields, std::set<std::string, std::less<>>>) out.insert(std::move(name));
    else out.emplace(std::move(name), it->second);
  }
  fields = std::move(out);
}

void renumber(InputSource& source, const std::string& list, std::size_t index, bool inserted) {
  renumbered(source.lines, list, index, inserted);
  renumbered(source.keys, list, index, inserted);
  renumbered(source.assigned, list, index, inserted);
}

void listInsert(AnalysisInput& in, const std::string& name, std::size_t index) {
  keepingBottomDepth(in, [&] { withList(in, name, [&](auto& list) {
    if (index > list.size()) throw py::index_error("list index out of range");
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), newEntry<typename std::decay_t<decltype(list)>::value_type>());
  }); });
  renumber(in.source, name, index, true);
}

void listErase(AnalysisInput& in, const std::string& name, std::size_t index) {
  keepingBottomDepth(in, [&] { withList(in, name, [&](auto& list) {
    if (index >= list.size()) throw py::index_error("list index out of range");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
  }); });
  renumber(in.source, name, index, false);
}

// Every field name with the indices of lists left out: "soil[].depth", "methods.methodOn[]".
std::vector<std::string> schema() {
  AnalysisInput one;
  one.soil.resize(1);
  one.areaTable.resize(1);
  one.verificationDepths.resize(1);
  std::vector<std::string> names;
  for (std::string name : fieldNames(one)) {
    const std::size_t open = name.find('[');
    if (open != std::string::npos) name.erase(open + 1, name.find(']', open) - open - 1);
    if (names.empty() || names.back() != name) names.push_back(name);
  }
  return names;
}

// The lines `torva check` prints for these values: the errors, or the warnings and notes.
std::vector<std::string> problemLines(const AnalysisInput& in, const CptData* cpt, bool errors,
                                      const std::vector<std::string>& accept = {}) {
  std::vector<std::string> lines;
  for (const Problem& p : checkInput(in, cpt ? *cpt : CptData{}, accept))
    if (p.isError() == errors) lines.push_back(printable(p.describe()));
  return lines;
}

std::vector<double> cptColumn(const CptData& c, double CptPoint::*field) {
  std::vector<double> out;
  out.reserve(c.points.size());
  for (const CptPoint& p : c.points) out.push_back(p.*field);
  return out;
}

void setCptColumn(CptData& c, double CptPoint::*field, const std::vector<double>& values) {
  if (values.size() != c.points.size() && !c.points.empty() && !values.empty()) {
    // A new length: both columns are set together with set_points.
    throw py::value_error("expected " + std::to_string(c.points.size()) +
                          " values, one per CPT point, found " + std::to_string(values.size()) +
                          "; set_points(depth, cone_resistance) sets a profile of another length");
  }
  if (c.points.empty()) c.points.resize(values.size());
  for (std::size_t k = 0; k < values.size(); ++k) c.points[k].*field = values[k];
}

// InputError with the lines of the problems as its message and as its `problems`.
void setInputError(const std::vector<std::string>& lines) {
  std::string message;
  py::list list;
  for (const std::string& line : lines) {
    message += (message.empty() ? "" : "\n") + line;
    list.append(line);
  }
  const py::object type = py::module_::import("torva._torva").attr("InputError");
  const py::object error = type(message);
  error.attr("problems") = list;
  PyErr_SetObject(type.ptr(), error.ptr());
}

}  // namespace

void raiseErrors(const std::vector<Problem>& problems) {
  std::vector<std::string> lines;
  for (const Problem& p : problems)
    if (p.isError()) lines.push_back(printable(p.describe()));
  if (lines.empty()) return;
  setInputError(lines);
  throw py::error_already_set();
}

void bindInput(py::module_& m) {
  py::register_exception<InputError>(m, "InputError", PyExc_ValueError);
  // Registered after, so tried first: the message quotes the input, shown with its control
  // bytes escaped as on the command line.
  py::register_exception_translator([](std::exception_ptr p) {
    try {
      if (p) std::rethrow_exception(p);
    } catch (const InputError& e) {
      setInputError({printable(e.what())});
    }
  });

  py::class_<AnalysisInput>(m, "_Input")
      .def(py::init(&newInput))
      .def("get", [](const AnalysisInput& in, const std::string& name) { return toPython(getField(in, name)); })
      .def("set", [](AnalysisInput& in, const std::string& name, const py::handle& value) {
        const FieldValue v = fromPython(value, getField(in, name), name);
        if (name.rfind("soil[", 0) == 0) {
          keepingBottomDepth(in, [&] { setField(in, name, v); });
        } else {
          setField(in, name, v);
        }
      })
      .def("field_names", &fieldNames)
      .def("list_size", &listSize)
      .def("list_insert", &listInsert)
      .def("list_erase", &listErase)
      .def("write", [](const AnalysisInput& in) { return text(writeInput(in)); })
      .def("problems", [](const AnalysisInput& in, const CptData* cpt) { return problemLines(in, cpt, true); },
           py::arg("cpt") = nullptr)
      .def("warnings", [](const AnalysisInput& in, const CptData* cpt, const std::vector<std::string>& accept) {
        return problemLines(in, cpt, false, accept);
      }, py::arg("cpt") = nullptr, py::arg("accept") = std::vector<std::string>{})
      .def("line_of", [](const AnalysisInput& in, const std::string& name) { return in.source.lineOf(name); })
      .def_property_readonly("file", [](const AnalysisInput& in) { return text(in.source.file); })
      .def("copy", [](const AnalysisInput& in) { return AnalysisInput(in); })
      .def("__eq__", [](const AnalysisInput& a, const AnalysisInput& b) { return a == b; });

  py::class_<CptData>(m, "_Cpt")
      .def(py::init<>())
      .def_readwrite("reserved", &CptData::reserved)
      .def("__len__", [](const CptData& c) { return c.points.size(); })
      .def_property("depth", [](const CptData& c) { return column(cptColumn(c, &CptPoint::depth)); },
                    [](CptData& c, const std::vector<double>& v) { setCptColumn(c, &CptPoint::depth, v); })
      .def_property("cone_resistance",
                    [](const CptData& c) { return column(cptColumn(c, &CptPoint::coneResistance)); },
                    [](CptData& c, const std::vector<double>& v) { setCptColumn(c, &CptPoint::coneResistance, v); })
      .def("set_points", [](CptData& c, const std::vector<double>& depth, const std::vector<double>& cone) {
        if (depth.size() != cone.size())
          throw py::value_error("expected as many cone resistances as depths, found " + std::to_string(cone.size()) +
                                " and " + std::to_string(depth.size()));
        c.points.resize(depth.size());
        for (std::size_t k = 0; k < depth.size(); ++k) c.points[k] = CptPoint{depth[k], cone[k]};
      })
      .def("write", [](const CptData& c) { return text(writeCptProfile(c)); })
      .def_property_readonly("file", [](const CptData& c) { return text(c.source.file); })
      .def("copy", [](const CptData& c) { return CptData(c); })
      .def("__eq__", [](const CptData& a, const CptData& b) { return a == b; });

  m.def("_is_plausibility_rule", [](const std::string& id) { return isPlausibilityRule(id); });
  m.def("_input_schema", &schema);
  // The collecting readers: the error carries every problem of the file, as `torva check` lists them.
  m.def("_read_input", [](const py::object& textOf, const std::string& name) {
    const std::string bytes = bytesOf(textOf);
    InputRead read = readInputProblems(bytes, name);
    raiseErrors(read.problems);
    return std::move(read.input);
  });
  m.def("_read_cpt", [](const py::object& textOf, const std::string& name) {
    const std::string bytes = bytesOf(textOf);
    CptRead read = readCptProfileProblems(bytes, name);
    raiseErrors(read.problems);
    return std::move(read.cpt);
  });
  // The files themselves, through the run's bounded reader: never a FIFO or a device, never
  // more than a data file may hold.
  m.def("_read_input_file", [](const std::string& path, const std::string& name) {
    const std::string bytes = readDataFileOrThrow(path, name, "", "a readable input data file");
    InputRead read = readInputProblems(bytes, name);
    raiseErrors(read.problems);
    return std::move(read.input);
  });
  m.def("_read_cpt_file", [](const std::string& path, const std::string& name) {
    const std::string bytes = readDataFileOrThrow(path, name, "", "a readable CPT data file");
    CptRead read = readCptProfileProblems(bytes, name);
    raiseErrors(read.problems);
    return std::move(read.cpt);
  });
  m.def(
      "_run_input",
      [](const AnalysisInput& input, const CptData* cpt, const py::object& clock, const std::vector<std::string>& accept,
         const py::object& design, const formats::ImportedCpt* imported, bool totalResistance) {
        // Copies, so that Python threads may change the objects while the engine runs.
        const AnalysisInput in = input;
        const CptData profile = cpt ? *cpt : CptData{};
        RunOptions options;
        options.fixedClock = clockFrom(clock);
        options.acceptedWarnings = accept;
        options.design = designFrom(design);
        std::ostringstream errors;
        options.errors = &errors;
        auto result = std::make_unique<RunResult>();
        {
          py::gil_scoped_release release;
          InputRun run = runInput(in, profile, options);
          result->completionCode = run.completionCode;
          result->report = std::move(run.report);
          result->plot = std::move(run.plot);
          result->results = std::move(run.results);
          if (imported) formats::keepCptImport(*imported, in.unitSystem, totalResistance, result->results);
        }
        result->errors = printableLines(errors.str());
        return result;
      },
      py::arg("input"), py::arg("cpt") = nullptr, py::arg("clock") = py::none(),
      py::arg("accept") = std::vector<std::string>{}, py::arg("design") = py::none(),
      py::arg("imported") = nullptr, py::arg("total_resistance") = false);
}

}  // namespace torva::python

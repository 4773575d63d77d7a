// SPDX-License-Identifier: Apache-2.0
#pragma once
// The parts of the extension module _torva, each bound in its own file.

#include <pybind11/pybind11.h>

#include <optional>
#include <vector>

#include "torva/problem.hpp"
#include "torva/torva.hpp"

namespace torva::python {

namespace py = pybind11;

void bindResults(py::module_& m);
void bindRuns(py::module_& m);
void bindInput(py::module_& m);
void bindSweep(py::module_& m);
void bindCptImport(py::module_& m);
void bindDesign(py::module_& m);

// Design actions from a dict with the keys of [design] (snake_case or camelCase); None for none.
// A value of the wrong kind raises ValueError naming the key.
DesignActions designFrom(const py::object& design);
py::dict designDict(const DesignActions& actions);

// Raises InputError for every error among `problems`: its message is their lines, one a line,
// as `torva check` prints them, and its `problems` the list of those lines. Returns when none is
// an error.
void raiseErrors(const std::vector<Problem>& problems);

// Whether `v` is a number as Python counts one of `kind` ("Real" or "Integral" of the numbers
// module): int, float, NumPy's scalars, Fraction; never a bool, whose True would read as 1.
bool isNumber(const py::handle& v, const char* kind = "Real");

// A report time stamp from anything with the attributes of a datetime.datetime; None for the
// current local time.
std::optional<DateTime> clockFrom(const py::object& clock);

}  // namespace torva::python

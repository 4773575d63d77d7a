// Runs from Python. The GIL is released while the engine works, so threads of a
// ThreadPoolExecutor run analyses side by side; each run owns all of its state.

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "bindings.hpp"
#include "columns.hpp"
#include "run_result.hpp"

namespace torva::python {
namespace {

namespace fs = std::filesystem;

// The analysis of the folder's names.dat, as `torva run FOLDER` does it, without the console.
void runFolder(const fs::path& folder, const std::optional<DateTime>& clock, RunResult& out) {
  std::ostringstream errors;
  RunOptions options;
  options.workingFolder = folder;
  options.fixedClock = clock;
  options.errors = &errors;   // no console input: a names.dat that ends early is an error
  options.results = &out.results;
  options.reportText = &out.report;
  options.plotText = &out.plot;
  out.completionCode = runFromNamesFile(options);
  out.errors = errors.str();
}

}  // namespace

std::optional<DateTime> clockFrom(const py::object& clock) {
  if (clock.is_none()) return std::nullopt;
  auto part = [&](const char* name) { return py::cast<int>(clock.attr(name)); };
  return DateTime{part("year"), part("month"), part("day"), part("hour"), part("minute"), part("second")};
}

void bindRuns(py::module_& m) {
  m.def(
      "_run_folder",
      [](const std::string& folder, const py::object& clock) {
        const std::optional<DateTime> fixed = clockFrom(clock);
        auto result = std::make_unique<RunResult>();
        {
          py::gil_scoped_release release;
          runFolder(fs::path(folder), fixed, *result);
        }
        return result;
      },
      py::arg("folder"), py::arg("clock") = py::none());

  m.def(
      "_run_texts",
      [](const py::object& inputText, const py::object& cptText, const std::string& inputName,
         const std::string& cptName, const py::object& clock) {
        MemoryRun run;
        run.files.inputPath = inputName;
        run.files.cptPath = cptText.is_none() ? std::string() : cptName;
        run.inputText = bytesOf(inputText);
        if (!cptText.is_none()) run.cptText = bytesOf(cptText);
        RunOptions options;
        options.fixedClock = clockFrom(clock);
        auto result = std::make_unique<RunResult>();
        std::ostringstream errors;
        options.errors = &errors;
        options.results = &result->results;
        {
          py::gil_scoped_release release;
          result->completionCode = runInMemory(run, options);
        }
        result->report = std::move(run.report);
        result->plot = std::move(run.plot);
        result->errors = errors.str();
        return result;
      },
      py::arg("input_text"), py::arg("cpt_text") = py::none(), py::arg("input_name") = "input",
      py::arg("cpt_name") = "cpt", py::arg("clock") = py::none());
}

}  // namespace torva::python

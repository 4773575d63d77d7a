"""TORVA from Python: axial capacity and settlement of driven piles.

    >>> import torva
    >>> result = torva.run_folder("examples/english-pipe")
    >>> result.capacity().head()          # a pandas DataFrame, or a dict of arrays

A run returns a `Result`: `completion_code` (0 complete, 1 stopped early), the `report` and
`plot` texts, `methods` (the curves of each design method as NumPy arrays) and the tables
`capacity()`, `load_settlement()`, `load_distribution()`, `tz_curves()` and `tip_curve()`, with
the columns (units in the names) of the CSV files of `torva run --csv`. A fatal input error raises
`InputError` (a `ValueError`) with the `file:line: field: message` lines of the run.

Without pandas the tables are `Columns`, dicts of columns with `head()`; without NumPy the
arrays are lists.
The engine runs without the GIL, so a `concurrent.futures.ThreadPoolExecutor` runs analyses on
every core.
"""

import os

from . import _torva
from ._torva import MethodCurves, Result

__version__ = _torva.__version__

__all__ = ["Columns", "InputError", "MethodCurves", "Result", "run_folder"]


class InputError(ValueError):
    """A run that ended on a fatal input error (completion code 2).

    The message holds the run's `file:line: field: message` lines; `result` is the run's
    `Result`, with the report as far as it was written.
    """

    def __init__(self, message, result=None):
        super().__init__(message)
        self.result = result


class Columns(dict):
    """A table as a dict of columns (column name to array or list), for interpreters without
    pandas; head(n) and print() show it as rows."""

    def head(self, n=5):
        return Columns({name: values[:n] for name, values in self.items()})

    def rows(self):
        return len(next(iter(self.values()), ()))

    def __repr__(self):
        names = list(self)
        shown = min(self.rows(), 10)
        cells = [[f"{v:.6g}" if isinstance(v, float) else str(v) for v in self[name][:shown]] for name in names]
        widths = [max([len(name)] + [len(c) for c in column]) for name, column in zip(names, cells)]
        lines = ["  ".join(name.rjust(w) for name, w in zip(names, widths))]
        lines += ["  ".join(column[r].rjust(w) for column, w in zip(cells, widths)) for r in range(shown)]
        if self.rows() > shown:
            lines.append(f"... {self.rows()} rows")
        return "\n".join(lines)


def _frame(columns):
    """A dict of columns as a pandas DataFrame when pandas is installed, else as Columns."""
    try:
        import pandas
    except ImportError:
        return Columns(columns)
    return pandas.DataFrame(columns)


def _table_method(name, doc):
    def method(self):
        return _frame(self.table(name))

    method.__name__ = name
    method.__qualname__ = "Result." + name
    method.__doc__ = doc
    return method


Result.capacity = _table_method(
    "capacity",
    "Capacity against penetration in long form, one row per printed method and point: "
    "method, design_method, penetration, vertical depth, skin friction, end bearing (self weight "
    "in tension), ultimate capacity, unit side resistance, plug_flag, in_report_table.")
Result.load_settlement = _table_method(
    "load_settlement", "The nine rows of the load versus settlement table.")
Result.load_distribution = _table_method(
    "load_distribution", "Load and movement at the segment middles for the nine tip movements.")
Result.tz_curves = _table_method(
    "tz_curves",
    "The t-z curves: the layer curves of the report, the node curves of the solution, then the "
    "verification curves (column curve_set).")
Result.tip_curve = _table_method("tip_curve", "The points of the tip (Q-z) curve.")


def _checked(result):
    if result.completion_code == 2:
        raise InputError(result.errors.strip() or "the run ended on a fatal input error", result)
    return result


def run_folder(path, clock=None):
    """Runs the analysis named by `names.dat` in the folder `path`, as `torva run` does.

    The report and plot data file are written where `names.dat` names them. `clock` (a
    `datetime.datetime`) fixes the time stamp of the report. Returns a `Result`; raises
    `FileNotFoundError` when the folder has no `names.dat` and `InputError` on a fatal input
    error.
    """
    folder = os.fspath(path)
    if not os.path.isfile(os.path.join(folder, "names.dat")):
        raise FileNotFoundError(f"no names.dat in '{folder}'")
    return _checked(_torva._run_folder(folder, clock))

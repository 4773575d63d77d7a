"""TORVA from Python: axial capacity and settlement of driven piles.

    >>> import torva
    >>> result = torva.run_folder("examples/english-pipe")
    >>> result.capacity().head()          # a pandas DataFrame, or a dict of arrays

A run returns a `Result`: `completion_code` (0 complete, 1 stopped early), the `report` and
`plot` texts, `methods` (the curves of each design method as NumPy arrays) and the tables
`capacity()`, `load_settlement()`, `load_distribution()`, `tz_curves()` and `tip_curve()`, with
the columns (units in the names) of the CSV files of `torva run --csv`. A fatal input error raises
`InputError` (a `ValueError`) with the `file:line: field: message` lines of the run.

Without pandas the tables are dicts of columns; without NumPy the arrays are lists.
The engine runs without the GIL, so a `concurrent.futures.ThreadPoolExecutor` runs analyses on
every core.
"""

import os

from . import _torva
from ._torva import MethodCurves, Result

__version__ = _torva.__version__

__all__ = ["InputError", "MethodCurves", "Result", "run_folder"]


class InputError(ValueError):
    """A run that ended on a fatal input error (completion code 2).

    The message holds the run's `file:line: field: message` lines; `result` is the run's
    `Result`, with the report as far as it was written.
    """

    def __init__(self, message, result=None):
        super().__init__(message)
        self.result = result


def _frame(columns):
    """A dict of columns as a pandas DataFrame when pandas is installed, else as it is."""
    try:
        import pandas
    except ImportError:
        return columns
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

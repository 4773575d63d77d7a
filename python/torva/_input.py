# SPDX-License-Identifier: Apache-2.0
"""The input data file and the CPT data as Python objects.

Fields carry the names of the data model in snake_case: `inp.pile.outside_diameter` is the
field `pile.outsideDiameter`, `inp.soil[2].friction_angle` is `soil[2].frictionAngle`. Values are
read and written through the engine, so a value of the wrong kind raises ValueError at once,
naming the field: a number field takes a real number (int, float, NumPy's scalars and arrays of
no dimensions, Fraction) but not a bool or text, an integer field a whole number (not 1.5), a
text field text a file can hold. Values outside the physical data model are found by `check()`
and by a run, with the words of `torva check`; a field set here is named by its dotted name
("pile.outsideDiameter"), in the units of the fields, never by the line or key of the file it
was read from.
"""

import os
import re
import warnings as _warnings

from . import _torva


def _accepted(accept):
    """The rule ids of `accept` as a list: one id alone ("W012") or any iterable of ids, each a rule
    of docs/checks.md, as `torva run --accept` takes them; an unknown id raises ValueError rather
    than accepting nothing without a word."""
    ids = [accept] if isinstance(accept, str) else list(accept)
    for rule in ids:
        if not isinstance(rule, str):
            raise TypeError(f"accept: expected a rule id of docs/checks.md (W001 ...), found {rule!r}")
        if not _torva._is_plausibility_rule(rule):
            raise ValueError(f"accept: expected a rule id of docs/checks.md (W001 ...), found {rule!r}")
    return ids


class InputWarning(UserWarning):
    """A warning of `check()`: a value a run takes but that is likely not what was meant."""


def _camel(name):
    first, *rest = name.split("_")
    return first + "".join(part[:1].upper() + part[1:] for part in rest)


def _snake(name):
    return re.sub(r"(?<=[a-z0-9])([A-Z])", r"_\1", name).lower()


class _ListShape:
    def __init__(self, members):
        self.members = members   # None: a list of plain values


def _schema():
    """The tree of field names: dicts for groups, _ListShape for lists, None for values."""
    root = {}
    for name in _torva._input_schema():
        node = root
        parts = name.split(".")
        for k, part in enumerate(parts):
            last = k == len(parts) - 1
            if part.endswith("[]"):
                key = part[:-2]
                shape = node.setdefault(key, _ListShape(None if last else {}))
                node = shape.members
            elif last:
                node[part] = None
            else:
                node = node.setdefault(part, {})
    return root


_SCHEMA = _schema()


def _child(path, name):
    return f"{path}.{name}" if path else name


class _Group:
    """A group of fields (the pile, a soil row ...): attributes are its fields."""

    __slots__ = ("_core", "_path", "_shape")

    def __init__(self, core, path, shape):
        object.__setattr__(self, "_core", core)
        object.__setattr__(self, "_path", path)
        object.__setattr__(self, "_shape", shape)

    def _field(self, name):
        key = _camel(name)
        if name.startswith("_") or key not in self._shape:
            known = ", ".join(_snake(k) for k in self._shape)
            where = f"'{self._path}'" if self._path else "the input"
            raise AttributeError(f"{where} has no field '{name}'; its fields are {known}")
        return key, self._shape[key]

    def __getattr__(self, name):
        key, shape = self._field(name)
        path = _child(self._path, key)
        if shape is None:
            return self._core.get(path)
        if isinstance(shape, _ListShape):
            return _List(self._core, path, shape)
        return _Group(self._core, path, shape)

    def __setattr__(self, name, value):
        key, shape = self._field(name)
        path = _child(self._path, key)
        if shape is None:
            self._core.set(path, value)
        elif isinstance(shape, _ListShape):
            _List(self._core, path, shape)[:] = value
        else:
            raise AttributeError(f"'{path}' is a group of fields; set its fields one by one")

    def __dir__(self):
        return [_snake(k) for k in self._shape]

    def to_dict(self):
        """The values as nested dicts and lists."""
        out = {}
        for key, shape in self._shape.items():
            value = getattr(self, _snake(key))
            out[_snake(key)] = value if shape is None else value.to_dict() if isinstance(value, _Group) else value.to_list()
        return out

    def __repr__(self):
        name = self._path or "AnalysisInput"
        values = ", ".join(f"{_snake(k)}={getattr(self, _snake(k))!r}" for k, s in self._shape.items() if s is None)
        lists = ", ".join(_snake(k) for k, s in self._shape.items() if s is not None)
        return f"{name}({values}{', ' if values and lists else ''}{lists})"


# Lists whose length is fixed: values are set in place.
_FIXED_LISTS = ("methods.methodOn",)


class _List:
    """A list of the input (soil rows, area rows, verification depths, method switches)."""

    __slots__ = ("_core", "_path", "_shape")

    def __init__(self, core, path, shape):
        self._core = core
        self._path = path
        self._shape = shape

    def __len__(self):
        return self._core.list_size(self._path)

    def _index(self, index, size=None):
        size = len(self) if size is None else size
        if not isinstance(index, int):
            index = index.__index__()
        if index < 0:
            index += size
        if not 0 <= index < size:
            raise IndexError(f"{self._path}[{index}]: the list has {size} entries")
        return index

    def __getitem__(self, index):
        if isinstance(index, slice):
            return [self[k] for k in range(*index.indices(len(self)))]
        path = f"{self._path}[{self._index(index)}]"
        if self._shape.members is None:
            return self._core.get(path)
        return _Group(self._core, path, self._shape.members)

    def __setitem__(self, index, value):
        if isinstance(index, slice):
            if index != slice(None):
                raise TypeError("only the whole list can be replaced: lst[:] = values")
            # The new values are taken whole first: they may be this list itself.
            values = [self._entry(v) for v in value]
            before = self.to_list()
            try:
                self._replace(values)
            except Exception:
                self._replace(before)
                raise
            return
        if self._shape.members is not None:
            raise TypeError(f"set the fields of {self._path} rows one by one, or append(**fields)")
        self._core.set(f"{self._path}[{self._index(index)}]", value)

    def _entry(self, value):
        if self._shape.members is None:
            return value
        return value.to_dict() if isinstance(value, _Group) else dict(value)

    def _replace(self, values):
        """Sets the list to `values` (plain values, or rows as dicts)."""
        if self._path in _FIXED_LISTS:
            if len(values) != len(self):
                raise ValueError(f"{self._path}: expected {len(self)} values, one per design method, "
                                 f"found {len(values)}")
            for k, v in enumerate(values):
                self._core.set(f"{self._path}[{k}]", v)
            return
        while len(self):
            self._core.list_erase(self._path, len(self) - 1)
        for v in values:
            if self._shape.members is None:
                self.append(v)
            else:
                self.append(**v)

    def __delitem__(self, index):
        self._core.list_erase(self._path, self._index(index))

    def __iter__(self):
        return (self[k] for k in range(len(self)))

    def insert(self, index, value=None, **fields):
        """Inserts a value, or a row with the given fields (the others 0), before `index`."""
        size = len(self)
        index = max(0, min(size, index + size if index < 0 else index))
        # A row of this list is taken before the insertion moves it.
        if self._shape.members is not None and value is not None:
            fields = {**(value.to_dict() if isinstance(value, _Group) else dict(value)), **fields}
        self._core.list_insert(self._path, index)
        try:
            if self._shape.members is None:
                self._core.set(f"{self._path}[{index}]", 0 if value is None else value)
            else:
                row = _Group(self._core, f"{self._path}[{index}]", self._shape.members)
                for name, v in fields.items():
                    setattr(row, name, v)
        except Exception:
            self._core.list_erase(self._path, index)
            raise

    def append(self, value=None, **fields):
        """Appends a value, or a row: soil.append(depth=80.0, soil_type=1, ...)."""
        self.insert(len(self), value, **fields)

    def to_list(self):
        if self._shape.members is None:
            return list(self)
        return [row.to_dict() for row in self]

    def __eq__(self, other):
        return self.to_list() == (other.to_list() if isinstance(other, _List) else list(other))

    def __repr__(self):
        return repr(self.to_list())


class AnalysisInput(_Group):
    """The whole input data file as named values, in the units of the classic input data file
    (docs/input.md): English ft, in, psf, psi, pcf; SI m, mm, kPa, kN/m3. That holds whatever
    file the values came from: a schema 2 analysis.toml gives SI diameters and wall thicknesses
    in m and English stresses in ksf, held here in mm and psf (`outside_diameter` 900.0 for
    `outsideDiameter = 0.9`), and gives a pipe by its wall thickness, held as `inside_diameter`.

    Read one with `torva.read_input(path)`, or build one from scratch:

        inp = torva.AnalysisInput()
        inp.titles.title = "PIPE PILE"
        inp.unit_system = 1                      # 1 English, 2 SI
        inp.pile.outside_diameter = 24.0
        inp.soil.append(depth=0.0, soil_type=2, ...)
        inp.check()                              # ValueError naming every problem

    Every value starts at the default of analysis.toml (LRFD factors 1, ...); as there,
    `bottom_depth` is the depth of the last soil row until it is given a value of its own.
    `write()` gives the classic text, `save(path)` writes it to a file.
    """

    __slots__ = ()

    def __init__(self, core=None):
        super().__init__(core if core is not None else _torva._Input(), "", _SCHEMA)

    def problems(self, cpt=None):
        """Every error `torva check` finds in these values, in its words ("file:line: field: ...")."""
        return self._core.problems(cpt._core if cpt is not None else None)

    def warnings(self, cpt=None, accept=()):
        """The warnings and notes `torva check` gives for these values, in its words: values a run
        takes but that are likely not what was meant ("... warning: ... [W012]"). The rules of
        `accept` ("W012", docs/checks.md) say nothing. As in `torva check`, the plausibility
        rules (W001 ...) speak only of values a run takes: none while `problems()` lists an
        error."""
        return self._core.warnings(cpt._core if cpt is not None else None, _accepted(accept))

    def check(self, cpt=None, accept=()):
        """Raises ValueError with every error; else issues each warning as an InputWarning (a
        UserWarning) and returns self."""
        problems = self.problems(cpt)
        if problems:
            raise ValueError("\n".join(problems))
        for line in self.warnings(cpt, accept):
            _warnings.warn(line, InputWarning, stacklevel=2)
        return self

    def write(self):
        """The classic text of the input data file."""
        return self._core.write()

    def save(self, path):
        with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
            f.write(self.write())

    def to_toml(self, cpt=None, accept=()):
        """The text of an analysis.toml of these values in schema 2 (docs/input.md): codes by
        name, the soil rows as [[layer]] tables, the units of schema 2, with the points of `cpt`
        (a CptData) and the rules of `accept` ("W012"). `torva.read_analysis` reads it back to
        the same values. A value schema 2 cannot hold (a soil type 1.5, a friction angle in a
        clay row, a pile type without a name) raises InputError naming its field."""
        if cpt is not None and not isinstance(cpt, CptData):
            raise TypeError(f"expected a torva.CptData or None, found {type(cpt).__name__}")
        return _torva._analysis_toml(self._core, cpt._core if cpt is not None else None, _accepted(accept))

    def line_of(self, field):
        """The line of the file a field was read from ("pile.outsideDiameter"), 0 when not known."""
        return self._core.line_of(field)

    @property
    def file(self):
        return self._core.file

    def fields(self):
        """Every field name of this input, dotted, in file order."""
        return self._core.field_names()

    def copy(self):
        return AnalysisInput(self._core.copy())

    def __copy__(self):
        return self.copy()

    def __deepcopy__(self, memo):
        return self.copy()

    def __eq__(self, other):
        return isinstance(other, AnalysisInput) and self._core == other._core

    def __repr__(self):
        return f"<torva.AnalysisInput '{self.titles.title}' from '{self.file}'>" if self.file else \
            f"<torva.AnalysisInput '{self.titles.title}'>"


class CptData:
    """The CPT data file: depths (ft / m) and cone resistances (psf / kPa) as arrays.

        cpt = torva.CptData(depth=[0, 2.5, 5], cone_resistance=[10000, 11200, 12400])
        cpt.cone_resistance = cpt.cone_resistance * 0.9   # same length
        cpt.set_points(depth, cone_resistance)             # another length
    """

    __slots__ = ("_core",)

    def __init__(self, depth=(), cone_resistance=(), core=None):
        self._core = core if core is not None else _torva._Cpt()
        if core is None:
            self.set_points(depth, cone_resistance)

    depth = property(lambda self: self._core.depth, lambda self, v: setattr(self._core, "depth", list(v)))
    cone_resistance = property(lambda self: self._core.cone_resistance,
                               lambda self, v: setattr(self._core, "cone_resistance", list(v)))
    reserved = property(lambda self: self._core.reserved, lambda self, v: setattr(self._core, "reserved", v))

    def set_points(self, depth, cone_resistance):
        self._core.set_points(list(depth), list(cone_resistance))

    def __len__(self):
        return len(self._core)

    def write(self):
        """The classic text of the CPT data file."""
        return self._core.write()

    def save(self, path):
        with open(path, "w", encoding="utf-8", errors="surrogateescape", newline="") as f:
            f.write(self.write())

    @property
    def file(self):
        return self._core.file

    def copy(self):
        return CptData(core=self._core.copy())

    def __eq__(self, other):
        return isinstance(other, CptData) and self._core == other._core

    def __repr__(self):
        return f"<torva.CptData {len(self)} points>"


def read_input(path):
    """Reads an input data file. A file the engine cannot read raises InputError (a ValueError)
    with the `file:line: field: message` line of a run; so does a path that is not a regular file
    (a FIFO, a device) or a file larger than a run reads."""
    return AnalysisInput(_torva._read_input_file(os.fsencode(path), os.fspath(path)))


def read_cpt(path):
    """Reads a CPT data file; errors as for read_input."""
    return CptData(core=_torva._read_cpt_file(os.fsencode(path), os.fspath(path)))

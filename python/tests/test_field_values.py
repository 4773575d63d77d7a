# SPDX-License-Identifier: Apache-2.0
"""A field of the input takes a value of its kind, as a file would give it: a real number for a
number field (NumPy's scalars and arrays of no dimensions, Fraction too), a whole number for an
integer field, text for a text field. A bool, text for a number or an array of values is refused
with the field's dotted name, and the field keeps its value."""

from fractions import Fraction

import pytest

import torva
from conftest import EXAMPLES

np = pytest.importorskip("numpy")


def pipe():
    return torva.read_input(EXAMPLES / "english-pipe" / "pipe24.inp")


def assign(inp, attribute, value):
    *groups, last = attribute.split(".")
    target = inp
    for group in groups:
        name, _, index = group.partition("[")
        target = getattr(target, name)[int(index[:-1])] if index else getattr(target, name)
    if last.endswith("]"):
        name, index = last[:-1].split("[")
        getattr(target, name)[int(index)] = value
    else:
        setattr(target, last, value)


def held(inp, attribute):
    return inp._core.get(attribute)


@pytest.mark.parametrize("attribute, value, expected", [
    ("pile.outside_diameter", 30, 30.0),
    ("pile.outside_diameter", np.float64(30.5), 30.5),
    ("pile.outside_diameter", np.float32(30.5), 30.5),
    ("pile.outside_diameter", np.int64(30), 30.0),
    ("pile.outside_diameter", np.array(30.5), 30.5),
    ("pile.outside_diameter", Fraction(61, 2), 30.5),
    ("pile.pile_type", np.int64(2), 2),
    ("pile.pile_type", 2.0, 2),
    ("pile.pile_type", np.array(2), 2),
    ("pile.pile_type", Fraction(4, 2), 2),
    ("methods.method_on[2]", np.uint8(1), 1),
    ("titles.title", np.str_("PIPE"), "PIPE"),
    ("titles.title", np.array("PIPE"), "PIPE"),
])
def test_a_field_takes_a_value_of_its_kind(attribute, value, expected):
    inp = pipe()
    assign(inp, attribute, value)
    dotted = {"pile.outside_diameter": "pile.outsideDiameter", "pile.pile_type": "pile.pileType",
              "methods.method_on[2]": "methods.methodOn[2]"}.get(attribute, attribute)
    got = held(inp, dotted)
    assert got == expected and type(got) is type(expected)


@pytest.mark.parametrize("attribute, dotted, value, words", [
    ("pile.outside_diameter", "pile.outsideDiameter", True, "expected a real number, found True"),
    ("pile.outside_diameter", "pile.outsideDiameter", np.bool_(False), "expected a real number, found False"),
    ("pile.outside_diameter", "pile.outsideDiameter", np.array(True), "expected a real number, found True"),
    ("pile.outside_diameter", "pile.outsideDiameter", "900", "expected a real number, found '900'"),
    ("pile.outside_diameter", "pile.outsideDiameter", np.array([900.0, 1000.0]),
     "expected a real number, found array([ 900., 1000.])"),
    ("pile.outside_diameter", "pile.outsideDiameter", None, "expected a real number, found None"),
    ("pile.outside_diameter", "pile.outsideDiameter", 1.5j, "expected a real number, found 1.5j"),
    ("pile.outside_diameter", "pile.outsideDiameter", 10**400, "expected a real number, found 1000"),
    ("pile.pile_type", "pile.pileType", True, "expected an integer, found True"),
    ("pile.pile_type", "pile.pileType", "2", "expected an integer, found '2'"),
    ("pile.pile_type", "pile.pileType", Fraction(3, 2), "expected an integer, found '1.5'"),
    ("pile.pile_type", "pile.pileType", np.float64(1.5), "expected an integer, found '1.5'"),
    ("methods.method_on[2]", "methods.methodOn[2]", np.bool_(True), "expected an integer, found True"),
    ("soil[0].depth", "soil[0].depth", "0", "expected a real number, found '0'"),
    ("verification_depths[0]", "verificationDepths[0]", True, "expected a real number, found True"),
    ("titles.title", "titles.title", 3.0, "expected text, found 3.0"),
    ("titles.title", "titles.title", True, "expected text, found True"),
    ("titles.title", "titles.title", b"PIPE", "expected text, found b'PIPE'"),
])
def test_a_value_of_another_kind_is_refused_naming_the_field(attribute, dotted, value, words):
    inp = pipe()
    before = held(inp, dotted)
    with pytest.raises(ValueError) as refused:
        assign(inp, attribute, value)
    assert str(refused.value).startswith(f"{dotted}: {words}")
    assert held(inp, dotted) == before

# SPDX-License-Identifier: Apache-2.0
"""Design actions from Python: the required penetration of each method, the same as the
summary of `torva run` gives, from a dict or from [design] of analysis.toml."""

import math

import pytest

import torva
from conftest import CLOCK, EXAMPLES


@pytest.fixture
def pipe():
    folder = EXAMPLES / "english-pipe"
    return torva.read_input(folder / "pipe24.inp"), torva.read_cpt(folder / "pipe24.cpt")


def test_required_penetration_of_each_method(pipe):
    inp, cpt = pipe
    result = torva.run(inp, cpt, CLOCK, design={"compression": 250, "safety_factor": {"compression": 2.0},
                                                "method_safety_factors": {"API RP 2A": 2.5}})
    frame = result.required_penetration()
    assert list(frame["method"]) == ["FHWA", "USACE", "Revised Lambda", "API RP 2A"]
    assert list(frame["safety_factor"]) == [2.0, 2.0, 2.0, 2.5]
    assert list(frame["demand_kip"]) == [500.0, 500.0, 500.0, 625.0]
    for capacity, required, status, utilisation, demand in zip(
            frame["tip_capacity_kip"], frame["required_penetration_ft"], frame["design_status"],
            frame["utilisation"], frame["demand_kip"]):
        assert utilisation == pytest.approx(demand / capacity)
        assert (status == "not_reached") == math.isnan(required)
        assert status != "not_reached" or capacity < demand
    # FHWA carries 488 kip at the tip: not reached, and so neither is the design penetration.
    assert list(frame["design_status"]) == ["not_reached", "reached", "reached", "reached"]
    attrs = frame.attrs
    assert attrs["applies"] and attrs["loading"] == "compression" and attrs["action"] == 250
    assert attrs["design_status"] == "not_reached" and attrs["design_method"] == "FHWA"
    assert attrs["design_penetration"] is None
    summary = result.summary()
    assert list(summary["safety_factor"]) == [2.0, 2.0, 2.0, 2.5]
    assert list(summary["design_status"]) == list(frame["design_status"])


def test_no_action_for_the_loading_gives_no_rows(pipe):
    inp, cpt = pipe
    frame = torva.run(inp, cpt, design={"tension": 100}).required_penetration()
    assert len(frame["method"]) == 0
    assert not frame.attrs["applies"]
    assert frame.attrs["notes"] == ["no compressive action is given for this compression run: no required penetration"]
    assert len(torva.run(inp, cpt).required_penetration()["method"]) == 0


def test_rows_line_up_with_the_summary():
    """The offshore example reports General first: the rows still follow the summary's order."""
    folder = EXAMPLES / "offshore-si"
    inp, cpt = torva.read_input(folder / "offshore1500.inp"), torva.read_cpt(folder / "offshore1500.cpt")
    result = torva.run(inp, cpt, CLOCK, design={"compression": 8000})
    frame, summary = result.required_penetration(), result.summary()
    assert list(frame["method"]) == list(summary["method"])
    assert list(frame["design_status"]) == list(summary["design_status"])
    general = list(frame["method"]).index("General")
    assert frame["design_status"][general] == "reached_after_drop"


def test_a_run_stopped_before_any_capacity_has_no_design_status(pipe):
    inp, cpt = pipe
    inp = inp.copy()
    inp.bottom_depth = 45.0    # less than the embedded length: the run stops at the soil-extent check
    result = torva.run(inp, cpt, design={"compression": 50})
    assert result.completion_code == 1
    frame = result.required_penetration()
    assert len(frame["method"]) == 0
    assert frame.attrs["design_status"] is None and frame.attrs["design_penetration"] is None


@pytest.mark.parametrize("design, words", [
    ({"compresion": 10}, "design.compresion: expected a key of [design]"),
    ({"compression": -1}, "design.compression: expected an action above 0"),
    ({"compression": 10, "safety_factor": 0.5}, "design.safety_factor: expected a safety factor of 1 or more"),
    ({"compression": 10, "basis": "lrfd"}, "design.basis: expected 'working' or 'factored'"),
    ({"compression": 10, "design_method": "API"}, "design.design_method: expected a design method"),
    # Values whose product would overflow, and an int no double holds.
    ({"compression": 1e308}, "design.compression: expected an action above 0 and at most 1e\\+12"),
    ({"compression": 10**400}, "design.compression: expected an action above 0 and at most 1e\\+12"),
    ({"compression": 10, "safety_factor": 1e308}, "design.safety_factor: expected a safety factor of 1 or more and at most 1000"),
    ({"compression": 10, "design_method": 10**30}, "design.design_method: expected a design method"),
    # One key in two spellings, one method twice: refused, not the later value taken.
    ({"compression": 10, "Compression": 20}, "design.Compression: expected each key of [design] once"),
    ({"compression": 10, "safety_factor": 2, "safetyFactor": 3}, "design.safetyFactor: expected each key"),
    ({"compression": 10, "method_safety_factors": {"fhwa": 2, "FHWA": 3}},
     "design.method_safety_factors.FHWA: expected each design method once"),
    ({"compression": 10, "safety_factor": {"compression": 2, "Compression": 3}},
     "design.safety_factor.Compression: expected compression and tension once each"),
])
def test_bad_values_raise_naming_the_key(pipe, design, words):
    inp, cpt = pipe
    with pytest.raises(ValueError, match=words.replace("[", r"\[").replace("]", r"\]")):
        torva.run(inp, cpt, design=design)


def test_any_real_number_is_a_number_but_a_bool_is_not(pipe):
    """NumPy's scalars (what a value taken from an array is) and fractions are numbers."""
    np = pytest.importorskip("numpy")
    from fractions import Fraction
    inp, cpt = pipe
    plain = torva.run(inp, cpt, CLOCK, design={"compression": 250, "safety_factor": 2, "design_method": 4})
    for number, factor, method in [(np.int64(250), np.float32(2), np.int8(4)), (Fraction(500, 2), Fraction(2), 4)]:
        result = torva.run(inp, cpt, CLOCK, design={"compression": number, "safety_factor": factor,
                                                    "design_method": method})
        assert result.required_penetration().attrs == plain.required_penetration().attrs
    for flag in (True, np.bool_(True)):
        with pytest.raises(ValueError, match="design.compression: expected a number, found True"):
            torva.run(inp, cpt, design={"compression": flag})
    with pytest.raises(ValueError, match="design.design_method: expected a design method"):
        torva.run(inp, cpt, design={"compression": 10, "design_method": np.float64(4)})


def test_the_basis_is_case_blind_as_in_analysis_toml(pipe):
    inp, cpt = pipe
    frame = torva.run(inp, cpt, design={"compression": 100, "basis": "Factored"}).required_penetration()
    assert frame.attrs["basis"] == "factored"


def test_the_design_table_of_analysis_toml(tmp_path):
    text = (EXAMPLES / "english-pipe" / "analysis.toml").read_text()
    (tmp_path / "pipe24.cpt").write_bytes((EXAMPLES / "english-pipe" / "pipe24.cpt").read_bytes())
    path = tmp_path / "analysis.toml"
    path.write_text(text + '[design]\ncompression = 250\ndesignMethod = "usace"\n')
    analysis = torva.read_analysis(path)
    assert analysis.design == {"compression": 250.0, "design_method": "USACE"}
    frame = analysis.run(CLOCK).required_penetration()
    assert frame.attrs["design_method"] == "USACE"
    usace = list(frame["method"]).index("USACE")
    assert frame.attrs["design_penetration"] == frame["required_penetration_ft"][usace]


def test_a_sweep_gives_the_required_penetration_of_every_case(pipe):
    inp, cpt = pipe
    study = torva.sweep(inp, {"pile.total_length": [52, 62]}, cpt, jobs=2, design={"compression": 200})
    assert list(study["design_action_kip"]) == [200] * 8
    single = inp.copy()
    single.pile.total_length = 52.0
    frame = torva.run(single, cpt, design={"compression": 200}).required_penetration()
    first = list(study["required_penetration_ft"])[:4]   # case-1: 52 ft
    assert len(first) == len(frame["required_penetration_ft"]) == 4
    for mine, theirs in zip(first, frame["required_penetration_ft"]):
        if math.isnan(theirs):   # an empty cell: NaN in pandas, None without it
            assert mine is None or math.isnan(mine)
        else:
            assert mine == pytest.approx(theirs, rel=1e-9)


def test_run_folder_takes_design_actions(example):
    result = torva.run_folder(example("english-pipe"), CLOCK, design={"compression": 200})
    assert list(result.summary()["design_status"]) == ["not_reached", "reached", "reached", "reached"]

# SPDX-License-Identifier: Apache-2.0
"""analysis.toml of schema 2 from Python: torva.read_analysis reads it, AnalysisInput.to_toml()
writes it with the same keys, and a run of either gives the report of the classic files."""

import pytest

import torva

from conftest import CLOCK, EXAMPLE_NAMES, EXAMPLES


def analysis_part(report):
    """The report from its input echo on: the heading names the files a run was given."""
    return report[report.index("* INPUT INFORMATION *"):]


@pytest.mark.parametrize("name", EXAMPLE_NAMES)
def test_each_example_reads_and_writes_schema_2_as_its_classic_files_run(example, name):
    folder = example(name)
    classic = torva.run_folder(folder, clock=CLOCK)
    analysis = torva.read_analysis(folder / "analysis-schema2.toml")
    assert analysis_part(analysis.run(clock=CLOCK).report) == analysis_part(classic.report)
    # Written from Python, with the CPT points in the file, read back to the same values.
    text = analysis.to_toml()
    assert text.startswith("# TORVA analysis") and "\nschema = 2\n" in text and "[[layer]]" in text
    (folder / "again.toml").write_text(text)
    again = torva.read_analysis(folder / "again.toml")
    assert again.input == analysis.input
    assert list(again.cpt.depth) == list(analysis.cpt.depth)
    assert list(again.cpt.cone_resistance) == list(analysis.cpt.cone_resistance)
    assert analysis_part(again.run(clock=CLOCK).report) == analysis_part(classic.report)


def test_an_input_built_in_python_in_the_words_of_schema_2(tmp_path):
    inp = torva.AnalysisInput()
    inp.unit_system = 1
    inp.titles.title = "PYTHON PIPE"
    inp.pile.pile_type = 1
    inp.pile.outside_diameter = 24.0
    inp.pile.inside_diameter = 23.0
    inp.pile.elastic_modulus = 29e6
    inp.pile.total_length = 60.0
    inp.pile.length_increment = 1.0
    inp.methods.method_on = [1, 0, 0, 1, 0, 0, 0, 0, 0]
    inp.methods.load_transfer_method = 4
    inp.soil.append(depth=0.0, soil_type=2, effective_unit_weight=60.0, undrained_shear_strength=125.0)
    inp.soil.append(depth=80.0, soil_type=2, effective_unit_weight=60.0, undrained_shear_strength=1100.0)
    inp.bottom_depth = 80.0
    text = inp.to_toml(accept=["W012"])
    for line in ['units = "english"', 'type = "steel pipe"', "wallThickness = 0.5", 'methods = ["FHWA", "API RP 2A"]',
                 'loadTransfer = "API RP 2A"', 'type = "clay"', "undrainedShearStrength = { top = 0.125, bottom = 1.1 }",
                 "elasticModulus = 29000.0", 'accept = ["W012"]']:
        assert line in text, line
    path = tmp_path / "pile.toml"
    path.write_text(text)
    back = torva.read_analysis(path)
    assert back.input == inp
    assert back.accept == ["W012"]
    assert analysis_part(back.run(clock=CLOCK).report) == analysis_part(torva.run(inp, clock=CLOCK).report)

    inp.soil[1].friction_angle = 25.0   # a clay row has no friction angle in schema 2
    with pytest.raises(torva.InputError, match=r"soil\[1\]\.frictionAngle"):
        inp.to_toml()


def test_schema_2_problems_raise_input_error_with_file_line_and_key(tmp_path):
    path = tmp_path / "a.toml"
    path.write_text('schema = 2\nunits = "si"\n[analysis]\nmethods = ["FHWA"]\nloadTransfer = "FHWA"\n'
                    '[pile]\ntype = "pipe"\noutsideDiameter = 0.6\nlength = 20\nelasticModulus = 2e8\nlengthIncrement = 1\n')
    with pytest.raises(torva.InputError, match=r'a\.toml:7: pile\.type: expected "steel pipe"'):
        torva.read_analysis(path)


def _si_pipe_edited(edit):
    analysis = torva.read_analysis("analysis-schema2.toml")
    edit(analysis.input)
    return analysis.input.problems(analysis.cpt) + analysis.input.warnings(analysis.cpt)


@pytest.mark.parametrize("edit, expected", [
    # The file's wall of 0.0127 m made the inside diameter 584.6 mm of the outside 610 mm: with
    # another outside diameter the wall is no longer the file's, and the fields are in mm.
    pytest.param(lambda i: setattr(i.pile, "outside_diameter", 0.61),
                 [": insideDiameter: expected a diameter from 0 to below the outside diameter 0.61 mm, found 584.6 mm"],
                 id="outside-diameter-past-the-wall"),
    pytest.param(lambda i: (setattr(i.pile, "outside_diameter", 0.61), setattr(i.pile, "inside_diameter", 0.5846)),
                 [": pile.outsideDiameter: warning: outside diameter 0.61 mm is below 100 mm, the smallest driven "
                  "pile: did you mean 0.61 m = 610 mm? [W001]"],
                 id="diameters-in-m"),
    pytest.param(lambda i: setattr(i.pile, "elastic_modulus", -1.0),
                 [": pile.elasticModulus: expected a positive modulus of elasticity, found -1"],
                 id="named-as-set"),
    # The rows keep their keys and lines as the list changes around them.
    pytest.param(lambda i: i.soil.__delitem__(0),
                 [":43: layer[0].bottom: note: expected the first layer at the ground surface (0 m), found 3 m"],
                 id="row-taken-out"),
    pytest.param(lambda i: i.soil.insert(1, depth=1.0),
                 [": soil row 2 soilType: expected 1 (sand), 2 (clay) or 3 (silt), found 0",
                  ": soil row 2 effectiveUnitWeight: expected a positive unit weight, found 0"],
                 id="row-put-in"),
    pytest.param(lambda i: (i.soil.insert(0, i.soil[0]), setattr(i.soil[0], "depth", -1.0)),
                 [": soil[0].depth: note: expected the first layer at the ground surface (0 m), found -1 m"],
                 id="row-copied-before-itself"),
    # In English units no key of the file gives its value in its unit; the values read in the
    # other unit are warned of beside the error they make, as a run warns of them.
    pytest.param(lambda i: setattr(i, "unit_system", 1),
                 [": bottomDepth: expected the soil profile to reach two pile diameters below the tip, "
                  "119.667 ft, found 25 ft: a run stops there, before any result (completion code 1)",
                  ": outsideDiameter: warning: outside diameter 610 in is above 400 in, the largest driven pile: "
                  "did you mean 610 mm = 24.0157 in? [W001]",
                  ": elasticModulus: warning: modulus of elasticity 2e+08 psi is outside 100000 to 5e+07 psi "
                  "(timber to steel): it reads as kPa; did you mean 2e+08 kPa = 2.90075e+07 psi? [W004]"]
                 + [f": soil row {k + 1} effectiveUnitWeight: warning: effective unit weight {w} pcf is outside 20 "
                    f"to 160 pcf: it reads as kN/m3; did you mean {w} kN/m3 = {pcf} pcf? [W010]"
                    for k, (w, pcf) in enumerate([("18", "114.586")] * 2 + [("8.5", "54.1101")] * 2 +
                                                 [("9.5", "60.476")] * 2 + [("9", "57.2931")] * 2 +
                                                 [("10", "63.659")] * 2)],
                 id="unit-system"),
])
def test_a_field_set_in_python_is_named_so_and_no_line_of_the_file_claims_it(monkeypatch, edit, expected):
    """Once Python changes a value, no message gives it the line or key of the file (which holds
    another value), in the file's unit: it names the field by its dotted name, in the field's unit,
    as it names the fields that followed from it."""
    monkeypatch.chdir(EXAMPLES / "si-pipe")
    assert _si_pipe_edited(edit) == ["analysis-schema2.toml" + line for line in expected]

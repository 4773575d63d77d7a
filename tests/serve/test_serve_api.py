# SPDX-License-Identifier: Apache-2.0
"""torva serve's JSON API as a script uses it: the analysis as a tree, runs in memory, messages
by key, save, downloads."""
import copy
import pathlib
import re
import urllib.parse
import subprocess
import os
import re

from conftest import convert


def capacities(answer):
    return {m["shortName"]: m["ultimateCapacity"] for m in answer["summary"]["methods"]}


def test_a_longer_pile_carries_more_and_nothing_is_written(served, example):
    before = sorted(os.listdir(example))
    tree = served.tree()
    short = served.run(tree)
    assert short["ran"] and short["completionCode"] == 0 and short["problems"] == []
    assert [c["name"] for c in short["charts"]] == ["ground", "loadSettlement", "distribution"]
    assert all(c["svg"].startswith("<svg") for c in short["charts"])
    longer = copy.deepcopy(tree)
    longer["pile"]["totalLength"] = 42
    long = served.run(longer)
    assert long["summary"]["methods"][0]["penetration"] == 42
    for name, q in capacities(short).items():
        assert capacities(long)[name] > q, name
    assert 0 < long["serverMs"] < 1000
    assert sorted(os.listdir(example)) == before   # a run writes no file


def test_design_actions_of_the_tree_give_the_required_penetration(served):
    tree = served.tree()
    tree["design"] = {"compression": 8000, "safetyFactor": {"compression": 2.5}}
    answer = served.run(tree)
    design = answer["summary"]["design"]
    assert design["applies"] and design["action"] == 8000
    assert 0 < design["designPenetration"] <= 40 and design["status"].startswith("reached")
    assert "Design penetration" in answer["summaryHtml"]
    del tree["design"]
    assert not served.run(tree)["summary"]["design"]["applies"]


def test_messages_name_the_key_they_are_about(served):
    cases = [
        (("pile", "totalLength"), "abc", "pile.totalLength", "expected a number"),
        (("soil", 1, "frictionAngle"), None, "", "found null"),
        (("unitSystem",), "metric", "unitSystem", ""),
    ]
    for where, value, path, words in cases:
        tree = served.tree()
        at = tree
        for k in where[:-1]:
            at = at[k]
        at[where[-1]] = value
        answer = served.run(tree)
        assert not answer["ran"]
        errors = [p for p in answer["problems"] if p["severity"] == "error"]
        assert errors, where
        assert errors[0]["path"] == path or path == "", (where, errors)
        assert words in errors[0]["text"], (where, errors)
        assert ":0:" not in errors[0]["text"] and "analysis.toml:" not in errors[0]["text"]


def test_check_gives_the_plausibility_warnings_of_torva_check(served):
    tree = served.tree()
    tree["soil"][0]["frictionAngle"] = 55   # a sand row above 50 degrees
    status, answer = served.json("POST", "/api/check", {"tree": tree})
    assert status == 200
    warned = [p for p in answer["problems"] if p["rule"] == "W011"]
    assert warned and warned[0]["severity"] == "warning" and warned[0]["path"].startswith("soil[0]"), answer


def test_check_gives_the_warning_of_the_cause_beside_the_error_it_makes(served):
    tree = served.tree()
    tree["pile"]["totalLength"] = 40000   # mm typed for m: the soil stops far above the tip
    status, answer = served.json("POST", "/api/check", {"tree": tree})
    assert status == 200
    marked = {(p["severity"], p["path"], p["rule"]) for p in answer["problems"]}
    assert ("error", "bottomDepth", "") in marked, answer
    assert ("warning", "pile.totalLength", "W003") in marked, answer
    short = next(p for p in answer["problems"] if p["path"] == "bottomDepth")
    assert short["message"].endswith("a run stops there, before any result (completion code 1)"), short


def test_vocabulary_lists_the_nine_methods(served):
    status, v = served.json("GET", "/api/vocabulary")
    assert status == 200
    assert [m["number"] for m in v["methods"]] == list(range(1, 10))
    assert "API RP 2A" in [m["shortName"] for m in v["methods"]]
    assert "summary.csv" in v["downloads"]["csv"]


def test_save_writes_what_torva_convert_writes(served, example, torva_cli, tmp_path):
    # The same example converted from its names.dat by the command line.
    import shutil
    converted = tmp_path / "converted"
    shutil.copytree(example, converted)
    convert(torva_cli, converted)
    status, answer = served.json("POST", "/api/save", {"tree": served.tree()})
    assert status == 200 and answer["saved"], answer
    assert (example / "analysis.toml").read_text() == (converted / "analysis.toml").read_text()
    assert not [n for n in os.listdir(example) if n.startswith(".") or n.endswith(".tmp")]


def test_save_refuses_a_tree_that_does_not_read_and_keeps_the_file(served, example):
    before = (example / "analysis.toml").read_bytes()
    tree = served.tree()
    tree["pile"]["totalLength"] = "forty"
    status, answer = served.json("POST", "/api/save", {"tree": tree})
    assert status == 422 and not answer["saved"]
    assert (example / "analysis.toml").read_bytes() == before


def test_downloads(served):
    tree = {"tree": served.tree()}
    for what, start in [("csv/summary.csv", b"design_method,"), ("analysis.toml", b"# TORVA"),
                        ("page.html", b"<!DOCTYPE html>"), ("report.out", b""), ("plot.plt", b""),
                        ("input.inp", b""), ("profile.cpt", b""),
                        ("springs/json/springs.json", b"{")]:
        status, headers, data = served.request("POST", "/api/download/" + what, tree)
        assert status == 200, (what, data[:200])
        assert "attachment" in headers["Content-Disposition"], what
        assert data.startswith(start) and len(data) > 100, (what, data[:80])
    status, _, _ = served.request("POST", "/api/download/csv/../../etc/passwd", tree)
    assert status == 404


def test_a_downloaded_page_is_dated_and_links_the_installed_methods_document(served):
    """Kept or printed, the page outlives the server: it carries its date as the page of
    `torva run --html` does, and its method links lead to the documents beside the program."""
    status, _, data = served.request("POST", "/api/download/page.html", {"tree": served.tree()})
    page = data.decode()
    date = re.search(r"<th[^>]*>Date</th>\s*<td[^>]*>(\d{4}-\d\d-\d\d \d\d:\d\d)</td>", page)
    assert date, re.findall(r".{80}Date.{80}", page)
    link = re.search(r'href="(file://[^"#]*/methods\.md)#method-7"', page)
    assert link, re.findall(r'href="[^"]*methods[^"]*"', page)
    assert pathlib.Path(urllib.parse.unquote(link.group(1)[len("file://"):])).is_file()


def test_parse_and_cpt_import(served, example):
    status, answer = served.json("POST", "/api/parse", {"toml": (example / "analysis.toml").read_text()})
    assert status == 200 and answer["tree"]["pile"]["totalLength"] == 40
    status, answer = served.json("POST", "/api/parse", {"toml": "x = = 1"})
    assert status == 422 and "line 1" in answer["error"]
    gef = open(os.path.join(os.path.dirname(__file__), "..", "data", "cpt", "cpt17-si.gef")).read()
    tree = served.tree()
    status, answer = served.json("POST", "/api/import-cpt", {"name": "site.gef", "text": gef, "tree": tree})
    assert status == 200, answer
    assert "CPT-17" in answer["account"]
    assert len(answer["cpt"]["depth"]) == len(answer["cpt"]["coneResistance"]) > 0
    assert "file" not in answer["cpt"]
    tree["cpt"] = answer["cpt"]
    run = served.run(tree)
    assert run["ran"] or any(p["path"].startswith("cpt") for p in run["problems"]), run["problems"]
    status, answer = served.json("POST", "/api/import-cpt", {"name": "site.cpt", "text": "1 2", "tree": tree})
    assert status == 422 and "AGS4" in answer["error"]


def test_the_command_line(served, example, torva_cli, tmp_path):
    import subprocess
    (tmp_path / "names.dat").write_text("hello world\n")
    cases = [
        ([str(tmp_path / "none.toml")], 2, "none.toml: expected an analysis.toml or a folder, found no such file"),
        ([str(tmp_path / "names.dat")], 2, "names.dat: expected an analysis.toml or a folder, found names.dat (name the"),
        ([str(tmp_path)], 2, "has no analysis.toml"),
        ([str(example), "--port", "99999"], 64, "port"),
        ([str(example), "--port", str(served.port)], 2, "cannot listen"),   # the port is taken
        ([str(example), "--bogus"], 64, "bogus"),
    ]
    for args, code, words in cases:
        r = subprocess.run([torva_cli, "serve", *args], capture_output=True, text=True, timeout=20)
        assert r.returncode == code, (args, r.returncode, r.stderr)
        assert words in r.stderr and r.stdout == "", (args, r.stderr)
    r = subprocess.run([torva_cli, "serve", "--help"], capture_output=True, text=True, timeout=20)
    assert r.returncode == 0 and "--port" in r.stdout


def test_what_the_cpt_importer_warns_of_is_shown_and_the_run_goes_on(served, example):
    import shutil
    shutil.copy(os.path.join(os.path.dirname(__file__), "..", "data", "cpt", "mismatched-header.gef"), example)
    tree = served.tree()
    tree["cpt"] = {"file": "mismatched-header.gef"}
    answer = served.run(tree)
    assert answer["ran"], answer["problems"]
    warned = [p for p in answer["problems"] if p["text"].startswith("mismatched-header.gef:")]
    assert warned and all(p["severity"] == "warning" for p in warned)


def test_a_schema_2_file_is_edited_and_saved_in_schema_2(example, torva_cli, tmp_path):
    import shutil
    from conftest import tool
    from serve_client import Served
    converted = tmp_path / "converted"
    shutil.copytree(example, converted)
    subprocess.run([torva_cli, "convert", str(converted / "analysis.toml"), "--to-schema", "2",
                    "--output", str(converted / "two.toml")], check=True, capture_output=True)
    s = Served.start(tool("TORVA_SERVE"), example / "analysis-schema2.toml")
    try:
        tree = s.tree()
        assert tree["schema"] == 2 and "layer" in tree and "soil" not in tree
        assert isinstance(tree["layer"][0]["frictionAngle"], dict)   # {top, bottom}
        answer = s.run(tree)
        assert answer["ran"] and answer["summary"]["methods"][0]["penetration"] == 40
        tree["pile"]["length"] = 36
        assert s.run(tree)["summary"]["methods"][0]["penetration"] == 36
        tree["layer"][1]["frictionAngle"] = "x"
        bad = s.run(tree)
        assert not bad["ran"] and bad["problems"][0]["path"].startswith("layer[1].frictionAngle"), bad["problems"]
        status, saved = s.json("POST", "/api/save", {"tree": s.tree()})
        assert status == 200 and saved["saved"]
        assert (example / "analysis-schema2.toml").read_text() == (converted / "two.toml").read_text()
    finally:
        s.stop()


def keys_in_file_order(text):
    """The keys of each table of TOML text, in the order written: {"": [...], "pile": [...]}."""
    import re
    order, table = {"": []}, ""
    for line in text.splitlines():
        header = re.match(r"^\[\[?([A-Za-z]+)\]\]?", line)
        if header:
            table = header.group(1)
            if table not in order[""]:
                order[""].append(table)
            order.setdefault(table, [])
            continue
        key = re.match(r"^([A-Za-z]+) *=", line)
        if key and key.group(1) not in order[table]:
            order[table].append(key.group(1))
    return order


def test_the_tree_keeps_the_order_of_the_file(served, example):
    status, a = served.json("GET", "/api/analysis")
    text = (example / "analysis.toml").read_text()
    order = keys_in_file_order(text)
    for tree in [a["tree"], a["complete"]]:   # the file, and the same as torva convert writes it
        assert list(tree) == order[""], list(tree)
        assert list(tree["pile"]) == order["pile"]
        assert list(tree["soil"][0]) == order["soil"]
    status, parsed = served.json("POST", "/api/parse", {"toml": "b = 1\na = 2\n[z]\ny = 1\nx = { d = 1, c = 2 }\n"})
    assert list(parsed["tree"]) == ["b", "a", "z"] and list(parsed["tree"]["z"]) == ["y", "x"]
    assert list(parsed["tree"]["z"]["x"]) == ["d", "c"]


def schema2(example):
    from conftest import tool
    from serve_client import Served
    return Served.start(tool("TORVA_SERVE"), example / "analysis-schema2.toml")


def problems_at(served, tree, path):
    answer = served.run(tree)
    return [p for p in answer["problems"] if p["path"] == path and p["severity"] == "error"]


def test_the_menus_words_are_the_readers(served, example):
    """Each word of the vocabulary reads where it is offered (schema 2 the word, schema 1 its
    code), and a word outside the list is refused: the page's menus cannot drift from the reader."""
    status, v = served.json("GET", "/api/vocabulary")
    assert {(w["table"], w["key"]) for w in v["words"]} >= {("pile", "type"), ("pile", "tip"), ("analysis", "loading"),
                                                           ("analysis", "cptMethods"), ("layer", "type")}
    assert [t["word"] for t in v["soilTypes"]] == ["sand", "clay", "silt"]
    two = schema2(example)
    try:
        for w in v["words"]:
            for schema, s, table, key, values in [(2, two, w["table"], w["key"], [x["word"] for x in w["words"]]),
                                                  (1, served, w["table1"], w["key1"], [x["code"] for x in w["words"]])]:
                row = table in ("layer", "soil")
                for value in values + ["no such word" if schema == 2 else 99]:
                    tree = s.tree()
                    (tree[table][0] if row else tree.setdefault(table, {}))[key] = value
                    path = f"{table}[0].{key}" if row else f"{table}.{key}"
                    wrong = problems_at(s, tree, path)
                    if value in values:
                        assert not wrong, (schema, path, value, wrong)
                    elif schema == 2:   # schema 1 codes are judged by the checks, by their classic names
                        assert wrong and str(values[0]) in wrong[0]["message"], (path, wrong)
        for m in v["methodKeys"]:
            tree = two.tree()
            tree.setdefault(m["table"], {"compression": 1000})[m["key"]] = v["methods"][3]["shortName"]
            assert not problems_at(two, tree, f"{m['table']}.{m['key']}"), m
        # Keys written as a word in both schemas: each word reads, in any case where the reader
        # says so; another is refused by a message listing the vocabulary's words.
        assert {(w["table"], w["key"]) for w in v["wordValues"]} == {("design", "basis"), ("cpt", "format"),
                                                                   ("cpt", "resistance")}
        for w in v["wordValues"]:
            listed = ", ".join(f'"{x}"' for x in w["words"][:-1]) + f' or "{w["words"][-1]}"'
            for s, table, key in [(two, w["table"], w["key"]), (served, w["table1"], w["key1"])]:
                for value in w["words"] + [w["words"][-1].upper(), "no such word"]:
                    tree = s.tree()
                    tree.setdefault(table, {"compression": 1000})[key] = value
                    wrong = problems_at(s, tree, f"{table}.{key}")
                    if value in w["words"] or (w["caseBlind"] and value.lower() in w["words"]):
                        assert not wrong, (table, key, value, wrong)
                    else:
                        assert wrong and wrong[0]["message"] == f'expected {listed}, found "{value}"', (key, value, wrong)
    finally:
        two.stop()


def test_a_layer_gains_the_keys_its_type_allows(example):
    s = schema2(example)
    try:
        status, v = s.json("GET", "/api/vocabulary")
        tree = s.tree()
        sand, clay = tree["layer"][0], tree["layer"][1]
        assert sand["type"] == "sand" and clay["type"] == "clay"
        for k in v["layerKeys"]:
            for at, layer in [(0, sand), (1, clay)]:
                if k["name"] in layer:
                    continue
                t = s.tree()
                t["layer"][at][k["name"]] = 1 if k["name"].startswith("lrfd") else 0
                wrong = [p for p in s.run(t)["problems"] if p["path"].startswith(f"layer[{at}]") and p["severity"] == "error"]
                assert bool(wrong) == (layer["type"] not in k["types"]), (k, at, wrong)
        t = s.tree()
        del t["layer"][0]["sptN"]
        t["layer"][0]["sptN"] = {"top": 8, "bottom": 30}   # added back, at the end of the row
        assert s.run(t)["ran"]
    finally:
        s.stop()


def test_the_summary_links_open_the_methods_document(served):
    status, answer = served.json("POST", "/api/run", {"tree": served.tree()})
    assert 'href="methods.md#method-7"' in answer["summaryHtml"]
    status, headers, page = served.request("GET", "/methods.html")
    assert status == 200 and headers["Content-Type"].startswith("text/html")
    assert "script-src 'self'" in headers["Content-Security-Policy"]
    text = page.decode()
    assert '<a id="method-7"></a>\n<h2>7 ICP/MTD</h2>' in text and '<a id="load-transfer"></a>' in text
    # The document read as one: its emphasis, links, formulas and table are the page's own tags,
    # and only those (what it says about < and > is text).
    body = text[text.index('<body class="document">') + 23:text.index("</body>")]
    own = re.compile(r'</?(p|ul|ol|li|strong|em|code|pre|table|tr|th|td|h[1-4]|a)>|<ol start="\d+">|'
                     r'<pre class="(formula|doc)">|<table class="doc">|<a (href="#|id=")[a-z0-9-]+">')
    assert [t for t in re.findall(r"<[^>]*>", body) if not own.fullmatch(t)] == []
    assert '<strong>Reference.</strong>' in body and '<a href="#cpt-clay">shared clay rule</a>' in body
    assert '<table class="doc">' in body and '<pre class="formula">' in body and "**" not in body
    assert "&lt; 0.4, else" in text and "(β &gt; 0)" in text

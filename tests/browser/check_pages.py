#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""The results page as a person sees it: the examples' pages loaded in headless Chromium.

For every page: each chart (SVG) has a size, each curve is drawn, no text lies outside its chart
or on another text, no table cell or text overflows, the input tables are drawn (the pile, every
soil row), the warnings box shows at the top where the input has a typo and nowhere else; a screenshot of the page and its PDF printout are
written beside the findings. Usage: check_pages.py TORVA OUTPUT_FOLDER [--docs DOCS_FOLDER]

With --docs the screenshots shown in the README are refreshed from the English example.
Each printout must keep within the pages expected for its example, with no page more than a
third empty but the last, and a "page N of M" on every page. Standard library only; Chromium
and poppler-utils (pdfinfo, pdftoppm, pdftotext) from the PATH.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# Height of the paper in mm by its width to height ratio above 0.74: A4, Letter.
PAPER_HEIGHT_MM = {False: 297.0, True: 279.4}

# The most pages each printout may take, on Letter and on A4.
MOST_PAGES = {"english-pipe": 5, "english-pipe-a4": 4, "si-pipe": 4, "si-pipe-a4": 4, "offshore-si": 5,
              "offshore-si-a4": 5, "english-pipe-tension-factored": 5, "english-pipe-tension-factored-a4": 5,
              "english-pipe-stopped": 3, "english-pipe-stopped-a4": 3, "si-pipe-warning": 5, "si-pipe-warning-a4": 5,
              "offshore-si-ags4-pushes": 6, "offshore-si-ags4-pushes-a4": 5, "offshore-si-gef-long": 5,
              "offshore-si-gef-long-a4": 5, "offshore-ags4-schema2": 6, "offshore-ags4-schema2-a4": 6}

# The plausibility warning the box at the top of a page must show; the other pages have none
# (english-pipe-stopped neither: its soil stops above the tip, and the run stops there rather
# than carrying the deepest row down, as a warning would say).
WARNED = {"si-pipe-warning": "W002", "offshore-si-ags4-pushes": "W022", "offshore-ags4-schema2": "W041"}

# Tall enough for the longest page; a shorter page leaves the background below it.
SCREENSHOT_HEIGHT = 5600

# (example, settlements, the variant's edit of the input data file or None)
PAGES = [
    # A typed outside diameter (1610 for 610 mm): the run goes ahead and the page warns first.
    ("si-pipe", "5", ("warning", [("\n0.0 0.0 610.0 584.6 ", "\n0.0 0.0 1610.0 584.6 ")])),
    ("english-pipe", "0.25,0.5", None),
    ("si-pipe", "5,10,25", None),
    ("offshore-si", "10,25", None),
    # Tension with LRFD factors: the self weight and the factored basis.
    ("english-pipe", "0.1", ("tension-factored", [("\n2 1.0\n", "\n1 1.0\n"), (" 1.0 1.0 0.0\n", " 0.8 0.9 0.0\n")])),
    # The soil ends above the tip: the run stops early and the page shows why, and the ground.
    ("english-pipe", "0.1", ("stopped", [("\n80.0 1.0 0.8 65.0 36.0 40.0\n", "\n58.0 1.0 0.8 65.0 36.0 40.0\n"),
                                         ("\n80.0 0.0\n", "\n58.0 0.0\n")])),
]


def long_gef(path):
    """A 2 cm sounding from 0.5 to 47 m with cone resistance, sleeve friction and u2 that reach
    1.3 MPa: 2326 scans, which the import averages to fewer than 1000 points."""
    import math
    lines = ["#GEFID= 1, 1, 0", "#PROCEDURECODE= GEF-CPT-Report, 1, 1, 2, -", "#TESTID= CPT-40",
             "#ZID= 31000, -2.10, 0.01", "#MEASUREMENTVAR= 3, 0.75, -, net area ratio", "#COLUMN= 4",
             "#COLUMNINFO= 1, m, penetration length, 1", "#COLUMNINFO= 2, MPa, cone resistance, 2",
             "#COLUMNINFO= 3, MPa, local friction, 3", "#COLUMNINFO= 4, MPa, pore pressure u2, 6",
             "#LASTSCAN= 2326", "#EOH="]
    for k in range(2326):
        z = 0.5 + 0.02 * k
        clay = 4 <= z < 12 or 25 <= z < 33
        qc = (1.0 + 0.05 * z if clay else 2 + 0.7 * z) * (1 + 0.15 * math.sin(7 * z))
        u2 = 0.9 + 0.05 * (z - 25) if 25 <= z < 33 else 0.01 * z
        lines.append("%.2f %.3f %.4f %.4f" % (z, qc, qc * (0.035 if clay else 0.007), u2))
    open(path, "w").write("\n".join(lines) + "\n")


def cpt_source(sample, *keys):
    """A variant of an example that reads its CPT from `sample` through analysis.toml: a file of
    tests/data/cpt, or a function that writes one into the folder."""
    def prepare(folder):
        if callable(sample):
            name = sample.__name__ + ".gef"
            sample(os.path.join(folder, name))
        else:
            name = sample
            shutil.copyfile(os.path.join(SOURCE, "tests", "data", "cpt", name), os.path.join(folder, name))
        toml = os.path.join(folder, "analysis.toml")
        text = open(toml).read()
        old = text[text.index("\n[cpt]\n"):]
        old = old[:old.index("\n[", 1)]
        open(toml, "w").write(text.replace(old, "\n[cpt]\nfile = \"%s\"\n%s\n" % (name, "\n".join(keys))))
        return toml
    return prepare


# Pages of a CPT read from a site investigation's file: qt, fs, u2, the friction ratio and the
# account of the import beside the capacity.
PAGES += [
    ("offshore-si", "10,25", ("ags4-pushes", cpt_source("offshore-pushes.ags", 'location = "BH01"'))),
    ("offshore-si", "10,25", ("gef-long", cpt_source(long_gef, 'resistance = "qt"'))),
]

# The worked example of schema 2 (analysis.toml alone): the input in the file's words, the
# layers as one table.
PAGES += [
    ("offshore-ags4", "10,25", ("schema2", lambda folder: os.path.join(folder, "analysis.toml"))),
]

# Design actions of each example's pages (its variants too): the summary gives the required
# penetrations and the capacity chart marks them.
DESIGN = {
    "english-pipe": ["--design-load", "compression=200,tension=60"],   # FHWA falls short in compression
    "si-pipe": ["--design-load", "compression=600"],
    "offshore-si": ["--design-load", "compression=8000"],
}

# Injected into a copy of the page (the page itself has no script): the findings go into the
# DOM, which --dump-dom prints.
CHECKER = r"""
<script>
(function () {
  const problems = [];
  let svgs = 0, series = 0, texts = 0, marks = 0;
  // A text must lie wholly within the drawing: the chart's content box, inside its border and
  // padding, with no tolerance (a glyph past it is cut off).
  const inside = (a, b) => a.left >= b.left && a.right <= b.right && a.top >= b.top && a.bottom <= b.bottom;
  const contentBox = (svg) => {
    const r = svg.getBoundingClientRect(), s = getComputedStyle(svg), v = (x) => parseFloat(x) || 0;
    return {left: r.left + v(s.borderLeftWidth) + v(s.paddingLeft),
            right: r.right - v(s.borderRightWidth) - v(s.paddingRight),
            top: r.top + v(s.borderTopWidth) + v(s.paddingTop),
            bottom: r.bottom - v(s.borderBottomWidth) - v(s.paddingBottom)};
  };
  const overlap = (a, b) => Math.min(a.right, b.right) - Math.max(a.left, b.left) > 1 &&
                            Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top) > 1;
  for (const svg of document.querySelectorAll('svg')) {
    svgs++;
    const name = svg.getAttribute('aria-label');
    const box = svg.getBoundingClientRect();
    if (!(box.width > 0 && box.height > 0)) problems.push('chart "' + name + '" has no size');
    for (const p of svg.querySelectorAll('polyline.series')) {
      series++;
      const b = p.getBBox();
      if (p.points.numberOfItems > 1 && b.width <= 0 && b.height <= 0)
        problems.push('a curve of "' + name + '" is not drawn: ' + p.dataset.name);
    }
    for (const m of svg.querySelectorAll('g.point-mark circle')) {
      marks++;
      const b = m.getBoundingClientRect();
      if (!(b.width > 0) || !inside(b, box)) problems.push('a required-penetration mark of "' + name + '" is not drawn');
    }
    const content = contentBox(svg);
    const placed = [];
    for (const t of svg.querySelectorAll('text')) {
      texts++;
      const r = t.getBoundingClientRect();
      if (t.textContent.trim() && !(r.width > 0)) problems.push('text "' + t.textContent + '" has no size');
      if (!inside(r, content)) problems.push('text "' + t.textContent + '" lies outside "' + name + '" by ' +
                                           Math.max(content.left - r.left, r.right - content.right, content.top - r.top, r.bottom - content.bottom).toFixed(2) + ' px');
      for (const q of placed)
        if (overlap(r, q.r)) problems.push('text "' + t.textContent + '" lies on "' + q.t + '" in "' + name + '"');
      placed.push({r: r, t: t.textContent});
    }
  }
  for (const c of document.querySelectorAll('td, th'))
    if (c.scrollWidth > c.clientWidth + 1) problems.push('table cell "' + c.textContent + '" overflows');
  // No text runs past its box or the page.
  for (const c of document.querySelectorAll('h1, h2, h3, p, pre, li, code'))
    if (c.scrollWidth > c.clientWidth + 1 && getComputedStyle(c).display !== 'inline')
      problems.push('text "' + c.textContent.slice(0, 60) + '" overflows its box');
  if (document.documentElement.scrollWidth > window.innerWidth)
    problems.push('the page is wider than the window: ' + document.documentElement.scrollWidth + ' px');
  // The input: its tables drawn, every soil row and every key of the pile.
  const input = {};
  const section = document.querySelector('section.input');
  if (section) {
    for (const t of section.querySelectorAll('table')) {
      const b = t.getBoundingClientRect();
      if (!(b.width > 0 && b.height > 0)) problems.push('an input table has no size: ' + t.className);
      for (const c of t.querySelectorAll('td, th'))
        if (c.textContent.trim() && !(c.getBoundingClientRect().width > 0)) problems.push('input cell "' + c.textContent + '" has no size');
    }
    input.pileKeys = section.querySelectorAll('table.pile th code').length;
    input.soilRows = section.querySelectorAll('table.soil-rows tbody tr').length;
    input.soilColumns = section.querySelectorAll('table.soil-rows thead th').length;
  }
  // The warnings box at the top: shown, and above the summary.
  const box = document.querySelector('div.warnings');
  const warnings = box ? {text: box.textContent, shown: box.getBoundingClientRect().height > 0,
                          first: box.getBoundingClientRect().top < document.querySelector('h2').getBoundingClientRect().top}
                       : null;
  const out = document.createElement('pre');
  out.id = 'browser-check';
  out.hidden = true;
  out.textContent = JSON.stringify({svgs: svgs, series: series, texts: texts, marks: marks, problems: problems,
                                    input: section ? input : null, warnings: warnings,
                                    height: document.documentElement.scrollHeight});
  document.body.appendChild(out);
})();
</script>
"""


def chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    sys.exit("check_pages: no chromium on the PATH (Debian: apt-get install chromium)")


def browse(browser, args, url):
    with tempfile.TemporaryDirectory() as profile:
        # Chromium refuses to start as root without --no-sandbox; others keep its sandbox.
        root = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
        command = [browser, "--headless"] + root + ["--disable-gpu", "--disable-quic",
                   "--no-first-run", "--disable-background-networking", "--disable-component-update",
                   "--disable-sync", "--user-data-dir=" + profile, "--hide-scrollbars"] + args + [url]
        done = subprocess.run(command, capture_output=True, text=True, timeout=120)
        return done.stdout


def checked_page(browser, html, checked, script, pre_id, args):
    """Loads `html`, written to `checked` with `script` before </body>, and returns what the script
    left in <pre id=pre_id> as JSON, or None when the page did not load."""
    open(checked, "w", encoding="utf-8").write(html.replace("</body>", script + "</body>"))
    dom = browse(browser, args, "file://" + checked)
    found = re.search(r'<pre id="%s"[^>]*>(.*?)</pre>' % pre_id, dom, re.S)
    if not found:
        return None
    return json.loads(found.group(1).replace("&quot;", '"').replace("&amp;", "&")
                      .replace("&lt;", "<").replace("&gt;", ">"))


def make_page(torva, work, example, settlements, variant):
    folder = os.path.join(work, example + ("-" + variant[0] if variant else ""))
    shutil.copytree(os.path.join(SOURCE, "examples", example), folder)
    target = folder
    if variant and callable(variant[1]):
        target = variant[1](folder)
    elif variant:
        for name in os.listdir(folder):
            if name.endswith(".inp"):
                path = os.path.join(folder, name)
                text = open(path).read()
                for old, new in variant[1]:
                    if old not in text:
                        sys.exit("check_pages: %s: the edit %r does not apply" % (name, old))
                    text = text.replace(old, new)
                open(path, "w").write(text)
    page = folder + ".html"
    run = subprocess.run([torva, "run", target, "--html", page, "--settlement", settlements] + DESIGN.get(example, []),
                         capture_output=True, text=True)
    if run.returncode not in (0, 1) or not os.path.exists(page):   # 1: stopped early
        sys.exit("check_pages: torva run %s failed (%d): %s" % (folder, run.returncode, run.stderr))
    return page


def pdf_pages(pdf):
    """The number of pages of a printout and, per page, the part of its printable area below the
    last printed line (the footer with the page number aside), by the pages rendered in grey."""
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    count = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    empty = []
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run(["pdftoppm", "-r", "30", "-gray", pdf, os.path.join(folder, "p")], check=True)
        for name in sorted(os.listdir(folder), key=lambda n: int(re.search(r"(\d+)\.pgm$", n).group(1))):
            data = open(os.path.join(folder, name), "rb").read()
            head = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
            width, height = int(head.group(1)), int(head.group(2))
            pixels = data[head.end():]
            mm = height / PAPER_HEIGHT_MM[width * 1000 // height > 740]   # A4 is narrower than Letter
            top, bottom = int(12 * mm), height - int(14 * mm)             # the page's margins
            last = top
            for y in range(top, bottom):
                if min(pixels[y * width:(y + 1) * width]) < 160:
                    last = y
            empty.append((bottom - last) / (bottom - top))
    return count, empty


def check_printout(name, pdf):
    """The printout's problems: more pages than expected, a page more than a third empty (the
    last aside), a page without its number."""
    if not os.path.exists(pdf):
        return ["%s: not printed" % name]
    problems = []
    count, empty = pdf_pages(pdf)
    if count > MOST_PAGES[name]:
        problems.append("%s: printed on %d pages, at most %d expected" % (name, count, MOST_PAGES[name]))
    for k, part in enumerate(empty[:-1]):
        if part > 1 / 3:
            problems.append("%s: page %d of %d is %.0f %% empty" % (name, k + 1, count, 100 * part))
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True).stdout
    for k, page in enumerate(text.split("\f")[:count]):
        if "page %d of %d" % (k + 1, count) not in page:
            problems.append("%s: page %d has no \"page %d of %d\"" % (name, k + 1, k + 1, count))
    print("   %s: %d pages, empty below the last line: %s" % (
        name, count, " ".join("%.0f%%" % (100 * e) for e in empty)))
    return problems


# The plausibility warnings of a page: (example, variant, the rule ids its box must hold; none for
# a sound design, whose page has no box).
WARNED_PAGES = [
    ("si-pipe", None, []),
    ("si-pipe", ("diameter-in-metres", [(" 610.0 584.6 2.0E8", " 0.61 0.5846 2.0E8")]), ["W001"]),
    ("offshore-si", ("short-cpt", cpt_source("offshore-pushes.ags", 'location = "BH01"')), ["W022"]),
]

WARNING_CHECK = r"""
<script>
(function () {
  const problems = [];
  const width = document.documentElement.scrollWidth;
  if (width > window.innerWidth + 1) problems.push('the page is ' + width + ' px wide in a window of ' + window.innerWidth);
  // A sub-heading (the CPT import under the ground) is smaller than the heading of its section.
  const size = (h) => parseFloat(getComputedStyle(h).fontSize);
  const h2 = document.querySelector('h2');
  for (const h3 of document.querySelectorAll('h3'))
    if (h2 && size(h3) >= size(h2)) problems.push('the heading "' + h3.textContent + '" is set at ' + size(h3) + ' px, its section at ' + size(h2));
  const box = document.querySelector('.warnings');
  const items = box ? Array.from(box.querySelectorAll('li'), (li) => li.textContent) : [];
  if (box) {
    const b = box.getBoundingClientRect();
    const heading = document.querySelector('h2');
    if (heading && b.bottom > heading.getBoundingClientRect().top) problems.push('the warning box is not above the summary');
    if (b.right > window.innerWidth) problems.push('the warning box runs past the window');
    for (const li of box.querySelectorAll('li')) {
      const r = li.getBoundingClientRect();
      if (r.left < b.left || r.right > b.right || r.bottom > b.bottom) problems.push('a warning lies outside its box: ' + li.textContent);
      if (parseFloat(getComputedStyle(li).fontSize) < 12) problems.push('a warning is set below 12 px');
    }
  }
  const out = document.createElement('pre');
  out.id = 'warning-check';
  out.hidden = true;
  out.textContent = JSON.stringify({items: items, problems: problems});
  document.body.appendChild(out);
})();
</script>
"""


def check_warning_boxes(torva, browser, out):
    """The box of plausibility warnings at the top of the page: it lists what `torva check`
    says of the same input, within the page's width; a sound design's page has none. Returns the
    number of pages that fail."""
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for example, variant, ids in WARNED_PAGES:
            page = make_page(torva, work, example, "10", variant)
            folder = page[:-5]
            target = os.path.join(folder, "analysis.toml") if variant and callable(variant[1]) else folder
            said = subprocess.run([torva, "check", target], capture_output=True, text=True).stderr
            expected = [line for line in said.splitlines() if ": warning: " in line]
            name = os.path.basename(folder) + "-warnings"
            checked = os.path.join(work, name + ".html")
            html = open(page, encoding="utf-8").read()
            result = checked_page(browser, html, checked, WARNING_CHECK, "warning-check",
                                  ["--dump-dom", "--window-size=1280,900",
                                   "--screenshot=" + os.path.join(out, name + ".png")])
            if result is None:
                print("FAIL %s: the page did not load" % name)
                failures += 1
                continue
            problems = result["problems"]
            rule = re.compile(r"\[(W\d{3})\]$")
            shown = [rule.search(item).group(1) if rule.search(item) else item for item in result["items"]]
            if sorted(set(shown)) != sorted(ids):
                problems.append("the box holds %s, expected %s" % (shown or "nothing", ids or "no box"))
            for line in expected:
                if line not in result["items"]:
                    problems.append("torva check says %r, the page does not" % line)
            print("%s %s: %d warnings" % ("FAIL" if problems else "ok", name, len(result["items"])))
            for problem in problems:
                print("    " + problem)
            failures += bool(problems)
    return failures


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    torva, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    docs = os.path.abspath(sys.argv[sys.argv.index("--docs") + 1]) if "--docs" in sys.argv else None
    if docs:
        os.makedirs(docs, exist_ok=True)
    browser = chromium()
    os.makedirs(out, exist_ok=True)
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        for example, settlements, variant in PAGES:
            page = make_page(torva, work, example, settlements, variant)
            name = os.path.basename(page)[:-5]
            html = open(page, encoding="utf-8").read()
            checked = os.path.join(work, name + "-checked.html")
            # One launch: the findings, the screenshot and the printout.
            png = os.path.join(out, name + ".png")
            result = checked_page(browser, html, checked, CHECKER, "browser-check",
                                  ["--dump-dom", "--window-size=1280,%d" % SCREENSHOT_HEIGHT,
                                   "--screenshot=" + png, "--no-pdf-header-footer",
                                   "--print-to-pdf=" + os.path.join(out, name + ".pdf")])
            if result is None:
                print("FAIL %s: the page did not load" % name)
                failures += 1
                continue
            expected_svgs = html.count("<svg ")
            expected_series = html.count("<polyline class=\"series\"")
            expected_marks = html.count("<g class=\"point-mark\">") * 2   # a ring and its dot
            if result["marks"] != expected_marks:
                result["problems"].append("%d required-penetration marks rendered of %d" % (
                    result["marks"], expected_marks))
            if result["svgs"] != expected_svgs or result["series"] != expected_series:
                result["problems"].append("%d charts and %d curves rendered of %d and %d" % (
                    result["svgs"], result["series"], expected_svgs, expected_series))
            problems = result["problems"]
            if result["input"] is None:
                problems.append("the page shows no input")
            elif result["input"]["pileKeys"] != 18 or result["input"]["soilRows"] < 2:
                problems.append("the input shows %d keys of the pile and %d soil rows" % (
                    result["input"]["pileKeys"], result["input"]["soilRows"]))
            warned = result["warnings"]
            if name in WARNED:
                if not warned or not warned["shown"] or not warned["first"] or WARNED[name] not in warned["text"]:
                    problems.append("no warnings box with %s at the top of the page: %r" % (WARNED[name], warned))
            elif warned:
                problems.append("a warnings box on an example without warnings: " + warned["text"][:200])
            pdfs = [(name, os.path.join(out, name + ".pdf"))]
            # The printout on A4 as well (the page's own size is the printer's, Letter here).
            a4 = os.path.join(work, name + "-a4.html")
            open(a4, "w", encoding="utf-8").write(html.replace("<style>", "<style>@page{size:A4}", 1))
            browse(browser, ["--no-pdf-header-footer", "--print-to-pdf=" + os.path.join(out, name + "-a4.pdf")],
                   "file://" + a4)
            pdfs.append((name + "-a4", os.path.join(out, name + "-a4.pdf")))
            for printed, pdf in pdfs:
                problems.extend(check_printout(printed, pdf))
            status = "ok" if not result["problems"] else "FAIL"
            print("%s %s: %d charts, %d curves, %d texts" % (status, name, result["svgs"],
                                                              result["series"], result["texts"]))
            for problem in result["problems"]:
                print("    " + problem)
            failures += bool(result["problems"])
            if not os.path.exists(png):
                print("FAIL %s: no screenshot" % name)
                failures += 1
            if docs and name == "english-pipe":
                # The README shows the top of the page: the summary and the ground beside the
                # capacity.
                browse(browser, ["--window-size=1100,1080", "--screenshot=" + os.path.join(docs, "results-page.png")],
                       "file://" + page)
            elif docs and name == "offshore-si":
                shutil.copyfile(png, os.path.join(docs, "results-page-offshore.png"))
    failures += check_warning_boxes(torva, browser, out)
    print("screenshots and printouts in " + out)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()

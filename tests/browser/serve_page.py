#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""torva serve as a person uses it, in headless Chromium driven by Selenium: open the printed
address, change the pile length and see the summary follow (typed and by the arrow keys), pin a
design, type a wrong value and see the message beside it, drop a GEF file, open another
analysis.toml, save and compare the file with `torva convert`'s, download the PDF, add a [design] table
and pick its basis and design method from their menus; on a schema 2 file: the coded words as menus, a key added to a layer, a design action added in one
step and the required penetration followed while a layer boundary is dragged on the soil column,
the summary's link to the methods document.
Screenshots go to OUTPUT_FOLDER; the change-to-update times of the page are printed (p50, p95)
with the server's part. Usage: serve_page.py BUILD_FOLDER OUTPUT_FOLDER [--changes N]

Debian: chromium, chromium-driver, python3-selenium.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def fail(message):
    print("serve_page: " + message, file=sys.stderr)
    sys.exit(1)


def percentile(values, q):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(round(q / 100 * (len(ordered) - 1))))]


def main():
    if len(sys.argv) < 3:
        fail("usage: serve_page.py BUILD_FOLDER OUTPUT_FOLDER [--changes N]")
    build, out = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    changes = int(sys.argv[sys.argv.index("--changes") + 1]) if "--changes" in sys.argv else 100
    os.makedirs(out, exist_ok=True)
    work = tempfile.mkdtemp()
    folder = os.path.join(work, "offshore-si")
    shutil.copytree(os.path.join(SOURCE, "examples", "offshore-si"), folder)
    converted = os.path.join(work, "converted")
    shutil.copytree(folder, converted)
    subprocess.run([os.path.join(build, "torva"), "convert", converted], check=True, capture_output=True)

    server = subprocess.Popen([os.path.join(build, "torva"), "serve", os.path.join(folder, "analysis.toml"), "--port", "0"],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    if not url.startswith("http://127.0.0.1:"):
        fail("the first line of torva serve is not its address: " + repr(url))
    options = webdriver.ChromeOptions()
    # Chromium refuses to start as root without --no-sandbox; others keep its sandbox.
    root = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
    for a in ["--headless", "--disable-gpu"] + root + ["--disable-background-networking",
              "--disable-component-update", "--disable-sync", "--no-first-run", "--window-size=1600,1500",
              "--user-data-dir=" + os.path.join(work, "profile")]:
        options.add_argument(a)
    downloads = os.path.join(work, "downloads")
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False})
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    driver = webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"), options=options)
    try:
        wait = WebDriverWait(driver, 30)
        runs = lambda: int(driver.find_element(By.TAG_NAME, "body").get_attribute("data-runs") or 0)
        driver.get(url)
        wait.until(lambda d: runs() >= 1)
        summary = lambda: driver.find_element(By.ID, "summary").text
        before = summary()
        if "40.00" not in before:
            fail("the summary does not show the 40 m pile: " + before[:300])
        driver.save_screenshot(os.path.join(out, "serve-start.png"))
        driver.execute_script("document.querySelector('table.rows-table').scrollIntoView()")
        driver.save_screenshot(os.path.join(out, "serve-rows.png"))
        driver.execute_script("document.getElementById('editor').scrollTop = 0")

        # Schema 1 writes codes: the menus show each with its word.
        soil_type = driver.find_element(By.CSS_SELECTOR, 'select[data-path="soil[0].soilType"]')
        shown = [o.text for o in soil_type.find_elements(By.TAG_NAME, "option")]
        if shown != ["1 sand", "2 clay", "3 silt"] or soil_type.find_element(By.CSS_SELECTOR, "option:checked").text != "1 sand":
            fail("the soil type of the first row is not a menu of the soil types: " + repr(shown))
        # A boundary of the soil column stepped by the keyboard moves the pair of rows that meet there.
        n = runs()
        driver.find_element(By.CSS_SELECTOR, '.handle[data-boundary="0"]').send_keys(Keys.ARROW_DOWN)
        wait.until(lambda d: runs() > n)
        depths = [driver.find_element(By.CSS_SELECTOR, f'input[data-path="soil[{k}].depth"]').get_attribute("value") for k in (1, 2)]
        if depths != ["4.1", "4.1"]:
            fail("the first boundary did not move both soil rows at 4 m: " + repr(depths))
        driver.get(url)
        wait.until(lambda d: runs() >= 1)

        length = driver.find_element(By.CSS_SELECTOR, 'input[data-path="pile.totalLength"]')

        def type_into(element, text):
            n = runs()
            element.clear()
            element.send_keys(text)
            wait.until(lambda d: runs() > n)

        driver.find_element(By.ID, "pin").click()
        type_into(length, "36")
        wait.until(lambda d: "36.00" in summary())
        after = summary()
        if after == before:
            fail("the summary did not change with the pile length")
        if not driver.find_element(By.ID, "pinned").is_displayed() or "40.00" not in driver.find_element(By.ID, "pinned-summary").text:
            fail("the pinned 40 m design is not shown beside the current one")
        driver.save_screenshot(os.path.join(out, "serve-pinned.png"))

        # The arrow keys walk the value: 36, then 35.
        n = runs()
        length.send_keys(Keys.ARROW_DOWN)
        wait.until(lambda d: runs() > n and "35.00" in summary())
        if length.get_attribute("value") != "35":
            fail("the down arrow did not step the pile length: " + length.get_attribute("value"))

        type_into(length, "4x")
        message = driver.find_element(By.CSS_SELECTOR, '[data-msg="pile.totalLength"]')
        wait.until(lambda d: message.text != "")
        if "expected a number" not in message.text or "bad" not in length.get_attribute("class"):
            fail("no message beside the pile length: " + repr(message.text))
        driver.save_screenshot(os.path.join(out, "serve-message.png"))
        type_into(length, "40")
        wait.until(lambda d: message.text == "")

        # A GEF file dropped on the page: the importer's account is shown and the run goes on.
        gef = open(os.path.join(SOURCE, "tests", "data", "cpt", "cpt17-si.gef")).read()
        n = runs()
        # Dropped as a browser drops a file: a drop event carrying it on the drop zone.
        driver.execute_script("""
            const data = new DataTransfer();
            data.items.add(new File([arguments[1]], arguments[0]));
            const zone = document.getElementById('drop');
            zone.dispatchEvent(new DragEvent('dragover', { dataTransfer: data, bubbles: true, cancelable: true }));
            zone.dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true, cancelable: true }));""",
                              "cpt17.gef", gef)
        wait.until(lambda d: runs() > n)
        account = driver.find_element(By.ID, "account").text
        if "CPT-17" not in account:
            fail("the CPT import's account is not shown: " + repr(account[:300]))
        driver.save_screenshot(os.path.join(out, "serve-cpt.png"))
        driver.get(url)   # back to the file's own CPT
        wait.until(lambda d: runs() >= 1)

        # Another analysis.toml opened from the disk (the file chooser): a 38 m pile.
        other = os.path.join(work, "other.toml")
        with open(os.path.join(folder, "analysis.toml")) as f:
            text = f.read()
        with open(other, "w") as f:
            f.write(text.replace("totalLength = 40.0", "totalLength = 38.0"))
        n = runs()
        driver.find_element(By.ID, "open").send_keys(other)
        wait.until(lambda d: runs() > n and "38.00" in summary())
        driver.get(url)
        wait.until(lambda d: runs() >= 1)

        # Saved unchanged, the file is what `torva convert` writes.
        driver.find_element(By.ID, "save").click()
        wait.until(lambda d: "saved" in d.find_element(By.ID, "status").text)
        if open(os.path.join(folder, "analysis.toml")).read() != open(os.path.join(converted, "analysis.toml")).read():
            fail("the saved analysis.toml differs from torva convert's")

        # The PDF of the results page, offered since Chromium is here: printed by the server into
        # the download, nothing written beside the analysis.
        files = sorted(os.listdir(folder))
        menu = driver.find_element(By.ID, "download")
        if not menu.find_elements(By.CSS_SELECTOR, 'option[value="page.pdf"]'):
            fail("the Download menu offers no PDF although Chromium is installed")
        start = time.monotonic()
        driver.execute_script("arguments[0].value = 'page.pdf'; arguments[0].dispatchEvent(new Event('change'))", menu)
        WebDriverWait(driver, 90).until(lambda d: d.find_element(By.ID, "status").text in ("PDF printed",) or
                                        d.find_element(By.ID, "status").text.startswith("no download"))
        if driver.find_element(By.ID, "status").text != "PDF printed":
            fail("the PDF download failed: " + driver.find_element(By.ID, "status").text)
        pdf = os.path.join(downloads, "analysis.pdf")
        WebDriverWait(driver, 30).until(lambda d: os.path.exists(pdf) and os.path.getsize(pdf) > 0)
        with open(pdf, "rb") as f:
            if not f.read(5) == b"%PDF-":
                fail("the downloaded analysis.pdf is not a PDF")
        print(f"serve_page: the PDF download (examples/offshore-si) took {time.monotonic() - start:.2f} s")
        if sorted(os.listdir(folder)) != files:
            fail("the PDF download wrote beside the analysis: " + repr(sorted(set(os.listdir(folder)) - set(files))))

        # From a change to the updated page, timed by the page itself.
        driver.execute_script("window.torvaTimings.length = 0")
        length = driver.find_element(By.CSS_SELECTOR, 'input[data-path="pile.totalLength"]')
        for k in range(changes):
            n = runs()
            driver.execute_script("arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('input'))",
                                  length, str(30 + k % 11))
            wait.until(lambda d: runs() > n)
        timings = driver.execute_script("return window.torvaTimings")
        total = [t["total"] for t in timings]
        server_ms = [t["server"] for t in timings]
        print(f"serve_page: {len(total)} changes of the pile length (examples/offshore-si): change to updated page "
              f"p50 {statistics.median(total):.1f} ms, p95 {percentile(total, 95):.1f} ms; "
              f"server p50 {statistics.median(server_ms):.2f} ms, p95 {percentile(server_ms, 95):.2f} ms")
        for part in ["wait", "fetch", "dom", "paint"]:
            values = [t[part] for t in timings]
            print(f"serve_page:   {part}: p50 {statistics.median(values):.1f} ms, p95 {percentile(values, 95):.1f} ms")
        # A table the file lacks, added on the page: a design action, and the penetration it needs.
        driver.find_element(By.CSS_SELECTOR, 'input[aria-label="new table"]').send_keys("design")
        driver.find_element(By.XPATH, '//input[@aria-label="new table"]/following-sibling::button').click()
        wait.until(lambda d: d.find_elements(By.CSS_SELECTOR, 'fieldset[data-path="design"]'))
        box = driver.find_element(By.CSS_SELECTOR, 'fieldset[data-path="design"]')
        box.find_element(By.CSS_SELECTOR, 'input[aria-label="new key"]').send_keys("compression")
        box.find_element(By.CSS_SELECTOR, 'input[aria-label="its value"]').send_keys("8000")
        n = runs()
        box.find_element(By.CSS_SELECTOR, ".adder button").click()
        wait.until(lambda d: runs() > n and "Design penetration" in summary())

        # Keys added as text whose value is one of a few words become menus of them: the basis
        # (read case-blind, so "Working" is the word shown) and the design method, chosen among
        # the methods selected.
        def add_key(name, value, table="design"):
            box = driver.find_element(By.CSS_SELECTOR, f'fieldset[data-path="{table}"]')
            box.find_element(By.CSS_SELECTOR, 'input[aria-label="new key"]').send_keys(name)
            box.find_element(By.CSS_SELECTOR, 'input[aria-label="its value"]').send_keys(value)
            n = runs()
            box.find_element(By.CSS_SELECTOR, ".adder button").click()
            wait.until(lambda d: runs() > n)
            return lambda: Select(driver.find_element(By.CSS_SELECTOR, f'select[data-path="{table}.{name}"]'))

        def pick(menu, label):
            n = runs()
            menu().select_by_visible_text(label)
            wait.until(lambda d: runs() > n)

        basis = add_key("basis", "Working")
        if [o.text for o in basis().options] != ["working", "factored"] or basis().first_selected_option.text != "working":
            fail("the design basis is not a menu of its two words: " + repr([o.text for o in basis().options]))
        if "divided by the safety factor" not in summary():
            fail("the working basis does not divide the capacity by the safety factor")
        pick(basis, "factored")
        wait.until(lambda d: "divided by the safety factor" not in summary())
        design_method = add_key("designMethod", "ngi")
        if design_method().first_selected_option.text != "NGI" or len(design_method().options) != 9:
            fail("the design method is not a menu of the nine selected methods: " + repr([o.text for o in design_method().options]))
        # NGI no longer selected: kept, and said so; then another method picked heads the design.
        n = runs()
        driver.find_element(By.CSS_SELECTOR, 'div.methods input[data-method="NGI"]').click()
        wait.until(lambda d: runs() > n)
        shown = [o.text for o in design_method().options]
        if len(shown) != 9 or design_method().first_selected_option.text != "NGI (not selected)":
            fail("the design method of a method no longer selected is not kept and marked: " + repr(shown))
        pick(design_method, "FHWA")
        if "(FHWA)" not in driver.find_element(By.ID, "ground").text:
            fail("the design method picked does not head the design: " + driver.find_element(By.ID, "ground").text)
        # A CPT resistance that is no word of the list ("qe", a slip for qc) is kept, marked, with
        # the reader's message (seen at 1280 px wide).
        driver.set_window_size(1280, 1500)
        resistance = add_key("resistance", "qe", "cpt")
        message = driver.find_element(By.CSS_SELECTOR, '[data-msg="cpt.resistance"]')
        wait.until(lambda d: message.text != "")
        if resistance().first_selected_option.text != "qe (not a word of the list)" or '"qc" or "qt"' not in message.text:
            fail("the resistance qe is not kept and named: " + repr((resistance().first_selected_option.text, message.text)))
        driver.execute_script("document.querySelector('fieldset[data-path=\"cpt\"]').scrollIntoView()")
        driver.save_screenshot(os.path.join(out, "serve-menus.png"))
        pick(resistance, "qc")
        wait.until(lambda d: message.text == "" and len(resistance().options) == 2)
        driver.set_window_size(1600, 1500)
        driver.save_screenshot(os.path.join(out, "serve-end.png"))
        # A file in schema 2: its own words on the page, the layers with values linear in depth.
        second = subprocess.Popen([os.path.join(build, "torva"), "serve", os.path.join(folder, "analysis-schema2.toml"),
                                   "--port", "0"], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            driver.get(second.stdout.readline().strip())
            wait.until(lambda d: runs() >= 1 and "40.00" in summary())
            if not driver.find_elements(By.CSS_SELECTOR, 'div.pair[data-path="layer[0].frictionAngle"] input'):
                fail("the friction angle of the first layer is not shown as its top and bottom values")
            type_into(driver.find_element(By.CSS_SELECTOR, 'input[data-path="pile.length"]'), "36")
            wait.until(lambda d: "36.00" in summary())
            # A length typed in mm: its warning beside the length (the file's key, pile.length),
            # beside the error of the soil profile it makes too short.
            type_into(driver.find_element(By.CSS_SELECTOR, 'input[data-path="pile.length"]'), "36000")
            warned = driver.find_element(By.CSS_SELECTOR, '[data-msg="pile.length"]')
            wait.until(lambda d: "[W003]" in warned.text)
            if "did you mean 36000 mm = 36 m?" not in warned.text:
                fail("the length in mm has no warning beside it: " + repr(warned.text))
            if "a run stops there" not in driver.find_element(By.ID, "messages").text:
                fail("the soil profile short of the tip is not among the messages")
            driver.execute_script("document.querySelector('fieldset[data-path=\"pile\"]').scrollIntoView()")
            driver.save_screenshot(os.path.join(out, "serve-cause.png"))
            # The pile, however long it is typed, is drawn inside the soil column (it once ran
            # down through the box below).
            strip = driver.find_element(By.CSS_SELECTOR, "#ground .strip")
            pile = driver.find_element(By.CSS_SELECTOR, "#ground .strip .pile")
            if pile.rect["y"] + pile.rect["height"] > strip.rect["y"] + strip.rect["height"] + 1:
                fail("the pile is drawn below the soil column: " + repr((pile.rect, strip.rect)))
            type_into(driver.find_element(By.CSS_SELECTOR, 'input[data-path="pile.length"]'), "36")
            wait.until(lambda d: warned.text == "" and "36.00" in summary())
            # Keys in the order of the file, `schema` not to be edited, the coded words as menus.
            pile_keys = [e.text for e in driver.find_elements(By.CSS_SELECTOR, 'fieldset[data-path="pile"] > .field > label')]
            if pile_keys[:3] != ["type", "tip", "outsideDiameter"]:
                fail("the keys of [pile] are not in the order of the file: " + repr(pile_keys))
            if driver.find_elements(By.CSS_SELECTOR, 'input[data-path="schema"]'):
                fail("the schema can be edited")
            pile_type = driver.find_element(By.CSS_SELECTOR, 'select[data-path="pile.type"]')
            if len(pile_type.find_elements(By.TAG_NAME, "option")) != 7 or "steel pipe" not in pile_type.text:
                fail("the pile type is not a menu of the seven pile types")
            # A value the first (sand) layer lacks: offered are the keys of a sand layer alone.
            adder = driver.find_element(By.CSS_SELECTOR, 'select[aria-label="add a key to layer[0]"]')
            offered = [o.get_attribute("value") for o in adder.find_elements(By.TAG_NAME, "option")]
            if "coneResistance" not in offered or "undrainedShearStrength" in offered:
                fail("the keys offered to a sand layer are wrong: " + repr(offered))
            n = runs()
            adder.find_element(By.CSS_SELECTOR, 'option[value="coneResistance"]').click()
            wait.until(lambda d: runs() > n)
            type_into(driver.find_element(By.CSS_SELECTOR, 'input[data-path="layer[0].coneResistance"]'), "3000")
            if driver.find_element(By.CSS_SELECTOR, '[data-msg="layer[0].coneResistance"]').text:
                fail("the added cone resistance is refused")
            driver.execute_script("document.querySelector('table.rows-table').scrollIntoView();"
                                  "document.getElementById('editor').scrollLeft = 0;"
                                  "document.querySelector('.rows').scrollLeft = 0")
            driver.save_screenshot(os.path.join(out, "serve-schema2.png"))

            # No [design] in the file: a compressive action in one step, and its penetration drawn.
            ground = driver.find_element(By.ID, "ground")
            n = runs()
            driver.find_element(By.ID, "add-design").click()
            wait.until(lambda d: runs() > n and ground.get_attribute("data-required"))
            if "Design penetration" not in summary():
                fail("the design action added in one step shows no design penetration")
            driver.find_element(By.ID, "pin").click()

            # The boundary at 30 m dragged up on the soil column: the layers on either side follow,
            # and so does the required penetration, line and summary, while it moves.
            def settled():
                n = runs()
                time.sleep(0.4)
                return runs() == n
            required = float(ground.get_attribute("data-required"))
            handle = driver.find_element(By.CSS_SELECTOR, '.handle[data-boundary="3"]')
            # Each required penetration drawn during the drag, noted as the page shows it.
            driver.execute_script("""
                window.seenRequired = new Set();
                new MutationObserver(() => window.seenRequired.add(arguments[0].dataset.required))
                  .observe(arguments[0], { attributes: true, attributeFilter: ['data-required'] });""", ground)
            driver.execute_script("window.torvaTimings.length = 0")
            drag = ActionChains(driver).click_and_hold(handle)
            for _ in range(5):
                drag.move_by_offset(0, -12).pause(0.3)
            drag.release().perform()
            wait.until(lambda d: settled())
            seen = driver.execute_script("return [...window.seenRequired]")
            moved = float(handle.get_attribute("aria-valuenow"))
            bottom = driver.find_element(By.CSS_SELECTOR, 'input[data-path="layer[3].bottom"]').get_attribute("value")
            top = driver.find_element(By.CSS_SELECTOR, 'input[data-path="layer[4].top"]').get_attribute("value")
            if not 20 < moved < 29 or float(bottom) != moved or float(top) != moved:
                fail(f"the dragged boundary is at {moved}: layer[3].bottom {bottom}, layer[4].top {top}")
            after = float(ground.get_attribute("data-required"))
            if after == required or len(seen) < 2:
                fail(f"the required penetration did not follow the drag: {required} -> {after}, seen {seen}")
            if f"{after:.2f} m" not in summary() or f"{after:.2f} m" not in ground.text:
                fail(f"the summary or the soil column does not show the required {after:.2f} m")
            driver.execute_script("window.scrollTo(0, 0)")
            driver.save_screenshot(os.path.join(out, "serve-drag.png"))
            dragged = [t["total"] for t in driver.execute_script("return window.torvaTimings")]
            print(f"serve_page: the boundary dragged from 30 to {moved} m moved the required penetration from "
                  f"{required:.2f} to {after:.2f} m; {len(dragged)} updates while dragging, move to updated page "
                  f"p50 {statistics.median(dragged):.1f} ms, max {max(dragged):.1f} ms")

            # The summary's link to how a method is computed opens that section of the document.
            link = driver.find_element(By.CSS_SELECTOR, '#summary a[href*="methods.html"]')
            if not link.get_attribute("href").endswith("#method-7"):
                fail("the load-transfer method's link does not name its section: " + link.get_attribute("href"))
            methods = link.get_attribute("href")
            driver.set_window_size(1280, 900)   # a laptop's window: the document's width is its own
            driver.get(methods)
            heading = driver.find_element(By.XPATH, '//h2[text()="7 ICP/MTD"]')
            top_of = driver.execute_script("return arguments[0].getBoundingClientRect().top", heading)
            if not 0 <= top_of < 100:
                fail(f"the methods document is not opened at section 7 (its heading at {top_of} px)")
            driver.save_screenshot(os.path.join(out, "serve-methods.png"))
            # It reads as a document: bold lead words, formulas in their columns, the departures
            # as a table, and no mark of the markdown left in what a person reads.
            shown = driver.execute_script("""
                const weight = e => Number(getComputedStyle(e).fontWeight);
                const formulas = [...document.querySelectorAll('pre.formula')];
                return {text: document.body.innerText,
                        bold: [...document.querySelectorAll('p > strong')].every(e => weight(e) >= 600),
                        columns: formulas.length > 0 && formulas.every(e => getComputedStyle(e).whiteSpace === 'pre'
                                                                            && e.scrollWidth <= e.clientWidth),
                        rows: document.querySelectorAll('table.doc tr').length};""")
            marks = [m for m in ("**", "](#", "|---") if m in shown["text"]]
            if marks or not shown["bold"] or not shown["columns"] or shown["rows"] < 13:
                fail(f"the methods document does not read as one: marks {marks} left, bold {shown['bold']}, "
                     f"formulas in columns {shown['columns']}, {shown['rows']} table rows")
            driver.find_element(By.LINK_TEXT, "shared clay rule").click()
            clay = driver.find_element(By.XPATH, '//h2[starts-with(text(), "The clay rule")]')
            if not 0 <= driver.execute_script("return arguments[0].getBoundingClientRect().top", clay) < 100:
                fail("the link to the shared clay rule does not open its section")
            driver.get(methods.replace("#method-7", "#departures"))
            driver.save_screenshot(os.path.join(out, "serve-methods-table.png"))
        finally:
            second.terminate()
            second.wait(timeout=10)
        logs = [e for e in driver.get_log("browser") if e["level"] == "SEVERE"]
        if logs:
            fail("the page logged errors: " + repr(logs[:3]))
    finally:
        driver.quit()
        server.terminate()
        server.wait(timeout=10)
        shutil.rmtree(work, ignore_errors=True)
    print("serve_page: the live page works; screenshots in " + out)


if __name__ == "__main__":
    main()

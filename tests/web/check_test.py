#!/usr/bin/python3
"""The supply check below the window against rectcalc itself: for several
design points and check fields, every answer of the section is the text that
`rectcalc --check` prints for that row, named by its `--json` key, with the
same caption, warnings and picture; a changed field recomputes without a
press; wrong values are refused with rectcalc's message; the section folds
away on narrow screens; a large paste still gives the window's digits."""

import json
import os
import re
import subprocess
import tempfile
import urllib.parse

import rectpage
from rectpage import BrowserTest, CalculatorPage, wait_for

RECTCALC = os.path.join(os.environ.get("RECT_LINUX_BUILD", os.path.join(rectpage.ROOT, "build")),
                        "bin", "rectcalc")

# name, the window's inputs, the check's fields (id without "check-": value;
# True ticks a box), then fields changed after the press (or None).
ROWS = [
    ("worked example, defaults", ["12", "5", "50", "1"], {}, None),
    ("winding, diode drop and ESR", ["12", "5", "50", "1"],
     {"source-resistance": "1", "diode-drop": "0.7", "esr": "0.03"}, None),
    ("standard part and limits", ["24", "10", "60", "2.5"],
     {"parts": True, "series": "E12", "tolerance": "5", "source-inductance": "1e-3",
      "dropout": "12", "cap-ripple-rating": "1"}, None),
    ("resistive load and a capacitor", ["12,5", "5", "50", "1"],
     {"load-resistance": "100", "capacitance": "4700", "mains-low": "15",
      "diode-resistance": "0.05", "source-resistance": "0.5"}, None),
    ("no steady state", ["12", "5", "50", "1"], {"source-resistance": "10"}, None),
    ("a field changed after the press", ["12", "5", "50", "1"], {"source-resistance": "1"},
     {"source-resistance": "2", "esr": "0.1"}),
]

OPTION = {"parts": "--parts", "series": "--series", "tolerance": "--tolerance"}


def arguments(inputs, fields):
    args = ["--check"]
    for name, value in fields.items():
        option = OPTION.get(name, "--" + name)
        args += [option] if value is True else [option, value]
    return args + ["--"] + inputs


def rectcalc(*args):
    run = subprocess.run([RECTCALC, "--lang", "ru", *args], capture_output=True, text=True,
                         timeout=60)
    return run.returncode, run.stdout, run.stderr


def expected(inputs, fields):
    """[(key, caption, text, unit)], warnings, svg as rectcalc gives them."""
    args = arguments(inputs, fields)
    _, out, err = rectcalc(*args)
    lines = [line.split("\t") for line in out.splitlines()][-19:]
    _, js, _ = rectcalc("--json", *args)
    check = json.loads(js)["check"]
    rows = [(key, caption, text, unit) for key, (caption, text, unit) in zip(check, lines)]
    for key, _, text, _ in rows:
        # The text output and the JSON agree on which answers there are.
        assert (text == "-") == (check[key] is None), (key, text, check[key])
    warnings = [w[len("rectcalc: warning: "):] for w in err.splitlines()]
    code, svg, _ = rectcalc("--plot", "-", *args)
    return rows, warnings, svg if code == 0 else ""


class CheckPage(CalculatorPage):
    def runs(self):
        return int(self.js("return Number(document.getElementById('supply-check')"
                           ".getAttribute('data-runs') || 0);"))

    def answers(self):
        return [tuple(r) for r in self.js(
            "var t = document.getElementById('supply-check-answers');"
            "return t.hidden ? [] : Array.from(t.querySelectorAll('tr')).map(tr => {"
            " var c = tr.cells, o = c[1].querySelector('output');"
            " return [o.getAttribute('data-key'), c[0].textContent, o.value, c[2].textContent]; });")]

    def warnings(self):
        return self.js("var l = document.getElementById('supply-check-warnings');"
                       "return l.hidden ? [] : Array.from(l.children).map(li => li.textContent);")

    def svg(self):
        src = self.js("var f = document.getElementById('supply-check-figure');"
                      "return f.hidden ? '' : document.getElementById('supply-check-plot').src;")
        prefix = "data:image/svg+xml;charset=utf-8,"
        assert src == "" or src.startswith(prefix), src[:60]
        return urllib.parse.unquote(src[len(prefix):])

    def state(self):
        return self.js("return document.getElementById('supply-check-state').textContent;")

    def set_fields(self, fields):
        """Sets the fields as the user would leave them, each with its change."""
        self.js("""
          var fields = arguments[0];
          for (var name in fields) {
            var el = document.getElementById('check-' + name);
            if (el.type === 'checkbox') el.checked = fields[name] === true;
            else el.value = fields[name];
            el.dispatchEvent(new Event('change', {bubbles: true}));
          }""", fields)

    def after(self, action):
        before = self.runs()
        action()
        wait_for(lambda: self.runs() > before, 30, "the supply check to run")

    def reopen(self):
        # A fresh page without the fragment the last press wrote (a page
        # opened with one would type and press those inputs itself).
        address = self.d.current_url.split("#")[0]
        self.d.get("about:blank")
        self.d.get(address)


class SupplyCheckTest(BrowserTest):
    def setUp(self):
        if not os.path.exists(RECTCALC):
            self.skipTest("no native rectcalc at " + RECTCALC)
        self.page = CheckPage(self.browser).wait_started().wait_check_shown()

    def test_answers_are_rectcalcs(self):
        for name, inputs, fields, changed in ROWS:
            with self.subTest(name):
                self.page.reopen()
                self.page.wait_started().wait_check_shown()
                self.page.set_fields(fields)
                self.page.enter_inputs(inputs)
                self.page.after(self.page.press)
                if changed:
                    fields = dict(fields, **changed)
                    self.page.after(lambda: self.page.set_fields(changed))
                rows, warnings, svg = expected(inputs, fields)
                self.assertEqual(len(rows), 19)
                self.assertEqual(self.page.answers(), rows)
                self.assertEqual(self.page.warnings(), warnings)
                self.assertEqual(self.page.svg(), svg)
        self.assertEqual([], [e for e in self.page.d.get_log("browser") if e["level"] == "SEVERE"])
        self.assertEqual([], [u for u in self.page.requests()
                              if not u.startswith(("file:", "data:"))])

    def test_a_press_before_the_module_loads_is_answered(self):
        # A page opened with inputs in its address presses as soon as the
        # program runs, before the check's module has loaded.
        address = self.page.d.current_url.split("#")[0]
        self.page.d.get("about:blank")
        self.page.d.get(address + "#U=24&p=10&f=60&I=2.5")
        self.page.wait_started()
        wait_for(lambda: self.page.answers(), 30, "the check's answers")
        rows, warnings, _ = expected(["24", "10", "60", "2.5"], {})
        self.assertEqual(self.page.answers(), rows)
        self.assertEqual(self.page.warnings(), warnings)
        self.assertEqual(self.page.state(), "Рассчитано для U = 24, p = 10, f = 60, I = 2.5.")

    def test_a_module_that_cannot_be_unpacked_leaves_the_window_working(self):
        with open(rectpage.page_path(), encoding="utf-8") as f:
            page = f.read()
        # A gzip stream cut short after its header.
        page, count = re.subn(r'(id="rect-check-wasm">)[^<]*', r"\1H4sIAAAAAAAAAw==", page)
        self.assertEqual(count, 1)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "rectifier.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(page)
            p = CheckPage(self.browser, path=path).wait_started().wait_check_shown()
            wait_for(lambda: p.state().startswith("Проверка недоступна: "), 30, "the check's notice")
            p.enter_inputs(["12", "5", "50", "1"])
            p.press()
            wait_for(lambda: p.outputs() == ["18", "1.45", "5307.85562632696", "15.6"], 30,
                     "the window's results")
            self.assertTrue(p.js("return document.getElementById('supply-check-run').disabled;"))
            self.assertEqual(p.answers(), [])
            self.assertEqual([], [e for e in p.d.get_log("browser") if e["level"] == "SEVERE"])

    def test_a_wrong_value_gets_rectcalcs_message(self):
        self.page.enter_inputs(["12", "5", "50", "1"])
        self.page.after(self.page.press)
        for field, value in [("esr", "abc"), ("mains-low", "100"), ("load-resistance", "0")]:
            with self.subTest(field=field, value=value):
                self.page.after(lambda: self.page.set_fields({field: value}))
                code, _, err = rectcalc(*arguments(["12", "5", "50", "1"], {field: value}))
                self.assertEqual(code, 2)
                message = err.splitlines()[0][len("rectcalc: "):]
                self.assertEqual(self.page.state(), "Неверное значение: " + message)
                self.assertEqual(self.page.answers(), [])
                self.assertEqual(self.page.js(
                    "return document.getElementById('check-' + arguments[0])"
                    ".getAttribute('aria-invalid');", field), "true")
                self.page.set_fields({field: {"mains-low": "10"}.get(field, "")})

    def test_fields_are_labelled_in_named_groups(self):
        unnamed = self.page.js(
            "return Array.from(document.querySelectorAll('#supply-check-form input,"
            " #supply-check-form select')).filter(e => !(e.labels.length &&"
            " e.labels[0].textContent.trim() && e.closest('fieldset').querySelector('legend')"
            ".textContent.trim())).map(e => e.id);")
        self.assertEqual(unnamed, [])

    def test_folded_on_narrow_screens(self):
        for width, shown in [(1000, True), (600, False)]:
            with self.subTest(width=width):
                self.page.d.set_window_size(width, 900)
                self.page.reopen()
                self.page.wait_started().wait_check_shown()
                self.assertEqual(self.page.js(
                    "return document.getElementById('supply-check-details').open;"), shown)
        self.page.d.set_window_size(1000, 900)

    def paste(self, name, text):
        """Puts text on the clipboard and pastes it into the box with Ctrl+V,
        over the box's whole text."""
        d = self.page.d
        d.execute_cdp_cmd("Browser.grantPermissions",
                          {"permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        copied = d.execute_async_script(
            "var done = arguments[1]; navigator.clipboard.writeText(arguments[0])"
            ".then(() => done(''), e => done(String(e)));", text)
        self.assertEqual(copied, "")
        self.page.js("arguments[0].focus(); arguments[0].select();", self.page.element(name))
        key = {"key": "v", "code": "KeyV", "modifiers": 2, "windowsVirtualKeyCode": 86}
        d.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyDown", commands=["paste"]))
        d.execute_cdp_cmd("Input.dispatchKeyEvent", dict(key, type="keyUp"))

    def test_large_paste_still_gives_the_windows_digits(self):
        self.page.enter_inputs(["1", "5", "50", "1"])
        self.page.after(self.page.press)
        # name, pasted text, the box's text after it, the check's state
        cases = [
            ("10 MB", "12." + "0" * (10 * 1000 * 1000 - 3), None, "128"),
            ("line breaks in a large paste", "12\r\n" + " " * 70000 + "\n", "12" + " " * 70000,
             "Рассчитано"),
            ("a large paste beyond ASCII", "12" + " " * 70000 + "В", None, "Рассчитано"),
            ("a small paste", "12", "12", "Рассчитано"),
        ]
        for name, text, held, state in cases:
            with self.subTest(name):
                self.paste("EditVoltage", text)
                box = self.page.element("EditVoltage")
                want = text if held is None else held
                wait_for(lambda: self.page.js("return arguments[0].value.length;", box)
                         == len(want), 60, "the paste")
                self.assertTrue(self.page.js("return arguments[0].value === arguments[1];",
                                             box, want))
                self.page.after(self.page.press)
                self.assertEqual(self.page.outputs(), ["18", "1.45", "5307.85562632696", "15.6"])
                self.assertIn(state, self.page.state())
        self.assertEqual([], [e for e in self.page.d.get_log("browser") if e["level"] == "SEVERE"])

    def test_keys_after_a_large_paste_work_on_the_whole_text(self):
        from selenium.webdriver.common.action_chains import ActionChains
        from selenium.webdriver.common.keys import Keys

        size = 10 * 1000 * 1000
        self.page.enter_inputs(["1", "5", "50", "1"])
        self.page.after(self.page.press)
        self.paste("EditVoltage", "12." + "0" * (size - 3))
        box = self.page.element("EditVoltage")
        wait_for(lambda: self.page.js("return arguments[0].value.length;", box) == size, 60,
                 "the paste")
        # The caret right after the pasted text, nothing selected.
        self.assertEqual(self.page.js("return [arguments[0].selectionStart,"
                                      " arguments[0].selectionEnd];", box), [size, size])
        # keys (on an action chain), what the box then starts and ends with, its length, U's result
        cases = [
            ("pressed as pasted", None, "12.00", "000", size, "18"),
            # One edit that keeps the length: the press must not answer the text it read before.
            ("Home, Shift+Right, then a digit over it",
             lambda a: a.send_keys(Keys.HOME).key_down(Keys.SHIFT).send_keys(Keys.RIGHT)
             .key_up(Keys.SHIFT).send_keys("3"), "32.00", "000", size, "48"),
            ("Delete at the start", lambda a: a.send_keys(Keys.HOME, Keys.DELETE), "2.000", "000",
             size - 1, "3"),
            ("End, then a digit", lambda a: a.send_keys(Keys.END, "5"), "2.000", "005", size, "3"),
            ("the whole text selected and typed over",
             lambda a: a.key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).send_keys("7"),
             "7", "7", 1, "10.5"),
        ]
        for name, keys, head, tail, length, result in cases:
            with self.subTest(name):
                self.page.js("arguments[0].focus();", box)
                if keys:
                    keys(ActionChains(self.page.d)).perform()
                wait_for(lambda: self.page.js("var v = arguments[0].value; return [v.length,"
                                              " v.slice(0, 5), v.slice(-3)];", box)
                         == [length, head, tail], 60, "the keys in the box")
                self.page.after(self.page.press)
                self.assertEqual(self.page.outputs()[0], result)


if __name__ == "__main__":
    rectpage.main()

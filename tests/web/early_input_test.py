#!/usr/bin/python3
"""The page comes with the calculator's window in it, so its first box takes
typing before the program has even been unpacked. What the user does before
the program runs reaches it, in order, once it runs: text typed into the
first box, the keys and presses the page held meanwhile (Tab, typing in the
box that Tab reached, Backspace, Space on the button, a click into a box and
on the button); typing after it runs goes on where the caret was. The tests
hold the program back: the page's gzip stream gives nothing until the test
lets it go."""
import os
import tempfile

import rectpage
from rectpage import BrowserTest, CalculatorPage, HOLD_BACK, INPUTS, open_with_script, wait_for
from selenium.webdriver.common.keys import Keys

RESULTS = ["18", "1.45", "5307.85562632696", "15.6"]  # of 12, 5, 50, 1


class EarlyInputTest(BrowserTest):
    def open_held_back(self, query=""):
        self.browser.driver.get("about:blank")
        p = open_with_script(self.browser, HOLD_BACK, query)
        self.assertTrue(p.js("return typeof window.__letGo === 'function'"))
        return p

    def program_runs(self, p):
        return p.js("return !!window.Module && !!Module.calledRun")

    def test_the_window_shows_before_the_program_runs(self):
        p = self.open_held_back()
        self.assertFalse(self.program_runs(p))
        self.assertEqual(p.focused_name(), "EditRipple")  # the program's first focus
        self.assertEqual(p.d.title, "Расчёт выпрямителя")
        for name, (kind, left, top, width, height) in p.layout.items():
            if kind in ("Edit", "Button"):
                with self.subTest(name):
                    r = p.js("var r = arguments[0].getBoundingClientRect(),"
                             " w = arguments[0].parentElement.getBoundingClientRect();"
                             " return [r.left - w.left, r.top - w.top, r.width, r.height];",
                             p.element(name))
                    self.assertEqual(r, [left, top, width, height])
        # The schematic shows as the page's copy of the picture until the
        # program paints it.
        self.assertTrue(p.element("Schematic").value_of_css_property("background-image")
                        .startswith('url("data:image/png;base64,'))
        p.js("window.__letGo()")
        p.wait_started()
        wait_for(lambda: p.element("Schematic").value_of_css_property("background-image") == "none",
                 10, "the program's own painting of the schematic")
        self.assertEqual(p.focused_name(), "EditRipple")
        # The program has the window now: the window the page came with was
        # taken over, not doubled.
        self.assertEqual(p.js("return document.querySelectorAll('#rect-host .rect-window').length"), 1)
        self.assertEqual(p.js("return document.querySelectorAll('#rect-host input').length"), 8)

    def test_what_the_user_did_before_the_program_ran_reaches_it(self):
        # (what the user does while the program is held back, as a list of
        # steps: keys to send, or a control to click)
        cases = {
            "keys only": [("keys", "5"), ("keys", Keys.TAB), ("keys", "500"),
                          ("keys", Keys.BACKSPACE), ("keys", Keys.TAB), ("keys", "1"),
                          ("keys", Keys.TAB), ("keys", "12"), ("keys", Keys.TAB),
                          ("keys", Keys.SPACE)],
            "clicks and keys": [("keys", "5"), ("click", "EditVoltage"), ("keys", "12"),
                                ("click", "EditFrequency"), ("keys", "50"),
                                ("click", "EditCurrent"), ("keys", "1"),
                                ("click", "ButtonCalc")],
        }
        for case, steps in cases.items():
            with self.subTest(case):
                p = self.open_held_back()
                for how, what in steps:
                    if how == "keys":
                        p.keys(what)
                    else:
                        p.click(what)
                # Typed into the first box at once; the rest is held.
                self.assertEqual(p.value("EditRipple"), "5")
                self.assertEqual([p.value(n) for n in INPUTS if n != "EditRipple"], ["", "", ""])
                self.assertEqual(p.focused_name(), "EditRipple")
                self.assertFalse(self.program_runs(p))
                p.js("window.__letGo()")
                p.wait_taken_over()
                wait_for(lambda: p.outputs() == RESULTS, 10, "the results of the held press")
                self.assertEqual([p.value(n) for n in INPUTS], ["12", "5", "50", "1"])
                live = wait_for(lambda: p.js(
                    "return document.getElementById('rect-status').textContent"), 10,
                    "the announcement of the press")
                self.assertIn("18", live)

    def test_typing_goes_on_where_it_stopped(self):
        # typed before the program runs, typed after, what the box then holds
        cases = [("12", "5", "125"), ("5", Keys.BACKSPACE + "7", "7"),
                 ("1" * 100, "2", "1" * 100 + "2")]
        for before, after, held in cases:
            with self.subTest(before=before[:5], after=after):
                p = self.open_held_back()
                p.keys(before)
                p.js("window.__letGo()")
                p.wait_started()
                p.keys(after)
                wait_for(lambda: p.value("EditRipple") == held, 10, "the typing")
                self.assertEqual(p.js("var b = arguments[0]; return [b.selectionStart,"
                                      " b.selectionEnd];", p.element("EditRipple")),
                                 [len(held), len(held)])

    def test_a_window_copy_that_does_not_match_the_program_is_mended(self):
        # A hand-edited page: one box of the copy is a label, and the copy
        # has an element the program does not make. The program makes its
        # own box and the stray element goes.
        with open(rectpage.page_path(), encoding="utf-8") as f:
            page = f.read()
        box = page.index('<input class="rect-edit"', page.index('id="rect-host"'))
        end = page.index(">", box) + 1
        page = (page[:box] + '<span id="rect-c3">x</span><span id="rect-c999">stray</span>' +
                page[end:])
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "rectifier.html")
            with open(path, "w", encoding="utf-8") as f:
                f.write(page)
            p = CalculatorPage(self.browser, path=path).wait_started()
            self.assertIsNone(p.js("return document.getElementById('rect-c999')"))
            self.assertEqual(p.js("return document.querySelectorAll('#rect-host input').length"), 8)
            p.enter_inputs(["12", "5", "50", "1"])
            p.press()
            wait_for(lambda: p.outputs() == RESULTS, 10, "results")

    def test_the_information_switch_shows_no_window(self):
        p = self.open_held_back("?ih")
        self.assertEqual(p.js("return document.querySelectorAll('#rect-host *').length"), 0)
        self.assertFalse(p.js("return document.getElementById('rect-host').hasAttribute('data-pre')"))
        p.js("window.__letGo()")
        wait_for(p.box, 30, "the information box")
        self.assertEqual(p.js("return document.querySelectorAll('#rect-host *').length"), 0)


if __name__ == "__main__":
    rectpage.main()

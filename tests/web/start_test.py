#!/usr/bin/python3
"""The page starts whatever its file is called: a copy saved under a name
that is not UTF-8 (caf%E9.html, a Windows-1251 name) starts and computes,
and its report names it in the program's code page. Whatever fails while
the program starts, the page says that it could not start instead of
showing boxes with no program behind them."""
import os
import re
import shutil
import tempfile

import rectpage
from rectpage import BrowserTest, CalculatorPage, INPUTS, wait_for

WORKED = ["12", "5", "50", "1"]

# (file name as bytes, how the address escapes it, the name the report gives)
NAMES = {
    "a Latin-1 byte, not UTF-8": (b"caf\xe9.html", "caf%E9.html", "cafй.html"),
    "Windows-1251": ("выпрямитель.html".encode("cp1251"),
                     "%E2%FB%EF%F0%FF%EC%E8%F2%E5%EB%FC.html", "выпрямитель.html"),
    "UTF-8": ("выпрямитель.html".encode("utf-8"),
              "%D0%B2%D1%8B%D0%BF%D1%80%D1%8F%D0%BC%D0%B8%D1%82%D0%B5%D0%BB%D1%8C.html",
              "выпрямитель.html"),
    "a percent sign": (b"100%.html", "100%25.html", "100%.html"),
}

# Faults planted into the page before any of its scripts runs, one for each
# stage of the start: the page's own set-up of the program, making the module
# and the program's own start (it measures its labels as it makes them),
# where the runtime may also abort.
FAULTS = {
    "the page's set-up": "FontFaceSet.prototype.load = function() {"
                         " throw new Error('planted fault'); };",
    "the module": "WebAssembly.Instance = function() { throw new RangeError('planted fault'); };",
    "the program's start": "CanvasRenderingContext2D.prototype.measureText = function() {"
                           " throw new Error('planted fault'); };",
    "the runtime aborting": "CanvasRenderingContext2D.prototype.measureText = function() {"
                            " abort('planted fault'); };",
}


def worked_results():
    return next(r[4:8] for r in rectpage.golden_rows() if r[:4] == WORKED)


class StartTest(BrowserTest):
    def setUp(self):
        self.folder = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.folder)

    def copy(self, name):
        path = os.path.join(os.fsencode(self.folder), name)
        shutil.copyfile(rectpage.page_path(), path)
        return path

    def notice(self):
        return self.browser.driver.execute_script(
            "var e = document.getElementById('rect-ended');"
            "return e.hidden ? null : e.textContent;")

    def test_a_page_under_any_name_starts_computes_and_names_itself(self):
        overflow = next(r for r in rectpage.golden_rows() if r[4] == "ERROR")
        for case, (name, escaped, reported) in NAMES.items():
            with self.subTest(case):
                self.browser.driver.get("about:blank")
                p = CalculatorPage(self.browser, path=self.copy(name))
                self.assertTrue(p.js("return location.pathname").endswith("/" + escaped))
                p.wait_started()
                p.enter_inputs(WORKED)
                p.press()
                wait_for(lambda: p.outputs() == worked_results(), 10, "the results")
                self.assertIsNone(p.exit_code())
                p.enter_inputs(overflow[:4])
                p.press()
                _, text = wait_for(p.box, 10, "the report box")
                self.assertRegex(text, r"\AException Exception in module %s at [0-9A-F]{8}\.\n"
                                 % re.escape(reported))

    def test_a_start_that_fails_ends_with_the_notice(self):
        d = self.browser.driver
        for stage, fault in FAULTS.items():
            with self.subTest(stage):
                d.get("about:blank")
                p = rectpage.open_with_script(self.browser, fault)
                text = wait_for(self.notice, 30, "the ended notice")
                self.assertRegex(text, r"\AПрограмма не смогла запуститься \(\w+(: |\()planted fault"
                                       r"\)?\) и завершилась с кодом 1\.")
                self.assertEqual(p.exit_code(), "1")
                # The window the page came with had no program behind it.
                self.assertEqual(p.js("return document.querySelectorAll('#rect-host *').length"), 0)
                self.assertEqual(p.js("return document.activeElement.id"), "rect-restart")

    def test_an_error_after_the_start_leaves_the_program_running(self):
        # Once the program waits for the user it reports its own faults: a
        # stray error of the page must not end it.
        # (from a script put into the page from outside: what the driver runs
        # does not report its rejections, and the page's policy runs no
        # script the page did not come with)
        p = rectpage.open_with_script(
            self.browser, "window.rectStray = function() {"
            " Promise.reject(new Error('stray')); throw new Error('stray'); };").wait_started()
        p.js("window.strays = 0;"
             "addEventListener('error', function() { strays++; });"
             "addEventListener('unhandledrejection', function() { strays++; });"
             "setTimeout(rectStray, 0);")
        wait_for(lambda: p.js("return window.strays") == 2, 10, "the stray errors")
        p.enter_inputs(WORKED)
        p.press()
        wait_for(lambda: p.outputs() == worked_results(), 10, "the results")
        self.assertIsNone(self.notice())
        self.assertEqual(p.js("return document.querySelectorAll('#rect-host input').length"),
                         len(INPUTS) * 2)


if __name__ == "__main__":
    rectpage.main()

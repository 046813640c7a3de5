#!/usr/bin/python3
"""The shared control table (tests/toolkit/shared/ControlRuleTable.h) against
the web peer: ctlprobe.html shows the table's window and runs a row's
steps inside the page (window.ctlprobe); the test types the row's letters
through the browser as a user would, waits until the end message went
through the program's loop and the handlers heard what the row says, and
compares what they heard and what reading back answered. The rows come from
the probe, so they are the ones the headless, FLTK and Win32 backends are
held to."""
import os
import sys

# The page object and the browser set-up live with the page tests.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import rectpage  # noqa: E402
from rectpage import BrowserTest, wait_for
from selenium.webdriver.common.action_chains import ActionChains


def probe_path():
    return os.path.join(os.environ.get("RECT_WEB_BUILD", os.path.join(rectpage.ROOT, "build-web")),
                        "ctlprobe.html")


class ControlRulesTest(BrowserTest):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.d = cls.browser.driver
        cls.d.get("file://" + os.path.abspath(probe_path()))
        wait_for(lambda: cls.d.execute_script(
            "return !!window.ctlprobe && !!document.querySelector('#rect-host .rect-window')"
            " && document.querySelector('#rect-host .rect-window').style.display !== 'none';"),
            what="the control-table window")
        cls.rows = cls.d.execute_script("return ctlprobe.rows();")

    def js(self, script, *args):
        return self.d.execute_script(script, *args)

    def test_the_probe_has_the_table(self):
        self.assertGreater(len(self.rows), 0)
        for row in self.rows:
            self.assertTrue(row["name"], row)

    def test_every_row_hears_and_answers_as_it_says(self):
        for i, row in enumerate(self.rows):
            with self.subTest(row=row["name"]):
                try:
                    self.assertEqual(self.js("return ctlprobe.begin(arguments[0]);", i), "")
                    if row["typed"]:
                        ActionChains(self.d).send_keys(row["typed"]).perform()
                    # The end message goes behind whatever the row posted.
                    self.js("ctlprobe.end();")
                    done = lambda: (lambda r: r["posted"] and r["heard"] == row["heard"] and r)(
                        self.js("return ctlprobe.result(arguments[0]);", i))
                    try:
                        wait_for(done, 5, "the end of row " + row["name"])
                    except AssertionError:
                        pass  # compared below, where the difference shows
                    result = self.js("return ctlprobe.result(arguments[0]);", i)
                    self.assertTrue(result["posted"], "the end message never came")
                    self.assertEqual(result["heard"], row["heard"])
                    self.assertEqual(result["answers"], row["answers"])
                finally:
                    self.js("ctlprobe.finish();")

    def test_the_page_shows_each_edge_the_table_leaves(self):
        # (row name, the edge of the box it creates, as the page's data-edge:
        # 2 sunken, 1 a single-line border)
        cases = {
            "a new edit box: 100 x 22, shown, enabled, a tab stop, empty, no limit": "2",
            "switching the three-dimensional look changes the client area": "1",
        }
        names = [row["name"] for row in self.rows]
        for name, edge in cases.items():
            with self.subTest(row=name):
                self.assertIn(name, names)
                try:
                    self.assertEqual(self.js("return ctlprobe.begin(arguments[0]);",
                                             names.index(name)), "")
                    boxes = self.js("return Array.from(document.querySelectorAll("
                                    "'#rect-host input.rect-edit')).map(e => e.getAttribute("
                                    "'data-edge'));")
                    # The row's box is the one created last.
                    self.assertEqual(boxes[-1], edge)
                finally:
                    self.js("ctlprobe.finish();")


if __name__ == "__main__":
    if os.path.exists(rectpage.CHROMIUM) and not os.path.exists(probe_path()):
        print("FAIL: no probe page at " + probe_path())
        sys.exit(1)
    rectpage.main()
